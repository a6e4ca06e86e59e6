#pragma once

#include "game/form/look.h"

#include <windows.h>

#include <cstddef>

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

// The system's colours a high-contrast theme sets, for the game to draw each role in.
inline look::SystemColours SystemColoursNow() {
    const int indices[] = {COLOR_WINDOW,        COLOR_WINDOWTEXT, COLOR_GRAYTEXT, COLOR_HIGHLIGHT,
                           COLOR_HIGHLIGHTTEXT, COLOR_BTNFACE,    COLOR_BTNTEXT,  COLOR_HOTLIGHT};
    look::SystemColours colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const COLORREF colour = GetSysColor(indices[i]);
        colours[i] = {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
    }
    return colours;
}

// Whether the player chose the dark scheme for apps in Windows' settings.
inline bool AppsUseDarkTheme() {
    DWORD light = 1;
    DWORD size = sizeof light;
    const LSTATUS read = RegGetValueW(
        HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
        L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
    return read == ERROR_SUCCESS && light == 0;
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
