#pragma once

#include "game/player/desktop.h"

#include <QString>

#include <functional>

class QWidget;

namespace pylons {

// The desktop as Qt offers it: message boxes, the name prompt, the beep, the file dialog, the
// game's small windows and the system's handler for web and mail addresses. Every dialog is
// modal to the given window, so every question is answered before Ask returns.
class QtDesktop final : public ModalDesktop {
public:
    explicit QtDesktop(QWidget* owner) : owner_(owner) {}

    void ShellOpen(std::string_view target) override;

private:
    Answer Show(const MessageQuestion& message) override;
    Answer Show(const NameQuestion& name) override;
    Answer Show(const FileQuestion& file) override;
    Answer Show(const HiScoreWindow& window) override;
    Answer Show(const AboutWindow& window) override;

    QWidget* owner_;
};

} // namespace pylons
