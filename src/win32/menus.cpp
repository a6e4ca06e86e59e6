/*
 * Builds the Win32 menu bar and its accelerator table from the game's menu list, maps a WM_COMMAND
 * id back to a Command, and greys items as each frame says. All three go through IdOf, so an
 * item's id is kCommandBase plus its Command's value, and CommandOf undoes that by subtraction
 * with a range check. BuildMenuBar must have built the bar before ShowEnabled can find any item by
 * its id.
 */
#include "win32/menus.h"

#include "win32/wide_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace pylons {
namespace {

// "Ctrl+Shift+Z" as an accelerator.
ACCEL Accelerator(std::string_view keys, WORD command) {
    // FVIRTKEY makes the key field a virtual-key code. Each part between the '+' signs either adds
    // a modifier or sets the key, so "Ctrl+Shift+Z" ends as FVIRTKEY|FCONTROL|FSHIFT with key 'Z'.
    ACCEL accel{FVIRTKEY, 0, command};
    for (std::size_t start = 0; start < keys.size();) {
        const std::size_t plus = keys.find('+', start);
        const std::string_view part = keys.substr(
            start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
        if (part == "Ctrl") {
            accel.fVirt |= FCONTROL;
        } else if (part == "Shift") {
            accel.fVirt |= FSHIFT;
        } else if (part == "Alt") {
            accel.fVirt |= FALT;
        } else if (part.size() == 1) {
            // A one-character part is taken as its own virtual-key code, which holds for capital
            // letters and digits: "Z" gives 0x5A.
            accel.key = static_cast<WORD>(part[0]);
        } else if (part.size() >= 2 && part[0] == 'F') {
            // The F keys' codes follow one another, so "F5" gives VK_F1 + 5 - 1, which is VK_F5.
            accel.key = static_cast<WORD>(VK_F1 + std::stoi(std::string(part.substr(1))) - 1);
        }
        // Once past the last part, start is moved to the end, which ends the loop.
        start = plus == std::string_view::npos ? keys.size() : plus + 1;
    }
    return accel;
}

WORD IdOf(Command command) {
    return static_cast<WORD>(kCommandBase + static_cast<int>(command));
}

} // namespace

HMENU BuildMenuBar(HACCEL* accelerators) {
    HMENU bar = CreateMenu();
    std::vector<ACCEL> keys;
    for (const texts::Menu& menu : texts::Menus()) {
        HMENU popup = CreatePopupMenu();
        for (const texts::MenuItem& item : menu.items) {
            if (item.separatorBefore) {
                AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
            }
            std::wstring caption = FromGameText(item.caption);
            if (!item.shortcut.empty()) {
                caption += L"\t" + FromGameText(texts::ShortcutShown(item.shortcut));
                keys.push_back(Accelerator(item.shortcut, IdOf(item.command)));
            }
            AppendMenuW(popup, MF_STRING, IdOf(item.command), caption.c_str());
        }
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                    FromGameText(menu.caption).c_str());
    }
    *accelerators = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
    return bar;
}

std::optional<Command> CommandOf(WPARAM wParam) {
    // An id below kCommandBase comes out negative (999 gives -1), and an id at kCommandBase +
    // kCommands or above is past the list; neither is a command.
    const int id = LOWORD(wParam) - kCommandBase;
    if (id < 0 || id >= kCommands) {
        return std::nullopt;
    }
    return static_cast<Command>(id);
}

void ShowEnabled(HMENU bar, const Frame& frame) {
    for (int c = 0; c < kCommands; ++c) {
        const bool enabled = frame.enabled[static_cast<std::size_t>(c)];
        EnableMenuItem(bar, IdOf(static_cast<Command>(c)),
                       static_cast<UINT>(MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED)));
    }
}

} // namespace pylons
