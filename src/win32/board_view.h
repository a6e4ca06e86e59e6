#pragma once

#include "game/player/frame.h"

#include <windows.h>

#include <array>
#include <string>

namespace pylons {

LRESULT CALLBACK RingProc(HWND ring, UINT message, WPARAM wParam, LPARAM lParam);

// The main window's board made of Windows' own controls: the pole buttons, a child window per
// ring (named for screen readers as the game describes it; the mouse passes through it to the
// window), the common controls' status bar and the hint's words. It lays them out in window
// units at the window's DPI, in the window's own font, the window as wide outside as the level
// says, and draws the game's state in the system's colours where high contrast asks for them;
// what changed since the last time is all that is touched, since every change of a name is an
// event a screen reader may speak.
class BoardView {
public:
    BoardView() = default;
    ~BoardView() {
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
    }
    BoardView(const BoardView&) = delete;
    BoardView& operator=(const BoardView&) = delete;

    void Create(HWND window, HINSTANCE instance);
    // The system's frame at a DPI, left and right together, in window units: the level's width
    // is the window's outside, and the client area is that much narrower.
    static double FrameTwips(UINT dpi);
    // Sizes and centres the window for its level and places the controls, when the width, the
    // DPI or a level start asks for it.
    void LayOut(HWND window, UINT dpi, const Frame& frame);
    // Draws the frame: every control as it says, and what changed since the last one.
    void Draw(HWND window, UINT dpi, const Frame& frame);
    // The frame drawn last.
    const Frame& Shown() const { return shown_; }
    // The poles, which the window paints itself beneath the rings.
    void PaintPoles(HDC dc, UINT dpi) const;
    void PaintRing(HWND ring, int number) const;
    // Draws the hint's box (an owner-drawn static): its words wrapped and centred in the
    // system's colours for tips.
    bool DrawHint(const DRAWITEMSTRUCT& item) const;
    // The system's colours changed (high contrast on or off): everything is drawn again.
    void ColoursChanged(HWND window);

private:
    Frame shown_; // the frame drawn last, which painting draws again
    std::array<HWND, 9> rings_{};
    std::array<HWND, 4> options_{};
    HWND status_ = nullptr;
    HWND hintText_ = nullptr;
    HFONT font_ = nullptr; // the system's message font at the laid-out DPI
    // What was last laid out and drawn.
    int laidOutWidth_ = 0;
    UINT laidOutDpi_ = 0;
    UINT drawnDpi_ = 0;
    int paintedBoard_ = -1;
    int hintedRing_ = 0;
    std::array<std::wstring, 3> panels_;
    std::wstring hintShown_;
    void PlaceHint(HWND window, UINT dpi, const Frame& frame);
};

} // namespace pylons
