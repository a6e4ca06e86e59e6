#pragma once

#include "game/player/desktop.h"

#include <windows.h>

#include <functional>
#include <string>

namespace pylons {

// The desktop as Windows offers it: message boxes, the name prompt, the beep, the common file
// dialogs, the game's small windows and the shell's "open". Every dialog is modal to the main
// window, so every question is answered before Ask returns.
class Win32Desktop final : public ModalDesktop {
public:
    void SetOwner(HWND owner) { owner_ = owner; }

    void ShellOpen(std::string_view target) override;
    // Names and times are written in the system's ANSI code page, as every Windows program
    // writes text one byte a letter, so that another program reads them as written; where that
    // code page takes more than one byte a letter (Chinese, Japanese, Korean, UTF-8), in the
    // code page of the language the game speaks.
    CodePage FilesCodePage() override {
        return SingleByteCodePage(GetACP()).value_or(ModalDesktop::FilesCodePage());
    }

private:
    Answer Show(const MessageQuestion& message) override;
    Answer Show(const NameQuestion& name) override;
    Answer Show(const FileQuestion& file) override;
    Answer Show(const HiScoreWindow& window) override;
    Answer Show(const AboutWindow& window) override;

    HWND owner_ = nullptr;
};

} // namespace pylons
