#pragma once

#include "game/form/look.h"

#include <windows.h>

namespace pylons {

// What Windows itself says of how things look: its high-contrast mode, the font of its dialogs,
// buttons and status bars at a DPI, and the work area of the monitor a window stands on.

inline bool HighContrast() {
    HIGHCONTRASTW contrast{sizeof contrast, 0, nullptr};
    return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) != FALSE &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

inline COLORREF Colour(Rgb rgb) {
    return RGB(rgb.red, rgb.green, rgb.blue);
}

// What the board is drawn in beside the rings, which keep their own colours. The game's wooden
// poles, gold hint pole and blue hint frame; under high contrast the scheme's own colours, so
// that each shows on the board (the window's button face) whatever the scheme. The outline of a
// lifted ring is the button text, which shows on the board in any scheme, or the highlight.
struct BoardColours {
    COLORREF pole;
    COLORREF hintPole;
    COLORREF hintFrame;
    COLORREF outline;
};
inline BoardColours BoardColoursFor(bool highContrast) {
    if (highContrast) {
        return {GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_HIGHLIGHT),
                GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_HIGHLIGHT)};
    }
    return {Colour(look::kPole), Colour(look::kHintPole), Colour(look::kHintFrame),
            GetSysColor(COLOR_BTNTEXT)};
}

// The message font of the system at the DPI; the caller deletes it.
inline HFONT WindowFont(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        return nullptr;
    }
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

// The work area of the monitor the window stands on (or is nearest), read afresh.
inline RECT WorkArea(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info)) {
        return info.rcWork;
    }
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

} // namespace pylons
