#pragma once

#include <QDialog>

namespace pylons {

class Desktop;

// The About window: the game, its version and its author, with links to the web site and to a
// mail message (lblWebSite_Click and lblEmail_Click open what the game says they open).
class frmAbout final : public QDialog {
    Q_OBJECT
public:
    frmAbout(Desktop& desktop, QWidget* owner);

    void cmdOk_Click() { accept(); }

private:
    Desktop& desktop_;
};

} // namespace pylons
