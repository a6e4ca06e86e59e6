#pragma once

#include "board/picture_box.h"

#include <algorithm>
#include <array>
#include <cmath>

// What the window and the board are drawn in, the same in every frontend, in the light and the
// dark scheme the player's system asks for. The rings keep their own colours (frmMain::picRing)
// in both; their rim carries them off the window, and the hint's frame off the ring. A frontend
// adds only what its platform draws itself (its fonts, menus and common controls); under a
// high-contrast theme it draws each role in the system's colour for it.

namespace pylons::look {

enum class Scheme { Light, Dark };

// The system's colours a high-contrast theme sets, which each role takes under one.
enum class SystemColour {
    Window,        // a window's ground
    WindowText,    // its words, and the lines drawn on it
    GrayText,      // what cannot be chosen
    Highlight,     // what is chosen, lit or held
    HighlightText, // words on it
    ButtonFace,
    ButtonText,
    LinkText,
};

// Each role the window is drawn in.
struct Palette {
    Rgb window;   // the window's ground, and the board's
    Rgb text;     // words on it: the status bar, the dialogs
    Rgb dimText;  // an item that cannot be chosen, a shortcut
    Rgb field;    // the ground of a menu, a list or a field to type in
    Rgb band;     // a dialog's title, the page's caption
    Rgb line;     // the lines between parts, the frames of fields
    Rgb selected; // the menu item the pointer or the keys are on
    Rgb selectedText;
    Rgb pole; // a wooden post
    Rgb poleEdge;
    Rgb hintPole; // the pole a hint names: lit
    Rgb rim;      // every ring's outer edge, which sets it off the window
    Rgb hintText; // the hint's words, on their box framed in the hint's line
    Rgb hintBack;
    Rgb hintLine;
    Rgb outline; // the outline of a lifted ring, dark and light, so that it shows on anything
    Rgb outlineInside;
    Rgb option; // the round mark of a pole's button, and its dot where it is selected
    Rgb optionDot;
    Rgb link;
    Rgb information; // the round sign of a message, with the window's ground as its letter
    Rgb critical;
    friend bool operator==(const Palette&, const Palette&) = default;
};

inline constexpr Palette kLight{
    .window = {240, 240, 240},
    .text = {0, 0, 0},
    .dimText = {96, 96, 96},
    .field = {255, 255, 255},
    .band = {223, 230, 238},
    .line = {122, 122, 122},
    .selected = {204, 224, 247},
    .selectedText = {0, 0, 0},
    .pole = {150, 100, 55},
    .poleEdge = {90, 55, 25},
    .hintPole = {235, 180, 20},
    .rim = {64, 64, 64},
    .hintText = {0, 0, 0},
    .hintBack = {255, 255, 255},
    .hintLine = {0, 70, 200},
    .outline = {0, 0, 0},
    .outlineInside = {255, 255, 255},
    .option = {112, 112, 112},
    .optionDot = {0, 0, 0},
    .link = {0, 0, 238},
    .information = {26, 95, 180},
    .critical = {192, 28, 40},
};

inline constexpr Palette kDark{
    .window = {32, 32, 32},
    .text = {240, 240, 240},
    .dimText = {170, 170, 170},
    .field = {45, 45, 45},
    .band = {52, 58, 66},
    .line = {140, 140, 140},
    .selected = {30, 60, 95},
    .selectedText = {240, 240, 240},
    .pole = {176, 124, 74},
    .poleEdge = {225, 190, 150},
    .hintPole = {255, 214, 64},
    .rim = {200, 200, 200},
    .hintText = {240, 240, 240},
    .hintBack = {20, 20, 20},
    .hintLine = {120, 170, 255},
    .outline = {255, 255, 255},
    .outlineInside = {0, 0, 0},
    .option = {170, 170, 170},
    .optionDot = {240, 240, 240},
    .link = {140, 180, 255},
    .information = {120, 170, 255},
    .critical = {255, 120, 120},
};

constexpr const Palette& PaletteFor(Scheme scheme) {
    return scheme == Scheme::Dark ? kDark : kLight;
}

// The system's colours under a high-contrast theme, by SystemColour.
using SystemColours = std::array<Rgb, 8>;

// Under a high-contrast theme, each role in the system's colour for it: the board on the
// window's ground, the rings' rims and the poles' edges in its text colour (the poles hollow),
// the lit pole, the hint's line and the outline in its highlight.
constexpr Palette FromSystem(const SystemColours& system) {
    const auto c = [&system](SystemColour colour) {
        return system[static_cast<std::size_t>(colour)];
    };
    using enum SystemColour;
    return {
        .window = c(Window),
        .text = c(WindowText),
        .dimText = c(GrayText),
        .field = c(Window),
        .band = c(ButtonFace),
        .line = c(WindowText),
        .selected = c(Highlight),
        .selectedText = c(HighlightText),
        .pole = c(Window), // hollow, so that the lit one stands out by its fill
        .poleEdge = c(WindowText),
        .hintPole = c(Highlight),
        .rim = c(WindowText),
        .hintText = c(WindowText),
        .hintBack = c(Window),
        .hintLine = c(Highlight),
        .outline = c(Highlight),
        .outlineInside = c(Window),
        .option = c(WindowText),
        .optionDot = c(WindowText),
        .link = c(LinkText),
        .information = c(WindowText),
        .critical = c(WindowText),
    };
}

// The high-contrast themes of a desktop that has no system colours of its own to give (the
// settings portal's `contrast`): white on black, or black on white, lit in a blue that shows on
// both and takes white words.
inline constexpr SystemColours kHighContrastDark{{{0, 0, 0},
                                                  {255, 255, 255},
                                                  {63, 242, 63},
                                                  {0, 86, 190},
                                                  {255, 255, 255},
                                                  {0, 0, 0},
                                                  {255, 255, 255},
                                                  {255, 255, 0}}};
inline constexpr SystemColours kHighContrastLight{{{255, 255, 255},
                                                   {0, 0, 0},
                                                   {96, 0, 0},
                                                   {0, 86, 190},
                                                   {255, 255, 255},
                                                   {255, 255, 255},
                                                   {0, 0, 0},
                                                   {0, 0, 159}}};

inline constexpr int kHintFrameWidth = 3; // in pixels

// How light a colour looks, from 0 (black) to 1 (white): its relative luminance.
inline double Luminance(Rgb colour) {
    const auto linear = [](int value) {
        const double v = value / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
           0.0722 * linear(colour.blue);
}

// How far apart two colours are in lightness, from 1 (the same) to 21 (black on white). A
// graphic wants 3 against what lies around it, words 4.5.
inline double Contrast(Rgb a, Rgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A ring's raised edge: lighter above and left, darker below and right, inside its rim. A very
// dark ring (the black ring 9) gets a grey light edge, so that its edge shows at all.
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

// The frame a hint puts around a ring, in either scheme: dark on the light rings, light on the
// black one, so that it stands out from the ring it frames.
inline Rgb HintFrame(Rgb ring) {
    constexpr Rgb kOnLight{0, 40, 140};
    constexpr Rgb kOnDark{255, 200, 0};
    return Contrast(ring, kOnLight) >= Contrast(ring, kOnDark) ? kOnLight : kOnDark;
}

} // namespace pylons::look
