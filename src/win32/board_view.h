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
// says, and draws the game's state in the system's colours where high contrast asks for them.
// It touches what the frame says changed and nothing more, since every change of a name is an
// event a screen reader may speak.
class BoardView {
public:
    BoardView() = default;
    ~BoardView() {
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
        if (groundBrush_ != nullptr) {
            DeleteObject(groundBrush_);
        }
    }
    BoardView(const BoardView&) = delete;
    BoardView& operator=(const BoardView&) = delete;

    void Create(HWND window, HINSTANCE instance);
    // The system's frame at a DPI, left and right together, in window units: the level's width
    // is the window's outside, and the client area is that much narrower.
    static double FrameTwips(UINT dpi);
    // Takes the frame to draw, and says what of it to touch: what changed since the frame
    // before, or everything at a new DPI.
    Frame::Changes Show(HWND window, UINT dpi, const Frame& frame);
    // Sizes and centres the window for its level and places the controls, when the window's
    // size changed or a level start placed it.
    void LayOut(HWND window, const Frame::Changes& changed);
    // Draws what changed of the frame.
    void Draw(HWND window, const Frame::Changes& changed);
    // The frame drawn last.
    const Frame& Shown() const { return shown_; }
    // The window's ground, in the scheme's colour, and a brush of it for the controls on it.
    void PaintGround(HDC dc, const RECT& area) const;
    HBRUSH GroundBrush();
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
    HFONT font_ = nullptr;   // the system's message font at the laid-out DPI
    UINT dpi_ = 0;           // the DPI the controls are laid out and drawn at
    std::wstring hintShown_; // the hint's words, as its box draws them
    HBRUSH groundBrush_ = nullptr;
    COLORREF groundColour_ = 0;
    // The hint's box, as tall as its words need.
    void PlaceHint(HWND window);
};

} // namespace pylons
