// The colours of both schemes, measured as a player's eye takes them: every part seen against
// what lies around it (3:1 for a graphic, 4.5:1 for words), and the hint told from the plain
// board by lightness, not by hue alone.

#include "game/form/look.h"
#include "game/player/player_input.h"
#include "support/case_name.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <utility>

namespace pylons {
namespace {

using look::Contrast;
using look::Scheme;

// The rings' own colours, as level 9 shows them.
std::array<Rgb, 9> RingColours() {
    testing::GameFixture f;
    std::array<Rgb, 9> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) {
        colours[i] = f.game.picRing[i].BackColor;
    }
    return colours;
}

struct Pair {
    const char* what;
    Rgb look::Palette::*part;
    Rgb look::Palette::*against;
    double least;
    // Whether it holds under a high-contrast theme too, whose own colours decide it: a greyed
    // item needs no contrast of its own there, as it cannot be chosen, and a pole is hollow, its
    // edge setting it off.
    bool highContrastToo = true;
};

void PrintTo(const Pair& row, std::ostream* out) {
    *out << row.what;
}

constexpr double kGraphic = 3.0;
constexpr double kWords = 4.5;

class EachScheme : public ::testing::TestWithParam<Pair> {};

// Light, dark, and the high-contrast themes the game gives a desktop that asks for more contrast.
TEST_P(EachScheme, ShowsThePartAgainstWhatLiesAroundIt) {
    const std::pair<const char*, look::Palette> palettes[] = {
        {"light", look::kLight},
        {"dark", look::kDark},
        {"white on black", look::FromSystem(look::kHighContrastDark)},
        {"black on white", look::FromSystem(look::kHighContrastLight)}};
    for (const auto& [scheme, palette] : palettes) {
        if (!GetParam().highContrastToo && palette != look::kLight && palette != look::kDark) {
            continue;
        }
        EXPECT_GE(Contrast(palette.*GetParam().part, palette.*GetParam().against), GetParam().least)
            << scheme;
    }
}

using P = look::Palette;
INSTANTIATE_TEST_SUITE_P(
    Parts, EachScheme,
    ::testing::Values(
        Pair{"a ring's rim on the window", &P::rim, &P::window, kGraphic},
        Pair{"a pole's edge on the window", &P::poleEdge, &P::window, kGraphic},
        Pair{"a pole on the window, where it is not hollow", &P::pole, &P::window, kGraphic, false},
        Pair{"the lit pole against a plain one", &P::hintPole, &P::pole, 2.0},
        Pair{"the hint's box on the window", &P::hintLine, &P::window, kGraphic},
        Pair{"the outline on the window", &P::outline, &P::window, kGraphic},
        Pair{"the outline's inner line on a ring's rim", &P::outlineInside, &P::rim, kGraphic},
        Pair{"a pole's button on the window", &P::option, &P::window, kGraphic},
        Pair{"a selected button's dot on the window", &P::optionDot, &P::window, kGraphic},
        Pair{"the words on the window", &P::text, &P::window, kWords},
        Pair{"the words on a field", &P::text, &P::field, kWords},
        Pair{"the words on a dialog's title", &P::text, &P::band, kWords},
        Pair{"the words of a chosen menu item", &P::selectedText, &P::selected, kWords},
        Pair{"a greyed item on a menu", &P::dimText, &P::field, kWords},
        Pair{"a greyed item chosen by the keys", &P::dimText, &P::selected, kWords, false},
        Pair{"the hint's words", &P::hintText, &P::hintBack, kWords},
        Pair{"a link in a dialog", &P::link, &P::window, kWords},
        Pair{"a message's sign, its letter the window's", &P::information, &P::window, kWords},
        Pair{"a critical message's sign", &P::critical, &P::window, kWords}),
    testing::ByWhat());

// The hint's frame stands out from each of the nine rings, and by lightness: it shows in grey.
TEST(HintFrame, StandsOutFromEveryRing) {
    for (const Rgb ring : RingColours()) {
        EXPECT_GE(Contrast(look::HintFrame(ring), ring), kGraphic)
            << int(ring.red) << "," << int(ring.green) << "," << int(ring.blue);
    }
}

// A frame in the other scheme: every colour in it, every part drawn again.
TEST(Schemes, ASwitchRedrawsEverythingInTheOtherColours) {
    testing::GameFixture f;
    PlayerInput input(f.game);
    Frame frame = input.TakeFrame();
    EXPECT_EQ(frame.scheme, Scheme::Light);
    EXPECT_EQ(frame.palette, look::kLight);
    EXPECT_FALSE(input.TakeFrame().changed.scheme);
    input.SetScheme(Scheme::Dark);
    frame = input.TakeFrame();
    EXPECT_EQ(frame.scheme, Scheme::Dark);
    EXPECT_EQ(frame.palette, look::kDark);
    EXPECT_EQ(frame.changed, Frame::Changes::All());
    EXPECT_EQ(frame.rings[8].frame, look::HintFrame({0, 0, 0})) << "the black ring's own frame";
    EXPECT_FALSE(input.TakeFrame().changed.scheme);
}

} // namespace
} // namespace pylons
