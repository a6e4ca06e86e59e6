#pragma once

#include "game/player/frame.h"
#include "game/texts/texts.h"

#include <windows.h>

#include <optional>

namespace pylons {

// The menu bar as the game lists its menus, with the Game menu's shortcuts as accelerators.
// Each item's command id is kCommandBase plus its Command.
inline constexpr WORD kCommandBase = 1000;
HMENU BuildMenuBar(HACCEL* accelerators);

// The command of a WM_COMMAND's id, if it is one of the menus'.
std::optional<Command> CommandOf(WPARAM wParam);

// Every item enabled or greyed as the game says.
void ShowEnabled(HMENU bar, const Frame& frame);

} // namespace pylons
