// The player's input as every frontend hands it to the game: the mouse at a point of the
// window, the keys, the menus, the focus and the time that passed; and what the frontend draws
// from it: the lifted ring, the enabled commands, the hint and the question that waits.

#include "game/player/player_input.h"
#include "support/case_name.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace pylons {
namespace {

using testing::GameFixture;
using testing::Layout;
using testing::LayoutOf;
using Calls = std::vector<std::string>;

// Each test drives a fresh level 3 game through a PlayerInput bound to it, as a frontend would;
// the helpers below turn rings and poles into points of the window.
struct Input : ::testing::Test {
    GameFixture f;
    PlayerInput input{f.game};

    // Presses at the middle of a ring's picture, with PointerDown's default pointer.
    void PressRing(int ring) {
        const auto [x, y] = testing::RingCentre(f.game, ring);
        input.PointerDown(x, y);
    }
    // A point of a pole's column, above every ring.
    std::pair<double, double> Column(int pole) const {
        // The column's middle across, at a height of 300.
        return {testing::ColumnCentre(f.game, pole), 300};
    }
    // A whole drag in three calls: press on the ring, move to the column with the button down (the
    // third argument; false would tell that it had come up), and let go at that same point.
    void DragTo(int ring, int pole) {
        PressRing(ring);
        const auto [x, y] = Column(pole);
        input.PointerMove(x, y, true);
        input.PointerUp(x, y);
    }
    // Moves the fake desktop's clock on and wakes the input, which then runs whatever fell due
    // meanwhile: a second of the game's clock, a step of Solve, or the end of a hint.
    void Later(std::int64_t ms) {
        f.desktop.now += ms;
        input.Wake();
    }
};

// What lies at a point, at the edges of the window, the status bar and the rings of level 3's
// starting tower (ring 1 at 477.5 to 702.5 across, 3000 to 3375 down; ring 2 beneath it from
// 3360; ring 3 at the bottom from 3720).
struct HitCase {
    const char* what;
    double x;
    double y;
    // What HitTest must name at the point: a kind and, for a ring, its number.
    Hit hit;
};

class HitTests : public ::testing::TestWithParam<HitCase> {};

TEST_P(HitTests, NameWhatLiesAtThePoint) {
    GameFixture f;
    PlayerInput input(f.game);
    // Each point is tested on a fresh level 3, with nothing lifted.
    EXPECT_EQ(input.HitTest(GetParam().x, GetParam().y), GetParam().hit);
}

using K = Hit::Kind;
// The rows show where the parts end. The surface runs to 4005 across, three columns of 1335, and
// down to 4200, where the status bar starts; the bar runs to 4575. Ring 2 starts at 3360, inside
// ring 1's last 15 units, and the wider ring 2 wins there. The poles and their buttons count as no
// parts of their own: they name the surface.
INSTANTIATE_TEST_SUITE_P(
    LevelThree, HitTests,
    ::testing::Values(HitCase{"the top left corner", 0, 0, {K::Surface}},
                      HitCase{"left of the window", -1, 100, {K::Outside}},
                      HitCase{"above the window", 100, -0.5, {K::Outside}},
                      HitCase{"the last unit of the width", 4004.5, 100, {K::Surface}},
                      HitCase{"right of the width", 4005, 100, {K::Outside}},
                      HitCase{"the last unit above the status bar", 100, 4199.9, {K::Surface}},
                      HitCase{"the status bar's top", 100, 4200, {K::StatusBar}},
                      HitCase{"the status bar's last unit", 4000, 4574.9, {K::StatusBar}},
                      HitCase{"below the window", 100, 4575, {K::Outside}},
                      HitCase{"ring 1's left edge", 477.5, 3100, {K::Ring, 1}},
                      HitCase{"just left of ring 1", 477.4, 3100, {K::Surface}},
                      HitCase{"ring 1's last unit across", 702.4, 3100, {K::Ring, 1}},
                      HitCase{"just right of ring 1", 702.5, 3100, {K::Surface}},
                      HitCase{"ring 1's top edge", 590, 3000, {K::Ring, 1}},
                      HitCase{"just above ring 1", 590, 2999.9, {K::Surface}},
                      HitCase{
                          "where ring 1 lies on ring 2: the wider on top", 590, 3365, {K::Ring, 2}},
                      HitCase{"ring 1 just above ring 2", 590, 3359.9, {K::Ring, 1}},
                      HitCase{"ring 3 beside ring 2", 360, 3500, {K::Surface}},
                      HitCase{"ring 3", 360, 3800, {K::Ring, 3}},
                      HitCase{"pole 2", 1910, 2000, {K::Surface}},
                      HitCase{"pole 3's button", 3247, 247, {K::Surface}}),
    testing::ByWhat());

// On a four-pole level with the rings spread out, every ring is found right up to its edges and
// not beyond them (where a ring lies on a wider one, the wider covers its bottom edge), and the
// window is as wide as four columns.
TEST_F(Input, EveryRingIsFoundToItsEdgesOnFourPoles) {
    // Level 6 on four poles: rings 6 and 5 on pole 1, ring 2 on pole 2, rings 4 and 3 on pole 3,
    // and ring 1 on pole 4.
    const Layout spread{{{6, 5}, {2}, {4, 3}, {1}}};
    f.LoadPosition(6, spread);
    std::set<int> bottomOfItsPole;
    // The first ring of each stack is its pole's bottom ring: 6, 2, 4 and 1.
    for (const auto& stack : spread) {
        bottomOfItsPole.insert(stack.front());
    }
    for (int n = 1; n <= 6; ++n) {
        // Ring n's picture is at index n - 1.
        const PictureBox& ring = f.game.picRing[static_cast<std::size_t>(n - 1)];
        const double left = ring.Left;
        const double right = ring.Left + ring.Width;
        const double top = ring.Top;
        const double bottom = ring.Top + ring.Height;
        const double middle = (top + bottom) / 2;
        SCOPED_TRACE("ring " + std::to_string(n));
        // The top left corner is inside, and so is the point 0.1 short of the right edge: a ring's
        // box is closed at the left and top and open at the right and bottom.
        EXPECT_EQ(input.HitTest(left, top), (Hit{K::Ring, n}));
        EXPECT_EQ(input.HitTest(right - 0.1, top), (Hit{K::Ring, n}));
        // Just left of the ring, at its right edge itself, and just above it, the point names
        // anything but this ring.
        EXPECT_NE(input.HitTest(left - 0.1, middle), (Hit{K::Ring, n}));
        EXPECT_NE(input.HitTest(right, middle), (Hit{K::Ring, n}));
        EXPECT_NE(input.HitTest((left + right) / 2, top - 0.1), (Hit{K::Ring, n}));
        // Only a bottom ring's lower edge shows, and beneath it lies the surface.
        if (bottomOfItsPole.contains(n)) {
            EXPECT_EQ(input.HitTest((left + right) / 2, bottom - 0.1), (Hit{K::Ring, n}));
            EXPECT_EQ(input.HitTest((left + right) / 2, bottom), (Hit{K::Surface}));
        }
    }
    // Four columns of 1335 make 5340, the first point outside.
    EXPECT_EQ(input.HitTest(5339.9, 100), (Hit{K::Surface}));
    EXPECT_EQ(input.HitTest(5340, 100), (Hit{K::Outside}));
}

TEST_F(Input, HiddenRingsAreNotThere) {
    // Ring 4's picture exists but is hidden on level 3, so its place names the surface.
    EXPECT_EQ(input.HitTest(590, 2700), (Hit{K::Surface})) << "ring 4 is not on level 3";
    f.LoadPosition(4, {{{4, 3, 2, 1}, {}, {}, {}}});
    // Slots go up 360 at a time from 3720, the bottom slot's top. Slot 0 is the bottom one, where
    // ring 4 now lies, and a point 10 units below its top is inside it.
    EXPECT_EQ(input.HitTest(590, 3720 - 360 * 0 + 10), (Hit{K::Ring, 4}));
}

// A press lifts the ring it lands on, and only a pole's top ring: every ring of a spread-out
// board, pressed at its middle and at its corners.
TEST_F(Input, APressLiftsTheRingUnderThePointer) {
    f.LoadPosition(6, {{{6, 5}, {2}, {4, 3}, {1}}});
    // The top rings of the spread-out board, the only ones a press may lift.
    const std::vector<int> free = {1, 2, 3, 5};
    for (int ring = 1; ring <= 6; ++ring) {
        const PictureBox& picture = f.game.picRing[static_cast<std::size_t>(ring - 1)];
        // The ring's middle, and two points half a unit inside its top corners.
        const std::pair<double, double> points[] = {
            testing::RingCentre(f.game, ring),
            {picture.Left + 0.5, picture.Top + 0.5},
            {picture.Left + picture.Width - 0.5, picture.Top + 0.5},
        };
        for (const auto& [x, y] : points) {
            input.PointerDown(x, y);
            const bool isFree = std::find(free.begin(), free.end(), ring) != free.end();
            // A buried ring lifts nothing, wherever it is pressed.
            ASSERT_EQ(input.Lifted().has_value(), isFree) << "ring " << ring << " at " << x;
            if (isFree) {
                EXPECT_EQ(input.Lifted()->ring, ring);
                // A press carries the ring with the pointer; held belongs to a ring that waits
                // above its pole.
                EXPECT_FALSE(input.Lifted()->held);
                input.PointerUp(x, y); // over its own picture: back, and no move
            }
            // Every press ends with nothing in hand: the ring was either lifted and put back, or
            // never lifted.
            EXPECT_FALSE(input.Lifted());
        }
    }
    // None of the presses and releases over a ring's own picture counted a move.
    EXPECT_EQ(f.game.Moves(), 0);
    // Pole 2's shape on the board lifts nothing either.
    input.PointerDown(1910, 2000);
    EXPECT_FALSE(input.Lifted()) << "a press on the board lifts nothing";
}

TEST_F(Input, TheOutlineFollowsThePointerFromWhereTheRingWasTaken) {
    const PictureBox& ring1 = f.game.picRing[0];
    // The grip is 30 units across and 45 down inside ring 1.
    input.PointerDown(ring1.Left + 30, ring1.Top + 45);
    ASSERT_TRUE(input.Lifted());
    // The outline starts exactly on the ring's picture, not at the pointer.
    EXPECT_EQ(input.Lifted()->OutlineLeft, ring1.Left);
    EXPECT_EQ(input.Lifted()->OutlineTop, ring1.Top);
    // The outline keeps the grip. With the pointer 930 across and 705 up from the ring's corner,
    // the outline's corner lies 930 - 30 = 900 across and -705 - 45 = -750 down from where the
    // ring was.
    input.PointerMove(ring1.Left + 930, ring1.Top - 705, true);
    EXPECT_EQ(input.Lifted()->OutlineLeft, ring1.Left + 900);
    EXPECT_EQ(input.Lifted()->OutlineTop, ring1.Top - 750);
    EXPECT_EQ(ring1.Left, 477.5) << "the picture itself stays";
}

// Where the button is let go after ring 1 was carried over pole 3's column.
struct ReleaseCase {
    const char* what;
    double x;
    double y;
    // The moves counted after the release.
    double moves;
    // The board after the release.
    Layout after;
    double clientWidth = 0; // where the window's width takes in its frame (Windows)
};

class Releases : public ::testing::TestWithParam<ReleaseCase> {};

// Ring 1 is carried from its middle over pole 3's column before each release.
TEST_P(Releases, DropOnlyOverTheWindowSurface) {
    GameFixture f;
    PlayerInput input(f.game);
    // With a client width given, the frame's width is how much wider the window is than its client
    // area, and a release on the frame lies outside the surface.
    if (GetParam().clientWidth > 0) {
        input.SetFrameWidth(f.game.Window.Width - GetParam().clientWidth);
    }
    const auto [x, y] = testing::RingCentre(f.game, 1);
    input.PointerDown(x, y);
    input.PointerMove(testing::ColumnCentre(f.game, 3), 300, true);
    // The release alone decides where the ring goes, since pole 3's column was only passed over.
    input.PointerUp(GetParam().x, GetParam().y);
    EXPECT_FALSE(input.Lifted());
    EXPECT_EQ(f.game.Moves(), GetParam().moves);
    EXPECT_EQ(LayoutOf(f.game), GetParam().after);
    // Only the carry over pole 3 counts for the clock, whether or not the release made a move.
    EXPECT_TRUE(f.game.timElapsed.Enabled) << "the drag over pole 3 started the clock";
}

// A release anywhere in a column counts, even on the pole's shape or its button. Pole 2's column
// starts at 1335, so 1334 still falls in pole 1's column and drops ring 1 back on its own pole,
// which is counted as a move. Over ring 3, the status bar or outside the window, no move is made.
// With a client area 3780 wide, 3779 is its last unit and 3780 already lies on the frame.
INSTANTIATE_TEST_SUITE_P(
    LevelThree, Releases,
    ::testing::Values(
        ReleaseCase{"over pole 3's column", 3300, 1000, 1, {{{3, 2}, {}, {1}, {}}}},
        ReleaseCase{"on pole 2's shape", 1910, 2000, 1, {{{3, 2}, {1}, {}, {}}}},
        ReleaseCase{"on pole 3's button", 3247, 247, 1, {{{3, 2}, {}, {1}, {}}}},
        ReleaseCase{"at the left edge of pole 2's column", 1335, 1000, 1, {{{3, 2}, {1}, {}, {}}}},
        ReleaseCase{"one unit short of it", 1334, 1000, 1, {{{3, 2, 1}, {}, {}, {}}}},
        ReleaseCase{"over ring 3", 360, 3800, 0, {{{3, 2, 1}, {}, {}, {}}}},
        ReleaseCase{"over the status bar", 2000, 4300, 0, {{{3, 2, 1}, {}, {}, {}}}},
        ReleaseCase{"right of the window", 4100, 1000, 0, {{{3, 2, 1}, {}, {}, {}}}},
        ReleaseCase{"below the window", 3300, 5000, 0, {{{3, 2, 1}, {}, {}, {}}}},
        ReleaseCase{"at the last unit of a client area narrower than the window",
                    3779,
                    1000,
                    1,
                    {{{3, 2}, {}, {1}, {}}},
                    3780},
        ReleaseCase{"over the window's frame, right of its client area",
                    3780,
                    1000,
                    0,
                    {{{3, 2, 1}, {}, {}, {}}},
                    3780}),
    testing::ByWhat());

// What a press lifts, by the pointer that pressed, on level 3's starting tower (ring 1 from
// 477.5 to 702.5 across and 3000 to 3375 down, its middle at 590, 3187.5; the columns 1335
// wide; the status bar from 4200). A mouse and a pen take the top ring they press, and only
// it; a finger takes the top ring of the column it presses, anywhere above the status bar.
struct PressCase {
    const char* what;
    // Which kind of pointer pressed: mouse, pen or finger.
    Pointer pointer;
    double x;
    double y;
    int lifted; // 0: nothing
};

class Presses : public ::testing::TestWithParam<PressCase> {};

TEST_P(Presses, LiftOnlyWhatThePointerReaches) {
    GameFixture f;
    PlayerInput input(f.game);
    input.PointerDown(GetParam().x, GetParam().y, GetParam().pointer);
    // Compares the lifted ring's number, or 0 when nothing was lifted.
    EXPECT_EQ(input.Lifted() ? input.Lifted()->ring : 0, GetParam().lifted);
    if (input.Lifted()) {
        EXPECT_FALSE(input.Lifted()->held) << "a press carries the ring";
        // Even when a finger presses elsewhere in the column, the outline starts on ring 1's own
        // picture, at 477.5 and 3000.
        EXPECT_EQ(input.Lifted()->OutlineLeft, 477.5) << "the outline starts on the ring";
        EXPECT_EQ(input.Lifted()->OutlineTop, 3000);
    }
    EXPECT_EQ(f.game.Moves(), 0);
    EXPECT_FALSE(f.game.timElapsed.Enabled) << "a press alone starts no clock";
}

constexpr Pointer kMouse = Pointer::Mouse;
constexpr Pointer kPen = Pointer::Pen;
constexpr Pointer kFinger = Pointer::Finger;
// At 180 units right of the middle, 770 lies past ring 1's right edge at 702.5, and 410 lies as
// far past its left edge at 477.5; only a finger reaches ring 1 there, through its column. A
// finger's column runs to 1335 across and stops at the status bar at 4200.
INSTANTIATE_TEST_SUITE_P(
    LevelThree, Presses,
    ::testing::Values(PressCase{"a mouse on ring 1", kMouse, 590, 3187.5, 1},
                      PressCase{"a pen on ring 1", kPen, 590, 3187.5, 1},
                      PressCase{"a finger on ring 1", kFinger, 590, 3187.5, 1},
                      PressCase{"a mouse 12 px right of ring 1's middle", kMouse, 770, 3187.5, 0},
                      PressCase{"a pen 12 px right of ring 1's middle", kPen, 770, 3187.5, 0},
                      PressCase{"a finger 12 px right of ring 1's middle", kFinger, 770, 3187.5, 1},
                      PressCase{"a finger 12 px left of ring 1's middle", kFinger, 410, 3187.5, 1},
                      PressCase{"a mouse on ring 3, beneath", kMouse, 360, 3800, 0},
                      PressCase{"a finger on ring 3, beneath", kFinger, 360, 3800, 1},
                      PressCase{"a finger high in pole 1's column", kFinger, 1000, 300, 1},
                      PressCase{"a finger on pole 1's button", kFinger, 607, 247, 1},
                      PressCase{"a finger at the column's last unit", kFinger, 1334.9, 2000, 1},
                      PressCase{"a finger in the empty pole 2's column", kFinger, 1335, 2000, 0},
                      PressCase{"a finger on the status bar below pole 1", kFinger, 590, 4300, 0},
                      PressCase{"a finger left of the window", kFinger, -1, 3187.5, 0},
                      PressCase{"a finger below the window", kFinger, 590, 4575, 0}),
    testing::ByWhat());

// A finger's story on a board of level 3: what it moved, what it counted and what the game
// said, and the ring still in hand at its end.
struct TouchStep {
    // The kind of each step, played in the order given.
    enum Kind { Down, Move, Up, Lost, Key } kind;
    double x = 0; // Key: the pole's number
    double y = 0;
};
struct TouchCase {
    const char* what;
    Layout before;
    std::vector<TouchStep> steps;
    // The moves counted at the end.
    double moves;
    Layout after;
    int held;         // the ring held above its pole at the end, 0: none
    std::string said; // the last words, "" when nothing was said
};

class Touches : public ::testing::TestWithParam<TouchCase> {};

// Sets up level 3's board as the row gives it and plays the row's steps with a finger. It then
// checks the count, the board, the ring still held and the last words.
TEST_P(Touches, MoveAsTheFingerSays) {
    GameFixture f;
    f.LoadPosition(3, GetParam().before);
    PlayerInput input(f.game);
    // Clears what the load said, so that only the steps' own words are compared.
    f.desktop.said.clear();
    for (const TouchStep& step : GetParam().steps) {
        switch (step.kind) {
        case TouchStep::Down:
            input.PointerDown(step.x, step.y, Pointer::Finger);
            break;
        case TouchStep::Move:
            input.PointerMove(step.x, step.y, true);
            break;
        case TouchStep::Up:
            input.PointerUp(step.x, step.y);
            break;
        case TouchStep::Lost:
            input.PointerLost();
            break;
        case TouchStep::Key:
            // The pole's number is cast straight to the key, so each pole key takes its pole's
            // number as its value.
            input.Key(static_cast<GameKey>(step.x));
            break;
        }
    }
    EXPECT_EQ(f.game.Moves(), GetParam().moves);
    EXPECT_EQ(LayoutOf(f.game), GetParam().after);
    if (GetParam().held == 0) {
        EXPECT_FALSE(input.Lifted());
    } else {
        ASSERT_TRUE(input.Lifted());
        EXPECT_EQ(input.Lifted()->ring, GetParam().held);
        EXPECT_TRUE(input.Lifted()->held) << "it waits above its pole";
        // The pole the held ring waits above, counted from 1.
        const auto& stack = GetParam().after[static_cast<std::size_t>(input.Lifted()->pole - 1)];
        // The outline waits in the slot just above the pole's rings, the held ring counted among
        // them: for the tower of three, SlotTop(4).
        EXPECT_EQ(input.Lifted()->OutlineTop, PaalBase::SlotTop(stack.size() + 1));
        // Across, it keeps to the ring's own picture.
        EXPECT_EQ(input.Lifted()->OutlineLeft,
                  f.game.picRing[static_cast<std::size_t>(GetParam().held - 1)].Left);
    }
    // Compares only the last words said, or "" when nothing was said.
    EXPECT_EQ(f.desktop.said.empty() ? "" : f.desktop.said.back(), GetParam().said);
}

// Points of level 3's columns: high up, over the rings' rows, and on the status bar.
constexpr double kCol1 = 667.5;
// Each column is 1335 wide, so its middle lies 667.5 in, plus 1335 for each column before it.
constexpr double kCol2 = 2002.5;
constexpr double kCol3 = 3337.5;
constexpr double kHigh = 300;
constexpr double kLow = 3800; // over the bottom ring of a pole that has one
// Below 4200, where the status bar starts.
constexpr double kStatus = 4300;
using S = TouchStep;
// Level 3's start, and the board after ring 1 went to pole 3.
const Layout kStart{{{3, 2, 1}, {}, {}, {}}};
const Layout kOneMoved{{{3, 2}, {}, {1}, {}}};

// A finger's drag counts wherever it is let go in the target column, even over its rings, and a
// drop the stacking rule refuses is counted and said while the ring stays put. A tap holds the
// ring until a second tap, a pole key or the browser's taking the pointer back. A second tap on
// the status bar puts the ring back with no move. One the browser took back also ends the hold and
// leaves the last words as they were.
INSTANTIATE_TEST_SUITE_P(
    LevelThree, Touches,
    ::testing::Values(
        TouchCase{"a drag to pole 3's column",
                  kStart,
                  {{S::Down, kCol1, kLow}, {S::Move, kCol3, kHigh}, {S::Up, kCol3, kHigh}},
                  1,
                  kOneMoved,
                  0,
                  "Ring 1 to pole 3"},
        TouchCase{"a drag let go over the rings of the pole it goes to",
                  {{{3, 1}, {2}, {}, {}}},
                  {{S::Down, kCol1, kHigh}, {S::Move, kCol2, kLow}, {S::Up, kCol2, kLow}},
                  1,
                  {{{3}, {2, 1}, {}, {}}},
                  0,
                  "Ring 1 to pole 2"},
        TouchCase{"a drag onto a narrower ring: refused, and counted",
                  {{{3, 2}, {1}, {}, {}}},
                  {{S::Down, kCol1, kLow}, {S::Move, kCol2, kLow}, {S::Up, kCol2, kLow}},
                  1,
                  {{{3, 2}, {1}, {}, {}}},
                  0,
                  "Ring 2 stays on pole 1: ring 1 on pole 2 is narrower"},
        TouchCase{"a drag let go on the status bar",
                  kStart,
                  {{S::Down, kCol1, kLow}, {S::Move, kCol3, kHigh}, {S::Up, kCol3, kStatus}},
                  0,
                  kStart,
                  0,
                  ""},
        TouchCase{"a drag the browser took back",
                  kStart,
                  {{S::Down, kCol1, kLow}, {S::Move, kCol3, kHigh}, {S::Lost}},
                  0,
                  kStart,
                  0,
                  ""},
        TouchCase{"a tap holds the ring above its pole",
                  kStart,
                  {{S::Down, kCol1, kLow}, {S::Up, kCol1, kLow}},
                  0,
                  kStart,
                  1,
                  "Ring 1 lifted from pole 1"},
        TouchCase{"a drag over pole 3 brought back to its own column drops it there",
                  kStart,
                  {{S::Down, kCol1, kLow}, {S::Move, kCol3, kHigh}, {S::Up, kCol1, kHigh}},
                  1,
                  kStart,
                  0,
                  "Ring 1 stays on pole 1"},
        TouchCase{"a tap, then a tap on pole 3",
                  kStart,
                  {{S::Down, kCol1, kLow},
                   {S::Up, kCol1, kLow},
                   {S::Down, kCol3, kHigh},
                   {S::Up, kCol3, kHigh}},
                  1,
                  kOneMoved,
                  0,
                  "Ring 1 to pole 3"},
        TouchCase{"a tap, then a tap on a narrower ring: refused, and counted",
                  {{{3, 2}, {1}, {}, {}}},
                  {{S::Down, kCol1, kLow},
                   {S::Up, kCol1, kLow},
                   {S::Down, kCol2, kLow},
                   {S::Up, kCol2, kLow}},
                  1,
                  {{{3, 2}, {1}, {}, {}}},
                  0,
                  "Ring 2 stays on pole 1: ring 1 on pole 2 is narrower"},
        TouchCase{"a tap, then a tap on the same pole puts it down there",
                  kStart,
                  {{S::Down, kCol1, kLow},
                   {S::Up, kCol1, kLow},
                   {S::Down, kCol1, kHigh},
                   {S::Up, kCol1, kHigh}},
                  1,
                  kStart,
                  0,
                  "Ring 1 stays on pole 1"},
        TouchCase{"a tap, then a tap on the status bar puts it back",
                  kStart,
                  {{S::Down, kCol1, kLow},
                   {S::Up, kCol1, kLow},
                   {S::Down, kCol3, kStatus},
                   {S::Up, kCol3, kStatus}},
                  0,
                  kStart,
                  0,
                  "Ring 1 put back on pole 1"},
        TouchCase{
            "a tap, then a second tap the browser took back",
            kStart,
            {{S::Down, kCol1, kLow}, {S::Up, kCol1, kLow}, {S::Down, kCol3, kHigh}, {S::Lost}},
            0,
            kStart,
            0,
            "Ring 1 lifted from pole 1"},
        TouchCase{"a tap, then pole 3's key",
                  kStart,
                  {{S::Down, kCol1, kLow}, {S::Up, kCol1, kLow}, {S::Key, 3}},
                  1,
                  kOneMoved,
                  0,
                  "Ring 1 to pole 3"},
        TouchCase{"pole 1's key, then a tap on pole 3",
                  kStart,
                  {{S::Key, 1}, {S::Down, kCol3, kHigh}, {S::Up, kCol3, kHigh}},
                  1,
                  kOneMoved,
                  0,
                  "Ring 1 to pole 3"},
        TouchCase{"a tap on an empty pole lifts nothing",
                  kStart,
                  {{S::Down, kCol2, kHigh}, {S::Up, kCol2, kHigh}},
                  0,
                  kStart,
                  0,
                  ""}),
    testing::ByWhat());

TEST_F(Input, AFingerStartsTheClockAsItDragsOrHolds) {
    // The press alone starts nothing.
    input.PointerDown(kCol1, kLow, Pointer::Finger);
    EXPECT_FALSE(f.game.timElapsed.Enabled);
    // Moving within its own column, over its own rings, counts as a drag.
    input.PointerMove(kCol1, kHigh, true);
    EXPECT_TRUE(f.game.timElapsed.Enabled) << "over its own column's rings, as over the board";

    // A second game, because the first one's clock already runs.
    GameFixture other;
    PlayerInput tapped(other.game);
    tapped.PointerDown(kCol1, kLow, Pointer::Finger);
    // A tap that holds the ring starts the clock, as lifting the ring by its key does.
    tapped.PointerUp(kCol1, kLow);
    EXPECT_TRUE(other.game.timElapsed.Enabled) << "a ring held by a tap, as by its key";
}

TEST_F(Input, ADragThatNeverLeavesItsRingStartsNothing) {
    PressRing(1);
    const auto [x, y] = testing::RingCentre(f.game, 1);
    // Thirty units to the right is still within ring 1, so the ring never left its picture.
    input.PointerMove(x + 30, y, true);
    // Let go over its own picture, the ring goes back with no move made and no clock started.
    input.PointerUp(x + 30, y);
    EXPECT_FALSE(f.game.timElapsed.Enabled);
    EXPECT_EQ(f.game.Moves(), 0);
}

TEST_F(Input, ADragEndsWhenItsButtonCameUpUnseenOrTheFocusGoes) {
    PressRing(1);
    // A move that says the button is up ends the drag at once, so the later release finds nothing
    // to drop.
    input.PointerMove(2000, 300, false);
    EXPECT_FALSE(input.Lifted());
    input.PointerUp(2000, 300);
    EXPECT_EQ(f.game.Moves(), 0);

    PressRing(1);
    input.PointerMove(2000, 300, true);
    // Losing the focus ends the drag too.
    input.FocusLost();
    EXPECT_FALSE(input.Lifted());
    input.PointerUp(2000, 300);
    EXPECT_EQ(f.game.Moves(), 0) << "a drag cut short drops nothing";
}

// Escape puts the ring back however it was lifted, and says so; a button let go afterwards
// drops nothing.
struct EscapeCase {
    const char* what;
    // Lifts ring 1 one way or another before the test presses Escape.
    std::function<void(Input&)> lift;
};

// Takes its rows as parameters on top of the Input fixture, so each row's lift can use the
// helpers.
class Escapes : public Input, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(Escapes, PutTheRingBackWithNoMove) {
    GetParam().lift(*this);
    ASSERT_TRUE(input.Lifted());
    f.desktop.said.clear();
    // Escape returns true: while a ring is lifted, the key is the game's.
    EXPECT_TRUE(input.Key(GameKey::Escape));
    EXPECT_FALSE(input.Lifted());
    // Exactly one sentence is said, naming the ring and the pole it went back to.
    EXPECT_EQ(f.desktop.said, std::vector<std::string>{"Ring 1 put back on pole 1"});
    const auto [x, y] = Column(2);
    // A drag's move and release after Escape drop nothing, because the lift is over.
    input.PointerMove(x, y, true);
    input.PointerUp(x, y);
    EXPECT_EQ(f.game.Moves(), 0);
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{3, 2, 1}, {}, {}, {}}}));
    EXPECT_FALSE(input.Key(GameKey::Escape)) << "nothing more to put back: not the game's key";
}

// Carried by the mouse over pole 2, or held by the Pole1 key: Escape ends both.
INSTANTIATE_TEST_SUITE_P(Lifts, Escapes,
                         ::testing::Values(EscapeCase{"held by the mouse over pole 2",
                                                      [](Input& test) {
                                                          test.PressRing(1);
                                                          const auto [x, y] = test.Column(2);
                                                          test.input.PointerMove(x, y, true);
                                                      }},
                                           EscapeCase{"lifted by its key",
                                                      [](Input& test) {
                                                          test.input.Key(GameKey::Pole1);
                                                      }}),
                         testing::ByWhat());

// The drop that finishes a level ends the lift before the level's end beeps and asks its
// questions: a frontend draws the window before each dialog, and behind it no ring may still
// be in the player's hand, neither its outline nor, for a screen reader, a ring lifted. So
// however the last ring is put down.
struct FinishingDrop {
    const char* what;
    // Puts ring 1 down on pole 3 one way or another, which finishes the level.
    std::function<void(Input&)> drop;
};

// gtest prints a parameter through this overload in its messages, so a row shows by its words.
void PrintTo(const FinishingDrop& drop, std::ostream* out) {
    *out << drop.what;
}

class FinishingDrops : public Input, public ::testing::WithParamInterface<FinishingDrop> {};

TEST_P(FinishingDrops, LeaveNoRingInTheHandWhileTheLevelsEndAsks) {
    // Ring 1 alone on pole 1 and rings 3 and 2 on pole 3, with six moves made; the drop makes
    // seven and finishes level 3.
    f.LoadPosition(3, {{{1}, {}, {3, 2}, {}}}, 6);
    // A name is ready for the high-score question the finish may bring.
    f.desktop.names = {"Ann"};
    std::vector<std::string> askedWithARingLifted;
    // Runs at every call on the desktop, the beep and each dialog, and notes those made while a
    // ring was still lifted.
    f.desktop.observer = [&](const std::string& call) {
        if (input.Lifted()) {
            askedWithARingLifted.push_back(call);
        }
    };
    GetParam().drop(*this);
    EXPECT_EQ(f.game.Level(), 4) << "the level did not end";
    EXPECT_EQ(askedWithARingLifted, Calls{})
        << "the ring was still in the player's hand while the level's end asked";
    // Nor is any ring lifted once all is over.
    EXPECT_FALSE(input.Lifted());
}

void PointerDrag(Input& test, Pointer pointer) {
    // A finger may press anywhere in pole 1's column, while a mouse or a pen must press ring 1
    // itself.
    const auto [fromX, fromY] =
        pointer == Pointer::Finger ? std::pair{kCol1, kLow} : testing::RingCentre(test.f.game, 1);
    test.input.PointerDown(fromX, fromY, pointer);
    // Carried over pole 3's column and let go there.
    const auto [x, y] = test.Column(3);
    test.input.PointerMove(x, y, true);
    test.input.PointerUp(x, y);
}

INSTANTIATE_TEST_SUITE_P(LevelThree, FinishingDrops,
                         ::testing::Values(FinishingDrop{"a mouse's drag",
                                                         [](Input& test) {
                                                             PointerDrag(test, Pointer::Mouse);
                                                         }},
                                           FinishingDrop{"a pen's drag",
                                                         [](Input& test) {
                                                             PointerDrag(test, Pointer::Pen);
                                                         }},
                                           FinishingDrop{"a finger's drag",
                                                         [](Input& test) {
                                                             PointerDrag(test, Pointer::Finger);
                                                         }},
                                           FinishingDrop{"a tap, then a tap on pole 3",
                                                         [](Input& test) {
                                                             test.input.PointerDown(
                                                                 kCol1, kLow, Pointer::Finger);
                                                             test.input.PointerUp(kCol1, kLow);
                                                             test.input.PointerDown(
                                                                 kCol3, kHigh, Pointer::Finger);
                                                             test.input.PointerUp(kCol3, kHigh);
                                                         }},
                                           FinishingDrop{"the pole keys",
                                                         [](Input& test) {
                                                             test.input.Key(GameKey::Pole1);
                                                             test.input.Key(GameKey::Pole3);
                                                         }}),
                         testing::ByWhat());

TEST_F(Input, PoleKeysLiftAndPutDown) {
    // Pole 2 is empty, so its key lifts nothing, yet the key is the game's and returns true.
    EXPECT_TRUE(input.Key(GameKey::Pole2)) << "an empty pole's key is the game's";
    EXPECT_FALSE(input.Lifted());
    // A key for a pole the level lacks returns false, as does a key that is not the game's.
    EXPECT_FALSE(input.Key(GameKey::Pole4)) << "level 3 has no pole 4";
    EXPECT_FALSE(input.Key(GameKey::Other));

    ASSERT_TRUE(input.Key(GameKey::Pole1));
    ASSERT_TRUE(input.Lifted());
    // A lift by key holds the ring above its pole instead of carrying it.
    EXPECT_TRUE(input.Lifted()->held);
    EXPECT_EQ(input.Lifted()->ring, 1);
    // Just above the tower of three, where a drag would show it.
    EXPECT_EQ(input.Lifted()->OutlineTop, PaalBase::SlotTop(4));
    EXPECT_EQ(input.Lifted()->OutlineLeft, f.game.picRing[0].Left);
    // Lifting by key starts the clock, as a drag does.
    EXPECT_TRUE(f.game.timElapsed.Enabled);
    EXPECT_TRUE(f.game.optPaal[1].Value);
    EXPECT_FALSE(input.Key(GameKey::Pole4)) << "still no pole 4: the ring stays lifted";
    EXPECT_TRUE(input.Lifted());
    // With ring 1 lifted, pole 3's key puts it there.
    input.Key(GameKey::Pole3);
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{3, 2}, {}, {1}, {}}}));
    input.Key(GameKey::Pole1);
    input.Key(GameKey::Pole3); // ring 2 onto ring 1: refused, yet counted, as a drag
    // Two moves: ring 1 to pole 3, and the refused one.
    EXPECT_EQ(f.game.Moves(), 2);
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{3, 2}, {}, {1}, {}}}));
    input.Key(GameKey::Pole3);
    input.Key(GameKey::Pole3); // put down on its own pole: a move, as a drop there is
    // Three moves: ring 1 was lifted from pole 3 and put back on it.
    EXPECT_EQ(f.game.Moves(), 3);
}

TEST_F(Input, TheMouseTakesOverFromTheKeysButNotTheOtherWayRound) {
    input.Key(GameKey::Pole1);
    // A press on the ring the key holds turns the lift into a mouse drag.
    PressRing(1);
    ASSERT_TRUE(input.Lifted());
    EXPECT_FALSE(input.Lifted()->held);
    // It does not work the other way round: the key returns true yet leaves the drag as it was.
    EXPECT_TRUE(input.Key(GameKey::Pole2)) << "the key is the game's";
    EXPECT_FALSE(input.Lifted()->held) << "and changes nothing of a mouse drag";
    // Nothing was moved or counted.
    EXPECT_EQ(f.game.Moves(), 0);
}

TEST_F(Input, EveryCommandButAHintEndsALift) {
    // Each round starts from the level's start with ring 1 moved to pole 3. For Redo that move is
    // undone again, so that each command has something to do.
    for (const Command command : {Command::Undo, Command::Redo, Command::Restart, Command::Solve,
                                  Command::HiScore, Command::Save}) {
        f.game.mnuRestart_Click();
        f.Move(1, 3);
        if (command == Command::Redo) {
            f.game.mnuUndo_Click();
        }
        // Lifts pole 1's top ring: ring 2, or ring 1 after the Undo made for Redo.
        input.Key(GameKey::Pole1);
        ASSERT_TRUE(input.Lifted());
        // The command runs with the ring lifted and must end the lift.
        input.Run(command);
        input.MenuOpened(); // stops Solve, which the last row started
        EXPECT_FALSE(input.Lifted()) << static_cast<int>(command);
        // The next key still lifts, so the command left the input ready.
        EXPECT_TRUE(input.Key(GameKey::Pole1));
        EXPECT_TRUE(input.Lifted()) << "the next key lifts afresh";
        // Puts the lifted ring back before the next round.
        input.Key(GameKey::Escape);
    }
    // A hint, unlike the other commands, leaves the lift in place.
    input.Key(GameKey::Pole1);
    input.Run(Command::Hint);
    EXPECT_TRUE(input.Lifted()) << "a hint moves nothing";
}

// Which menu items can be chosen, in each situation a player meets.
struct EnabledCase {
    const char* what;
    std::function<void(Input&)> situation;
    // The commands that must be disabled; every other one must be enabled.
    std::vector<Command> disabled;
};

class EnabledCommands : public Input, public ::testing::WithParamInterface<EnabledCase> {};

TEST_P(EnabledCommands, FollowWhatCanBeDone) {
    GetParam().situation(*this);
    // Checks each command from 0 to kCommands - 1, so the cast takes Command's values to run over
    // that range.
    for (int c = 0; c < kCommands; ++c) {
        const auto command = static_cast<Command>(c);
        const auto& off = GetParam().disabled;
        EXPECT_EQ(input.Enabled(command), std::find(off.begin(), off.end(), command) == off.end())
            << "command " << c;
    }
}

// The twelve commands, for an open dialog, while none can be chosen.
const std::vector<Command> kAll = {Command::Save,      Command::Load, Command::HiScore,
                                   Command::Quit,      Command::Undo, Command::Redo,
                                   Command::Restart,   Command::Hint, Command::Solve,
                                   Command::HowToPlay, Command::Web,  Command::About};

// At a level's start nothing can be undone or redone, and while Solve plays, Undo stays enabled. A
// finished last level kept open leaves nothing to hint or solve but still a move to undo. A
// finished tower that was loaded offers neither Undo nor a hint nor Solve, and a dialog waiting
// for its answer disables all twelve.
INSTANTIATE_TEST_SUITE_P(
    Situations, EnabledCommands,
    ::testing::Values(
        EnabledCase{"a level's start", [](Input&) {}, {Command::Undo, Command::Redo}},
        EnabledCase{"after a move", [](Input& test) { test.f.Move(1, 3); }, {Command::Redo}},
        EnabledCase{"after Undo back to the start",
                    [](Input& test) {
                        test.f.Move(1, 3);
                        test.input.Run(Command::Undo);
                    },
                    {Command::Undo}},
        EnabledCase{"while Solve plays",
                    [](Input& test) { test.input.Run(Command::Solve); },
                    {Command::Redo, Command::Solve}},
        EnabledCase{"the last level finished, staying on",
                    [](Input& test) {
                        test.f.LoadPosition(9, {{{}, {}, {1}, {9, 8, 7, 6, 5, 4, 3, 2}}});
                        test.f.Move(3, 4); // finished; No to the question
                    },
                    {Command::Redo, Command::Hint, Command::Solve}},
        EnabledCase{"a finished tower loaded",
                    [](Input& test) {
                        test.f.LoadPosition(3, {{{}, {}, {3, 2, 1}, {}}});
                    },
                    {Command::Undo, Command::Redo, Command::Hint, Command::Solve}},
        EnabledCase{"a dialog open",
                    [](Input& test) {
                        test.f.desktop.answerLater = true;
                        test.input.Run(Command::HiScore);
                    },
                    kAll}),
    testing::ByWhat());

TEST_F(Input, TheLastLevelsFinishingMoveCanBeTakenBack) {
    // Only ring 1, on pole 3, is left to place on level 9.
    f.LoadPosition(9, {{{}, {}, {1}, {9, 8, 7, 6, 5, 4, 3, 2}}});
    f.Move(3, 4);
    ASSERT_EQ(f.desktop.calls.back(), "MsgBox yes/no: Very good you have made it!\r\nQuit?");
    // Undo takes the finishing move back, so ring 1 stands on pole 3 again.
    input.Run(Command::Undo);
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{}, {}, {1}, {9, 8, 7, 6, 5, 4, 3, 2}}}));
}

// Everything the player does stops Solve where it is; what only happens to the game does not.
struct StopCase {
    const char* what;
    // What the player does, or what only happens to the game, while Solve runs.
    std::function<void(Input&)> act;
    // Whether the act must stop Solve.
    bool stops;
};

class SolveStops : public Input, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SolveStops, AsThePlayerActs) {
    // The first step plays at once, and Solving tells that more steps will follow.
    input.Run(Command::Solve);
    ASSERT_TRUE(input.Solving());
    GetParam().act(*this);
    EXPECT_EQ(!input.Solving(), GetParam().stops);
    const double moves = f.game.Moves();
    // A full step's time later, a stopped Solve makes no move and a running one makes its next.
    Later(PlayerInput::kSolveStepMs);
    EXPECT_EQ(f.game.Moves() == moves, GetParam().stops);
}

// A press on the board, a ring or the status bar, a key even when it is not the game's, a menu, a
// hint or Undo all stop Solve. A mouse moving with its button up, the focus regained, and a wake
// before the step is due do not.
INSTANTIATE_TEST_SUITE_P(
    Acts, SolveStops,
    ::testing::Values(
        StopCase{"a press on the board", [](Input& test) { test.input.PointerDown(1910, 2000); },
                 true},
        StopCase{"a press on a ring", [](Input& test) { test.PressRing(3); }, true},
        StopCase{"a press on the status bar",
                 [](Input& test) { test.input.PointerDown(100, 4300); }, true},
        StopCase{"a key that is not the game's",
                 [](Input& test) { test.input.Key(GameKey::Other); }, true},
        StopCase{"a pole key", [](Input& test) { test.input.Key(GameKey::Pole2); }, true},
        StopCase{"Escape", [](Input& test) { test.input.Key(GameKey::Escape); }, true},
        StopCase{"a menu opened", [](Input& test) { test.input.MenuOpened(); }, true},
        StopCase{"a hint", [](Input& test) { test.input.Run(Command::Hint); }, true},
        StopCase{"Undo", [](Input& test) { test.input.Run(Command::Undo); }, true},
        StopCase{"the mouse moved", [](Input& test) { test.input.PointerMove(100, 100, false); },
                 false},
        StopCase{"the focus regained", [](Input& test) { test.input.FocusGained(); }, false},
        StopCase{"a wake before the next step", [](Input& test) { test.Later(100); }, false}),
    testing::ByWhat());

TEST_F(Input, SolvePlaysAMoveEveryHalfSecondToTheEnd) {
    input.Run(Command::Solve);
    // The first move is made at once.
    EXPECT_EQ(f.game.Moves(), 1) << "the first move at once";
    EXPECT_EQ(input.MsUntilWake(), PlayerInput::kSolveStepMs) << "before the clock's second";
    // One millisecond short of a step, no move yet.
    Later(PlayerInput::kSolveStepMs - 1);
    EXPECT_EQ(f.game.Moves(), 1);
    Later(1);
    // At the step's time exactly, the second move is made.
    EXPECT_EQ(f.game.Moves(), 2);
    // Level 3 needs seven moves, five after these two, so ten steps are room enough, and the loop
    // stops as soon as Solve ends.
    for (int step = 0; step < 10 && input.Solving(); ++step) {
        Later(PlayerInput::kSolveStepMs);
    }
    EXPECT_FALSE(input.Solving());
    EXPECT_EQ(f.game.Level(), 4);
    EXPECT_EQ(f.desktop.calls, (Calls{"Beep", "MsgBox information: Good, Next Level!"}));
    // At the new level's start there is nothing to undo.
    EXPECT_FALSE(input.Enabled(Command::Undo));
}

TEST_F(Input, AFinishedTowerHasNothingToSolve) {
    f.LoadPosition(3, {{{}, {}, {3, 2, 1}, {}}});
    // The goal is already reached, so Solve stops at once with no move made.
    input.Run(Command::Solve);
    EXPECT_FALSE(input.Solving());
    EXPECT_EQ(f.game.Moves(), 0);
}

// A hint shows until the next move or for four seconds from when it was asked, whichever comes
// first; the frontend is woken when it is due to go.
// What takes a shown hint away before its time, and what leaves it: ring 1 is on pole 3, and
// the hint (ring 2 to pole 2) shows.
struct HintCase {
    const char* what;
    std::function<void(Input&)> act;
    // Whether the hint must still show after the act.
    bool stays;
};

class HintLifetimes : public Input, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintLifetimes, EndWithAnyChangeOfTheBoard) {
    // With ring 1 on pole 3, the hint is ring 2 to pole 2.
    f.Move(1, 3);
    input.Run(Command::Hint);
    ASSERT_TRUE(f.game.ShownHint);
    GetParam().act(*this);
    EXPECT_EQ(f.game.ShownHint.has_value(), GetParam().stays);
    // The hint's words go or stay along with it.
    EXPECT_EQ(f.game.HintText().empty(), !GetParam().stays);
}

// Each change of the board takes the hint away: even a drop that is refused or goes back on its
// own pole, and also Undo, Restart, a step of Solve and a load. Lifting a ring, Escape, a menu,
// the focus going and coming back, and a second of the clock all leave the hint showing.
INSTANTIATE_TEST_SUITE_P(
    LevelThree, HintLifetimes,
    ::testing::Values(
        HintCase{"a move by the mouse", [](Input& test) { test.DragTo(2, 2); }, false},
        HintCase{"a drop the stacking rule refuses", [](Input& test) { test.DragTo(2, 3); }, false},
        HintCase{"a drop of a ring back on its own pole", [](Input& test) { test.DragTo(2, 1); },
                 false},
        HintCase{"a move by the keys",
                 [](Input& test) {
                     test.input.Key(GameKey::Pole1);
                     test.input.Key(GameKey::Pole2);
                 },
                 false},
        HintCase{"Undo", [](Input& test) { test.input.Run(Command::Undo); }, false},
        HintCase{"Restart", [](Input& test) { test.input.Run(Command::Restart); }, false},
        HintCase{"a step of Solve",
                 [](Input& test) {
                     test.input.Run(Command::Solve);
                     test.Later(PlayerInput::kSolveStepMs);
                 },
                 false},
        HintCase{"a saved game opened",
                 [](Input& test) {
                     test.f.LoadPosition(4, {{{4, 3, 2, 1}}});
                 },
                 false},
        HintCase{"a ring lifted by its key", [](Input& test) { test.input.Key(GameKey::Pole1); },
                 true},
        HintCase{"a ring lifted by the mouse", [](Input& test) { test.PressRing(2); }, true},
        HintCase{"a ring put back by Escape",
                 [](Input& test) {
                     test.input.Key(GameKey::Pole1);
                     test.input.Key(GameKey::Escape);
                 },
                 true},
        HintCase{"a menu opened", [](Input& test) { test.input.MenuOpened(); }, true},
        HintCase{"the focus lost and regained",
                 [](Input& test) {
                     test.input.FocusLost();
                     test.input.FocusGained();
                 },
                 true},
        HintCase{"a tick of the clock", [](Input& test) { test.Later(1000); }, true}),
    testing::ByWhat());

TEST_F(Input, AHintShowsForItsTimeOrUntilTheNextMove) {
    input.Run(Command::Hint);
    ASSERT_TRUE(f.game.ShownHint);
    // At level 3's start the hint is ring 1 to pole 3.
    EXPECT_EQ(f.game.ShownHint->ring, 1);
    EXPECT_EQ(f.game.ShownHint->pole, 3);
    EXPECT_EQ(f.game.HintText(), "Hint: ring 1 to pole 3, 7 moves to go");
    // The next wake is due when the hint is to go.
    EXPECT_EQ(input.MsUntilWake(), frmMain::kHintShowsMs);
    Later(frmMain::kHintShowsMs - 1);
    EXPECT_TRUE(f.game.ShownHint);
    // One millisecond is left.
    EXPECT_EQ(input.MsUntilWake(), 1);
    Later(1);
    // At its time exactly the hint goes, words and all.
    EXPECT_FALSE(f.game.ShownHint);
    EXPECT_EQ(f.game.HintText(), "");

    input.Run(Command::Hint);
    Later(3000);
    input.Run(Command::Hint); // asked again: its time starts again
    Later(3000);
    // Six seconds after the first request, but three after the second, the hint still shows.
    EXPECT_TRUE(f.game.ShownHint);
    DragTo(1, 2);
    EXPECT_FALSE(f.game.ShownHint) << "a move takes it away";
    EXPECT_EQ(f.game.Moves(), 1);
}

// The clock counts the whole seconds since the first drag, however seldom the frontend wakes the
// game; a wake after the level's end counts nothing.
TEST_F(Input, TheClockCountsTheTimeThatPassed) {
    EXPECT_EQ(input.MsUntilWake(), std::nullopt) << "nothing runs before the first drag";
    // Five seconds before any drag leave the clock at zero.
    Later(5000);
    EXPECT_EQ(f.game.stbStatusBar.Panels(3).Text, "0:00:00");
    PressRing(1);
    // The drag starts the clock.
    input.PointerMove(2000, 300, true);
    Later(999);
    // At 999 ms into the first second there is no whole second yet, and the next wake falls 1 ms
    // later.
    EXPECT_EQ(f.game.stbStatusBar.Panels(3).Tag, 0);
    EXPECT_EQ(input.MsUntilWake(), 1);
    Later(1);
    // A whole second has passed since the drag.
    EXPECT_EQ(f.game.stbStatusBar.Panels(3).Tag, 1);
    EXPECT_EQ(f.game.stbStatusBar.Panels(3).Text, "0:00:02") << "one second ahead, as ever";
    Later(60'500); // a page in the background, woken once a minute
    // The 1 second before plus the 60 whole seconds in 60.5 give 61.
    EXPECT_EQ(f.game.stbStatusBar.Panels(3).Tag, 61);
    EXPECT_EQ(f.game.stbStatusBar.Panels(3).Text, "0:01:02");
    // 500 ms into the next second, the one after it is 500 ms away.
    EXPECT_EQ(input.MsUntilWake(), 500);
}

TEST_F(Input, ALateTickCountsNothing) {
    // Ring 1 on pole 2 and rings 3 and 2 on pole 3, with six moves made; ring 1 onto pole 3
    // finishes the level.
    f.LoadPosition(3, {{{}, {1}, {3, 2}, {}}}, 6, 10);
    // From here on, dialogs wait for an answer instead of being answered at once.
    f.desktop.answerLater = true;
    DragTo(1, 3); // finished: the clock stops, the first place's message waits
    ASSERT_TRUE(input.Waiting());
    // The clock as it stood when the level ended.
    const Panel clock = f.game.stbStatusBar.Panels(3);
    Later(5000); // the frontend's timer, due before the clock stopped, comes now
    EXPECT_EQ(f.game.stbStatusBar.Panels(3).Tag, clock.Tag);
    EXPECT_EQ(f.game.stbStatusBar.Panels(3).Text, clock.Text);
    // Nothing more is due.
    EXPECT_EQ(input.MsUntilWake(), std::nullopt);
}

TEST_F(Input, TheClockGoesOnWhileADialogIsOpen) {
    // The drag starts the clock.
    DragTo(1, 2);
    f.desktop.answerLater = true;
    // The high-score window stays open, waiting for its answer.
    input.Run(Command::HiScore);
    ASSERT_TRUE(input.Waiting());
    Later(2000);
    // Both of the seconds that pass while it is open count.
    EXPECT_EQ(f.game.stbStatusBar.Panels(3).Tag, 2);
    // An empty answer closes it.
    input.Answer({});
    EXPECT_FALSE(input.Waiting());
}

// A frame carries the waiting question as a value with an id: the same question keeps its id
// from frame to frame, and a question asked again, the same words, is another.
TEST_F(Input, FramesCarryEachQuestionAskedByItsOwnId) {
    f.desktop.answerLater = true;
    // No question waits before any is asked.
    EXPECT_FALSE(input.TakeFrame().question);
    input.Run(Command::HiScore);
    const Frame first = input.TakeFrame();
    ASSERT_TRUE(first.question);
    // The question holds the high-score window as its alternative.
    EXPECT_TRUE(std::holds_alternative<HiScoreWindow>(first.question->question));
    EXPECT_EQ(input.TakeFrame().question->id, first.question->id) << "still the same question";
    // Once answered, the frame carries no question.
    input.Answer({});
    EXPECT_FALSE(input.TakeFrame().question);
    // The same question asked again.
    input.Run(Command::HiScore);
    const Frame again = input.TakeFrame();
    ASSERT_TRUE(again.question);
    EXPECT_NE(again.question->id, first.question->id) << "asked again: shown again";
}

// A web page cannot wait inside a move for its dialogs: the game says what it waits for, the
// page answers when the player does, and the game goes on exactly as with modal dialogs.
TEST_F(Input, ALevelPlaysToItsEndAndOnWithNoAnswerGivenAtOnce) {
    // A second game, whose dialogs are answered at once, to compare with.
    GameFixture modal;
    PlayerInput modalInput(modal.game);
    // The name its desktop hands back when asked, the same name this game's second answer gives,
    // there as a UTF-32 string.
    modal.desktop.names = {"Zo\xC3\xAB"};
    // This game's dialogs wait for answers.
    f.desktop.answerLater = true;
    // The moves of a solution for level 3, from pole to pole, made by the pole keys in both games.
    const auto moves = testing::Solve(3, 3);
    for (const auto& [from, to] : moves) {
        // Every move is made before any question comes, since only the finishing move brings them.
        ASSERT_FALSE(input.Waiting());
        // Each move is the from pole's key, then the to pole's key.
        input.Key(static_cast<GameKey>(from));
        input.Key(static_cast<GameKey>(to));
        modalInput.Key(static_cast<GameKey>(from));
        modalInput.Key(static_cast<GameKey>(to));
    }
    // The finish's three questions, in the order they wait.
    const std::vector<std::string> questions = {
        "MsgBox information: You score is good for FIRST place!", "InputBox Hiscore: You name []",
        "MsgBox information: Good, Next Level!"};
    for (std::size_t i = 0; i < questions.size(); ++i) {
        const Question* waiting = input.Waiting();
        ASSERT_NE(waiting, nullptr) << i;
        EXPECT_EQ(testing::FakeDesktop::Describe(*waiting), questions[i]);
        // Each question is put to the desktop once, when it starts to wait.
        EXPECT_EQ(f.desktop.calls.back(), questions[i]) << "asked once, and not again";
        // Nothing else can be done meanwhile.
        EXPECT_FALSE(input.Key(GameKey::Pole1));
        PressRing(1);
        // A press on ring 1's place lifts nothing either.
        EXPECT_FALSE(input.Lifted());
        input.Run(Command::Restart);
        EXPECT_EQ(f.game.Level(), 3);
        Answer answer;
        // The second question asks for the name.
        if (i == 1) {
            answer.name = U"Zo\u00EB";
        }
        input.Answer(answer);
    }
    EXPECT_FALSE(input.Waiting());
    // Both games end alike: the same calls and words, the same state and the same high-score file.
    EXPECT_EQ(f.desktop.calls, modal.desktop.calls);
    EXPECT_EQ(f.desktop.said, modal.desktop.said);
    EXPECT_EQ(testing::Snapshot(f.game), testing::Snapshot(modal.game));
    EXPECT_EQ(testing::ReadBytes(f.HiScoreFile()), testing::ReadBytes(modal.HiScoreFile()));
    EXPECT_EQ(f.game.Level(), 4);
    EXPECT_TRUE(input.Key(GameKey::Pole1)) << "and play goes on";
}

TEST_F(Input, HowToPlayTellsTheRulesAndTheKeys) {
    input.Run(Command::HowToPlay);
    // The desktop receives one message, which starts with the rules and, after a blank line, tells
    // the keys.
    ASSERT_EQ(f.desktop.calls.size(), 1u);
    EXPECT_EQ(f.desktop.calls[0].rfind("MsgBox information: Move the whole tower from pole 1", 0),
              0u);
    EXPECT_NE(f.desktop.calls[0].find("\r\n\r\nWith the keys: press the number of a pole"),
              std::string::npos);
    // It moves nothing.
    EXPECT_EQ(f.game.Moves(), 0);
}

// A saved game named at start (the desktop opened the game with it) loads as Open would load
// it; a foreign one gets Open's message, and the game stays at its level 3.
TEST_F(Input, ASavedGameNamedAtStartLoadsAsOpenLoadsIt) {
    // A record of level 6 with 9 moves made, encoded as a saved game and written to a file.
    const auto saved = testing::RecordOf(6, {{{6, 5}, {1}, {4, 3, 2}, {}}}, 9, 30).Encode();
    testing::WriteBytes(f.dir.path() / "game1.wim", {saved.begin(), saved.end()});
    // A file that is not a saved game of this game.
    testing::WriteBytes(f.dir.path() / "foreign.wim", {'P', 'K', 3, 4});
    input.Open(f.dir.path() / "foreign.wim");
    // Open's message, and nothing else.
    EXPECT_EQ(f.desktop.calls, (Calls{"MsgBox critical: Not A valid savegame"}));
    // The game stays where it was.
    EXPECT_EQ(f.game.Level(), 3);
    input.Open(f.dir.path() / "game1.wim");
    EXPECT_EQ(f.game.Level(), 6);
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{6, 5}, {1}, {4, 3, 2}, {}}}));
    // The status bar shows the record's 9 moves.
    EXPECT_EQ(f.game.stbStatusBar.Panels(1).Text, "Moves 9");
    EXPECT_EQ(f.game.cdbFilePic.FileName, f.dir.path() / "game1.wim")
        << "offered by the next dialog";
}

TEST_F(Input, AnAnswerNobodyWaitsForChangesNothing) {
    // The game as it was.
    const testing::Snapshot before(f.game);
    // A Yes and a name, while no question waits.
    input.Answer({MsgResult::Yes, U"Nobody", std::nullopt});
    EXPECT_EQ(testing::Snapshot(f.game), before);
    // The answer does not unload the game either.
    EXPECT_FALSE(f.game.Unloaded);
}

TEST_F(Input, TheFocusRegainedFromTheGamesOwnDialogSaysNothing) {
    // A move first, so the board has something to tell.
    DragTo(1, 2);
    f.desktop.answerLater = true;
    // About opens and waits for its answer.
    input.Run(Command::About);
    f.desktop.said.clear();
    // Regaining the focus while the game's own dialog is still open says nothing.
    input.FocusGained();
    EXPECT_TRUE(f.desktop.said.empty());
    // Answering closes the dialog.
    input.Answer({});
    input.FocusLost();
    // Regaining the focus otherwise tells the level and each pole's rings from the bottom up.
    input.FocusGained();
    EXPECT_EQ(
        f.desktop.said,
        std::vector<std::string>{"Level 3. Pole 1: rings 3, 2. Pole 2: rings 1. Pole 3: no rings"});
}

} // namespace
} // namespace pylons
