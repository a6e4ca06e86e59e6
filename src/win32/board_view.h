#pragma once

#include "game/frm_main.h"

#include <windows.h>

#include <array>
#include <string>

namespace pylons {

LRESULT CALLBACK RingProc(HWND ring, UINT message, WPARAM wParam, LPARAM lParam);

// The main window's board made of Windows' own controls: the pole buttons, a child window per
// ring (named for screen readers as the game describes it; the mouse passes through it to the
// window), the common controls' status bar and the hint's words. It lays them out in window
// units at the window's DPI and draws the game's state; what changed since the last time is all
// that is touched, since every change of a name is an event a screen reader may speak.
class BoardView {
public:
    explicit BoardView(const frmMain& game) : game_(game) {}
    ~BoardView() {
        if (hintBrush_ != nullptr) {
            DeleteObject(hintBrush_);
        }
    }
    BoardView(const BoardView&) = delete;
    BoardView& operator=(const BoardView&) = delete;

    void Create(HWND window, HINSTANCE instance);
    // Sizes and centres the window for its level and places the controls, when the width, the
    // DPI or a level start asks for it.
    void LayOut(HWND window, UINT dpi);
    void Draw(HWND window, UINT dpi);
    // The poles, which the window paints itself beneath the rings.
    void PaintPoles(HDC dc, UINT dpi) const;
    void PaintRing(HWND ring, int number) const;
    // The hint's box in its colours; nothing for any other control.
    HBRUSH HintColours(HWND control, HDC dc) const;

private:
    const frmMain& game_;
    std::array<HWND, 9> rings_{};
    std::array<HWND, 4> options_{};
    HWND status_ = nullptr;
    HWND hintText_ = nullptr;
    HBRUSH hintBrush_ = nullptr;
    // What was last laid out and drawn.
    int centrings_ = 0;
    int laidOutWidth_ = 0;
    UINT laidOutDpi_ = 0;
    int paintedBoard_ = -1;
    int hintedRing_ = 0;
    std::array<std::wstring, 3> panels_;
    std::wstring hintShown_;
};

} // namespace pylons
