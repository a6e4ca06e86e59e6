#pragma once

#include "game/player/player_input.h"
#include "win32/board_view.h"
#include "win32/icons.h"
#include "win32/live_region.h"
#include "win32/ring_drag.h"
#include "win32/win32_desktop.h"

#include <windows.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>

namespace pylons {

// frmMain's window for Windows, made of Windows' own controls. It hands the mouse, the keys,
// the menus, the focus and its one timer to the game (PlayerInput) and draws the game's frame
// after each: the board (BoardView), a lifted ring (RingDrag), the menus' states and what
// screen readers hear (LiveRegion). It keeps no game state.
class Win32MainWindow {
public:
    Win32MainWindow(HINSTANCE instance, const std::filesystem::path& hiScoreFile);
    Win32MainWindow(const Win32MainWindow&) = delete;
    Win32MainWindow& operator=(const Win32MainWindow&) = delete;

    HWND Handle() const { return window_; }
    HACCEL Accelerators() const { return accelerators_; }
    // A saved game the player opened the game with.
    void Open(const std::filesystem::path& file);
    // The frame drawn last, for the checks that drive the window from inside.
    const Frame& Shown() const { return board_.Shown(); }
    // The time the game counts, from a clock a check moves by hand.
    void SetClock(std::function<std::int64_t()> now) { desktop_.SetClock(std::move(now)); }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // A point of the client area in window units.
    double Twips(int pixels) const;
    void Refresh();
    // The monitor's work area, read again where a move or a change may have changed it: before
    // the game acts on anything, since what it does may start a level, centred on that area.
    void ReadScreen();
    // Reads whether the player asked Windows for less motion: no ring glides then.
    void ReadMotionSetting();
    // Reads the apps' scheme the player chose, light or dark, and high contrast, which goes
    // first.
    void ReadScheme();

    Win32Desktop desktop_;
    PlayerInput input_;
    BoardView board_;
    RingDrag drag_;
    LiveRegion liveRegion_;
    WindowIcons icons_;
    HINSTANCE instance_;
    HWND window_ = nullptr;
    HACCEL accelerators_ = nullptr;
    UINT dpi_ = 96;
    bool created_ = false;
    bool closing_ = false;
    // The monitor's work area and the frame's width are read again only once something may have
    // changed them (a move, a new DPI, a display or a setting changed): under wine each read is
    // several round trips to its server, which a glide's frames would pay 60 times a second.
    bool screenRead_ = false;
    bool titleDark_ = false;  // the title bar was asked to be drawn dark
    bool frameTimer_ = false; // the timer ticks at a glide's rate until the glide is over
};

} // namespace pylons
