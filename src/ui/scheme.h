#pragma once

#include "game/form/look.h"

#include <QPalette>

namespace pylons {

// The game's colours of a scheme as Qt's palette: the window, its dialogs, menus, fields and
// links take each role as the game gives it.
QPalette QtPalette(const look::Palette& look);

// Whether a palette is a dark one: its words lighter than its ground (a desktop whose Qt theme
// sets a dark palette of its own).
bool IsDark(const QPalette& palette);

} // namespace pylons
