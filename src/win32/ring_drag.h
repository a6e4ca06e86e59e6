#pragma once

#include "game/player/frame.h"

#include <windows.h>

namespace pylons {

LRESULT CALLBACK OutlineProc(HWND outline, UINT message, WPARAM wParam, LPARAM lParam);

// A ring in the player's hand, as Windows shows it: the mouse captured by the main window while
// the mouse holds a ring, and the ring's outline (a frame that the board shows through and the
// mouse passes through) where the game puts it. The game decides where, and when the lift ends.
class RingDrag {
public:
    void Create(HWND window, HINSTANCE instance);

    // Draws the lift as the game says, what `changed` of it: the outline at its place, the
    // capture taken for a ring the mouse holds and given back once it holds none.
    void Show(const Frame& frame, const Frame::Change& changed, UINT dpi);
    // The outline's colour in the scheme drawn.
    COLORREF Colour() const { return colour_; }
    // Whether a lost capture is one the game gave back itself.
    bool Releasing() const { return releasing_; }

private:
    void Hide();
    void Release();

    HWND window_ = nullptr;
    HWND outline_ = nullptr;
    bool releasing_ = false;
    // The frame's outline colour, the light scheme's until the first frame gives it.
    COLORREF colour_ =
        RGB(look::kLight.outline.red, look::kLight.outline.green, look::kLight.outline.blue);
};

} // namespace pylons
