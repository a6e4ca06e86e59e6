/*
 * Loads the executable's icon resource 1 at the pixel size a system metric has at a given DPI.
 * WindowIcons sets a big and a small icon on a window and keeps them until the next change of DPI
 * or its destruction, when they are destroyed.
 */
#include "win32/icons.h"

#include <initializer_list>

namespace pylons {

HICON IconAt(HINSTANCE instance, int metric, UINT dpi) {
    const int side = GetSystemMetricsForDpi(metric, dpi);
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, side, side, 0));
}

WindowIcons::~WindowIcons() {
    for (HICON icon : {big_, small_}) {
        if (icon != nullptr) {
            DestroyIcon(icon);
        }
    }
}

void WindowIcons::SetFor(HWND window, HINSTANCE instance, UINT dpi) {
    HICON big = IconAt(instance, SM_CXICON, dpi);
    HICON small = IconAt(instance, SM_CXSMICON, dpi);
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    // The old pair is destroyed only after the new icons are sent, so the window never holds an
    // icon already freed.
    for (HICON old : {big_, small_}) {
        if (old != nullptr) {
            DestroyIcon(old);
        }
    }
    big_ = big;
    small_ = small;
}

} // namespace pylons
