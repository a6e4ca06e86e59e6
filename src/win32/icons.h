#pragma once

#include <windows.h>

namespace pylons {

// The .exe's icon at the size a system metric (SM_CXICON, SM_CXSMICON) has at a DPI.
HICON IconAt(HINSTANCE instance, int metric, UINT dpi);

// The main window's own icons, for a screen whose DPI differs from the system's: taken afresh
// at every change of DPI, the old ones freed.
class WindowIcons {
public:
    WindowIcons() = default;
    WindowIcons(const WindowIcons&) = delete;
    WindowIcons& operator=(const WindowIcons&) = delete;
    ~WindowIcons();

    void SetFor(HWND window, HINSTANCE instance, UINT dpi);

private:
    HICON big_ = nullptr;
    HICON small_ = nullptr;
};

} // namespace pylons
