#pragma once

#include "board/picture_box.h"

#include <algorithm>

// The colours the board is drawn in, the same in every frontend. The rings' own colours are the
// game's (frmMain::picRing); a frontend adds only what its platform draws itself (the system's
// colours, fonts, the frames of its controls).

namespace pylons::look {

inline constexpr Rgb kPole{150, 100, 55};     // a wooden post
inline constexpr Rgb kPoleEdge{90, 55, 25};   // its outline
inline constexpr Rgb kHintPole{235, 180, 20}; // the pole a hint names, gold
// The frame around the ring a hint names: a blue that stands out against every ring.
inline constexpr Rgb kHintFrame{0, 70, 200};
inline constexpr int kHintFrameWidth = 3; // in pixels
// The hint's words, on a white box framed in the hint's blue.
inline constexpr Rgb kHintText{0, 0, 0};
inline constexpr Rgb kHintBack{255, 255, 255};
// The outline of a lifted ring, dark, with a light line inside where the platform draws one.
inline constexpr Rgb kOutline{0, 0, 0};
inline constexpr Rgb kOutlineInside{255, 255, 255};
// The About window's links.
inline constexpr Rgb kLink{0, 0, 255};

// A ring's raised edge: lighter above and left, darker below and right. A very dark ring (the
// black ring 9) gets a grey light edge, so that its edge shows at all.
struct Edges {
    Rgb light;
    Rgb dark;
};
constexpr Edges RingEdges(Rgb colour) {
    const int lightness = (std::max({colour.red, colour.green, colour.blue}) +
                           std::min({colour.red, colour.green, colour.blue})) /
                          2;
    if (lightness < 40) {
        return {{90, 90, 90}, {0, 0, 0}};
    }
    const auto scale = [](int value, int percent) {
        return static_cast<std::uint8_t>(std::clamp(value * percent / 100, 0, 255));
    };
    // Lighter by a third, darker to three fifths.
    return {{scale(colour.red, 135), scale(colour.green, 135), scale(colour.blue, 135)},
            {scale(colour.red, 59), scale(colour.green, 59), scale(colour.blue, 59)}};
}

} // namespace pylons::look
