#pragma once

#include "game/desktop.h"

#include <QString>

#include <functional>

class QWidget;

namespace pylons {

// The desktop as Qt offers it: message boxes, the name prompt, the beep, the file dialog, the
// game's small windows and the system's handler for web and mail addresses. Every dialog is
// modal to the given window, so every question is answered before Ask returns.
class QtDesktop final : public Desktop {
public:
    explicit QtDesktop(QWidget* owner) : owner_(owner) {}
    // Runs before a message or a prompt opens, so that the window behind it shows the board as
    // it is now (a finishing move opens its messages before the drop returns).
    void BeforeDialogs(std::function<void()> show) { beforeDialog_ = std::move(show); }
    // Where announcements go: the window says them to screen readers.
    void OnAnnounce(std::function<void(const QString&)> say) { say_ = std::move(say); }

    std::optional<Answer> Ask(const Question& question) override;
    void Beep() override;
    void ShellOpen(std::string_view target) override;
    void Announce(std::string_view words) override;

private:
    Answer Show(const MessageQuestion& message);
    Answer Show(const NameQuestion& name);
    Answer Show(const FileQuestion& file);
    Answer Show(const HiScoreWindow& window);
    Answer Show(const AboutWindow& window);

    QWidget* owner_;
    std::function<void()> beforeDialog_;
    std::function<void(const QString&)> say_;
};

} // namespace pylons
