/*
 * Builds the About dialog. It sets up the small window, centres a large theme label, then places
 * the author label and one clickable label for each entry of AboutLinks. Clicking a link label
 * hands that link's target to the desktop's ShellOpen. The i-th link goes into the i-th box of
 * places, web site first and then e-mail. The OK button accepts the dialog.
 */
#include "ui/frm_about.h"

#include "game/form/look.h"
#include "game/form/small_windows.h"
#include "game/player/desktop.h"
#include "game/texts/texts.h"
#include "ui/small_window.h"
#include "ui/text_conversion.h"

#include <QLabel>
#include <QMouseEvent>

#include <functional>

namespace pylons {
namespace {

// A label that acts on a click.
class LinkLabel final : public QLabel {
public:
    LinkLabel(const QString& text, std::function<void()> onClick, QWidget* parent)
        : QLabel(text, parent), onClick_(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
        // In the link colour of the game's scheme, which the application's palette holds.
        setForegroundRole(QPalette::Link);
    }

protected:
    // Acts only when the left button is released inside the label's own rectangle, so a press
    // dragged off the label and let go elsewhere does nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            onClick_();
        }
    }

private:
    std::function<void()> onClick_;
};

} // namespace

frmAbout::frmAbout(Desktop& desktop, QWidget* owner) : QDialog(owner), desktop_(desktop) {
    SetUpSmallWindow(*this, "frmAbout", FromGameText(texts::kAboutCaption), layout::about::kWidth,
                     layout::about::kHeight);

    auto* theme = new QLabel(FromGameText(texts::AboutTheme()), this);
    theme->setObjectName(QStringLiteral("lblTheme"));
    QFont large = theme->font();
    large.setPointSize(layout::about::kThemePoints);
    large.setWeight(QFont::Normal);
    theme->setFont(large);
    theme->adjustSize();
    // Centres the label across the dialog: with a width of 300 and a label width of 120, x is 90.
    // This needs adjustSize first, so that the width is the text's width in the large font.
    theme->move((width() - theme->width()) / 2, ToPixels(layout::about::kTheme.top));

    auto* name = new QLabel(FromGameText(texts::kAboutAuthor), this);
    name->setObjectName(QStringLiteral("lblNaam"));
    Place(*name, layout::about::kVersion);

    const auto links = AboutLinks();
    const Box places[] = {layout::about::kWebSite, layout::about::kEmail};
    for (std::size_t i = 0; i < links.size(); ++i) {
        // A copy of the target, so that the lambda captures its own string by value rather than a
        // reference into links, which goes out of scope when the constructor ends.
        const std::string target = links[i].target;
        auto* label = new LinkLabel(
            FromGameText(links[i].text), [this, target] { desktop_.ShellOpen(target); }, this);
        label->setObjectName(FromGameText(links[i].name));
        Place(*label, places[i]);
    }

    connect(AddOkButton(*this, layout::about::kOk), &QPushButton::clicked, this,
            &frmAbout::cmdOk_Click);
}

} // namespace pylons
