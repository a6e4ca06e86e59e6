#pragma once

#include "game/desktop.h"

#include <windows.h>

#include <functional>
#include <string>

namespace pylons {

// The desktop as Windows offers it: message boxes, the name prompt, the beep, the common file
// dialogs, the game's small windows and the shell's "open". Every dialog is modal to the main
// window, so every question is answered before Ask returns.
class Win32Desktop final : public Desktop {
public:
    void SetOwner(HWND owner) { owner_ = owner; }
    // Runs before a message or a prompt opens, so that the window behind it shows the board as
    // it is now (a finishing move opens its messages before the drop returns).
    void BeforeDialogs(std::function<void()> show) { beforeDialog_ = std::move(show); }
    void OnAnnounce(std::function<void(const std::wstring&)> say) { say_ = std::move(say); }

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

    HWND owner_ = nullptr;
    std::function<void()> beforeDialog_;
    std::function<void(const std::wstring&)> say_;
};

} // namespace pylons
