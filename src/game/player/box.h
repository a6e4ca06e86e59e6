#pragma once

#include "board/picture_box.h"

namespace pylons {

// A box of a window's client area, in window units (15 to a pixel at 96 DPI). A ring may stand
// at a half unit, and a gliding one anywhere between: only a frontend rounds, to its pixels.
struct Box {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// Where a picture stands, as a box.
inline Box BoxOf(const PictureBox& picture) {
    return {picture.Left, picture.Top, static_cast<double>(picture.Width),
            static_cast<double>(picture.Height)};
}

} // namespace pylons
