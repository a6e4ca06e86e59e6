#pragma once

#include <windows.h>

namespace pylons {

// The game's own window classes: the main window, a ring's picture and a lifted ring's outline.
inline constexpr wchar_t kMainClass[] = L"PylonsMain";
inline constexpr wchar_t kRingClass[] = L"PylonsRing";
inline constexpr wchar_t kOutlineClass[] = L"PylonsOutline";

// Registers the three, the main window's with the icons at the system's DPI (a window on a
// screen of another DPI sets its own).
void RegisterWindowClasses(HINSTANCE instance, WNDPROC mainProc);

} // namespace pylons
