// The frame a frontend paints after each call, and the rings that glide in it: where a ring is
// drawn at each moment of a glide, what an input does to a glide, what a player who asked for
// less motion sees, when the game asks to be woken, and what a frame holds of a hint, a held
// ring and the narrow window of three poles.

#include "game/form/layout.h"
#include "game/player/player_input.h"
#include "support/case_name.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

namespace pylons {

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "{" << box.left << ", " << box.top << ", " << box.width << ", " << box.height
               << "}";
}

namespace {

using testing::GameFixture;
using testing::Layout;
using testing::LayoutOf;

constexpr int kGlide = PlayerInput::kGlideMs;

struct Glides : ::testing::Test {
    GameFixture f;
    PlayerInput input{f.game};

    Box RingBox(int ring) {
        return input.TakeFrame().rings[static_cast<std::size_t>(ring - 1)].box;
    }
    void Later(std::int64_t ms) { f.desktop.now += ms; }
};

// Ring 1 of level 3's starting tower (225 by 375, at 477.5 across and 3000 down) on its way to
// the foot of pole 3 (3117.5, 3720) and back: up until its foot clears the poles' tops (down to
// 105), across, and down, 9,150 units in all at an even speed.
constexpr Box kOnTower{477.5, 3000, 225, 375};
constexpr Box kOnPole3{3117.5, 3720, 225, 375};
constexpr std::array<Box, 5> kThere = {kOnTower,
                                       {477.5, 712.5, 225, 375},
                                       {2157.5, 105, 225, 375},
                                       {3117.5, 1432.5, 225, 375},
                                       kOnPole3};
constexpr std::array<Box, 5> kBack = {kOnPole3,
                                      {3117.5, 1432.5, 225, 375},
                                      {2157.5, 105, 225, 375},
                                      {477.5, 712.5, 225, 375},
                                      kOnTower};

struct GlideCase {
    const char* what;
    std::function<void(Glides&)> before; // what leads up to the move, untimed
    std::function<void(Glides&)> move;
    std::array<Box, 5> boxes; // ring 1 at 0, a quarter, a half, three quarters and the end
};

void PrintTo(const GlideCase& row, std::ostream* out) {
    *out << row.what;
}

class GlidingMoves : public Glides, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(GlidingMoves, GoUpAcrossAndDownInTheirTime) {
    GetParam().before(*this);
    const double moves = f.game.Moves() + 1;
    GetParam().move(*this);
    EXPECT_EQ(f.game.Moves(), moves) << "the move counts at once";
    for (std::size_t quarter = 0; quarter < 5; ++quarter) {
        const Frame frame = input.TakeFrame();
        EXPECT_EQ(frame.rings[0].box, GetParam().boxes[quarter]) << quarter << " quarters";
        EXPECT_EQ(frame.Gliding(), quarter < 4) << quarter << " quarters";
        Later(kGlide / 4);
    }
    EXPECT_EQ(RingBox(2), (Box{402.5, 3360, 375, 375})) << "the ring beneath stays";
}

INSTANTIATE_TEST_SUITE_P(
    LevelThree, GlidingMoves,
    ::testing::Values(GlideCase{"pole keys", [](Glides&) {},
                                [](Glides& test) {
                                    test.input.Key(GameKey::Pole1);
                                    test.input.Key(GameKey::Pole3);
                                },
                                kThere},
                      GlideCase{"two taps",
                                [](Glides& test) {
                                    test.input.PointerDown(667.5, 300, Pointer::Finger);
                                    test.input.PointerUp(667.5, 300);
                                },
                                [](Glides& test) {
                                    test.input.PointerDown(3337.5, 300, Pointer::Finger);
                                    test.input.PointerUp(3337.5, 300);
                                },
                                kThere},
                      GlideCase{"undo",
                                [](Glides& test) {
                                    test.f.Move(1, 3);
                                    test.Later(kGlide);
                                },
                                [](Glides& test) { test.input.Run(Command::Undo); }, kBack},
                      GlideCase{"a step of solve", [](Glides&) {},
                                [](Glides& test) { test.input.Run(Command::Solve); }, kThere}),
    testing::ByWhat());

TEST_F(Glides, ADragLandsAtOnce) {
    const auto [x, y] = testing::RingCentre(f.game, 1);
    input.PointerDown(x, y);
    input.PointerMove(3337.5, 300, true);
    input.PointerUp(3337.5, 300);
    const Frame frame = input.TakeFrame();
    EXPECT_EQ(frame.rings[0].box, kOnPole3);
    EXPECT_FALSE(frame.Gliding());
}

TEST_F(Glides, RestartTakesEveryRingThatMovedHome) {
    f.Moves({{1, 3}, {1, 2}});
    input.Run(Command::Restart);
    Later(kGlide / 2);
    const Frame frame = input.TakeFrame();
    EXPECT_TRUE(frame.Gliding());
    EXPECT_EQ(frame.rings[0].box.top, 105) << "ring 1 crosses over the poles";
    EXPECT_EQ(frame.rings[2].box, (Box{342.5, 3720, 495, 375})) << "ring 3 never left";
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{3, 2, 1}, {}, {}, {}}})) << "the tower stands at once";
    Later(kGlide / 2);
    EXPECT_EQ(RingBox(1), kOnTower);
    EXPECT_EQ(RingBox(2), (Box{402.5, 3360, 375, 375}));
}

// Any input while ring 1 is half way from pole 1 to pole 3: the ring lands where it goes, then
// the input does what it does.
struct InputCase {
    const char* what;
    std::function<void(PlayerInput&)> input;
    Box ring1;  // where ring 1 is drawn right after the input
    int lifted; // the ring in hand after it, 0 for none
    double moves;
};

void PrintTo(const InputCase& row, std::ostream* out) {
    *out << row.what;
}

class InputsInAGlide : public Glides, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputsInAGlide, LandTheRingThenApply) {
    input.Key(GameKey::Pole1);
    input.Key(GameKey::Pole3);
    Later(kGlide / 2);
    ASSERT_TRUE(input.TakeFrame().Gliding());
    GetParam().input(input);
    const Frame frame = input.TakeFrame();
    EXPECT_EQ(frame.rings[0].box, GetParam().ring1);
    EXPECT_EQ(frame.outline ? frame.outline->ring : 0, GetParam().lifted);
    EXPECT_EQ(f.game.Moves(), GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(
    HalfWay, InputsInAGlide,
    ::testing::Values(
        InputCase{"a press on ring 2", [](PlayerInput& in) { in.PointerDown(607.5, 3547.5); },
                  kOnPole3, 2, 1},
        InputCase{"pole 1's key", [](PlayerInput& in) { in.Key(GameKey::Pole1); }, kOnPole3, 2, 1},
        InputCase{"undo, which glides back from where the ring landed",
                  [](PlayerInput& in) { in.Run(Command::Undo); }, kOnPole3, 0, 2},
        InputCase{"a menu opened", [](PlayerInput& in) { in.MenuOpened(); }, kOnPole3, 0, 1}),
    testing::ByWhat());

TEST_F(Glides, LessMotionLandsEveryRingAtOnce) {
    input.SetLessMotion(true);
    input.Key(GameKey::Pole1);
    input.Key(GameKey::Pole3);
    Frame frame = input.TakeFrame();
    EXPECT_EQ(frame.rings[0].box, kOnPole3);
    EXPECT_FALSE(frame.Gliding());
    input.Run(Command::Undo);
    Later(kGlide / 2);
    frame = input.TakeFrame();
    EXPECT_EQ(frame.rings[0].box, kOnTower);
    EXPECT_FALSE(frame.Gliding());

    // Asked for while a ring glides, it lands it.
    input.SetLessMotion(false);
    input.Run(Command::Redo);
    Later(kGlide / 2);
    ASSERT_TRUE(input.TakeFrame().Gliding());
    input.SetLessMotion(true);
    EXPECT_EQ(RingBox(1), kOnPole3);
}

TEST_F(Glides, TheGameWakesForFramesOnlyWhileARingGlides) {
    Frame frame = input.TakeFrame();
    EXPECT_FALSE(frame.Gliding());
    EXPECT_FALSE(frame.wakeMs) << "an idle game never wakes";
    input.Key(GameKey::Pole1);
    input.Key(GameKey::Pole3);
    frame = input.TakeFrame();
    EXPECT_EQ(frame.wakeMs, Frame::kNextFrame) << "the screen's next frame, before the clock's";
    Later(kGlide - 1);
    EXPECT_TRUE(input.TakeFrame().Gliding());
    Later(1);
    frame = input.TakeFrame();
    EXPECT_FALSE(frame.Gliding());
    EXPECT_EQ(frame.wakeMs, 1000 - kGlide);
}

TEST_F(Glides, SolveKeepsItsHalfSecondAndItsRingsGlideBetween) {
    input.Run(Command::Solve);
    EXPECT_EQ(f.game.Moves(), 1);
    Later(kGlide);
    input.Wake();
    EXPECT_FALSE(input.TakeFrame().Gliding());
    EXPECT_EQ(f.game.Moves(), 1) << "no step before its half second";
    Later(PlayerInput::kSolveStepMs - kGlide);
    input.Wake();
    EXPECT_EQ(f.game.Moves(), 2);
    EXPECT_TRUE(input.TakeFrame().Gliding());
}

// What a frame holds.
TEST_F(Glides, AHintedPositionShowsItsRingItsPoleAndItsWords) {
    input.Run(Command::Hint);
    const Frame frame = input.TakeFrame();
    ASSERT_TRUE(frame.hint);
    EXPECT_EQ(frame.hint->words, "Hint: ring 1 to pole 3, 7 moves to go");
    EXPECT_EQ(frame.hint->box, (Box{60, 600, 4005 - 120, 300}));
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(frame.rings[static_cast<std::size_t>(n - 1)].hinted, n == 1) << "ring " << n;
    }
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(frame.poles[static_cast<std::size_t>(p - 1)].hinted, p == 3) << "pole " << p;
    }
}

TEST_F(Glides, AHeldRingShowsItsOutlineAboveItsPole) {
    input.Key(GameKey::Pole1);
    const Frame frame = input.TakeFrame();
    ASSERT_TRUE(frame.outline);
    EXPECT_EQ(frame.outline->ring, 1);
    EXPECT_EQ(frame.outline->box, (Box{477.5, PaalBase::SlotTop(4), 225, 375}));
    EXPECT_TRUE(frame.outline->held);
    EXPECT_EQ(frame.outline->name, "Ring 1 lifted");
    EXPECT_EQ(frame.rings[0].box, kOnTower) << "the ring itself stays until it is put down";
}

TEST_F(Glides, TheNarrowWindowOfThreePolesFitsItsStatusBar) {
    const Frame frame = input.TakeFrame();
    EXPECT_EQ(frame.width, 4005);
    EXPECT_EQ(frame.height, layout::kClientHeight);
    EXPECT_EQ(frame.caption, "Pylons - Level 3");
    EXPECT_EQ(frame.statusBar, (Box{0, 4200, 4005, 375}));
    const std::array<Box, 3> panels = {Box{0, 4200, 1200, 375}, Box{1200, 4200, 2055, 375},
                                       Box{3255, 4200, 750, 375}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(frame.panels[i].box, panels[i]) << "panel " << i + 1;
    }
    EXPECT_EQ(frame.panels[0].text, "Moves 0");
    EXPECT_TRUE(frame.poles[2].visible && frame.options[2].visible);
    EXPECT_FALSE(frame.poles[3].visible || frame.options[3].visible);
    EXPECT_FALSE(frame.rings[3].visible);
    EXPECT_EQ(frame.rings[3].name, "") << "a ring the level has not is not read out";
    EXPECT_TRUE(frame.options[0].selected);
    EXPECT_EQ(frame.options[1].name, "Pole 2");
    EXPECT_TRUE(frame.enabled[static_cast<std::size_t>(Command::Hint)]);
    EXPECT_FALSE(frame.enabled[static_cast<std::size_t>(Command::Undo)]);
}

TEST_F(Glides, AWindowCountedFromItsOutsideHasItsFrameTakenOff) {
    input.SetFrameWidth(225);
    const Frame frame = input.TakeFrame();
    EXPECT_EQ(frame.width, 3780);
    EXPECT_EQ(frame.window.width, 4005);
    EXPECT_EQ(frame.statusBar.width, 3780);
    EXPECT_EQ(frame.panels[1].box.width, 3780 - 1200 - 750);
}

// The code page a frontend names for the files (Windows' own) is the one HiScore.Dat is
// written in, through the game PlayerInput runs for it.
TEST(PlayedGame, WritesNamesInTheCodePageTheFrontendNames) {
    testing::TempDir dir;
    testing::FakeDesktop desktop;
    desktop.codePage = CodePage::Cyrillic;
    desktop.names = {"\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0"}; // Жанна
    PlayerInput input(desktop, dir.path() / "HiScore.Dat");
    input.Start({1024 * 15, 768 * 15}, 4575);
    for (const auto& [from, to] : testing::Solve(3, 3)) {
        input.Key(static_cast<GameKey>(from));
        input.Key(static_cast<GameKey>(to));
    }
    const std::vector<std::uint8_t> file = testing::ReadBytes(dir.path() / "HiScore.Dat");
    ASSERT_EQ(file.size(), HiScoreTable::kFileBytes);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 6), "\xC6\xE0\xED\xED\xE0 ");
}

// Before its window shows, nobody can hear the game: what it says waits, and comes all at once,
// in order, with the first frame of a window that shows.
TEST(PlayedGame, SaysNothingUntilItsWindowShows) {
    testing::TempDir dir;
    testing::FakeDesktop desktop;
    PlayerInput input(desktop, dir.path() / "HiScore.Dat");
    input.Start({1024 * 15, 768 * 15}, 4575);
    EXPECT_EQ(input.TakeFrame(false).said, "");
    input.Key(GameKey::Pole1);
    EXPECT_EQ(input.TakeFrame(false).said, "");
    EXPECT_EQ(input.TakeFrame().said,
              "Level 3. Pole 1: rings 3, 2, 1. Poles 2 and 3: no rings. Ring 1 lifted from pole 1");
    EXPECT_EQ(input.TakeFrame().said, "") << "said once";
}

// The game as a frontend plays it, through PlayerInput alone: what it says and beeps, and the
// window's placing at a level's start, come with the frames, once each.
TEST(PlayedGame, SaysAndBeepsInItsFramesOnce) {
    testing::TempDir dir;
    testing::FakeDesktop desktop;
    PlayerInput input(desktop, dir.path() / "HiScore.Dat");
    input.Start({1024 * 15, 768 * 15}, 4575);
    Frame frame = input.TakeFrame();
    EXPECT_EQ(frame.said, "Level 3. Pole 1: rings 3, 2, 1. Poles 2 and 3: no rings");
    EXPECT_TRUE(frame.window.placed) << "placed as the game starts";
    frame = input.TakeFrame();
    EXPECT_EQ(frame.said, "") << "said once";
    EXPECT_FALSE(frame.window.placed) << "placed once";
    desktop.names = {"Ann"};
    for (const auto& [from, to] : testing::Solve(3, 3)) {
        input.Key(static_cast<GameKey>(from));
        input.Key(static_cast<GameKey>(to));
    }
    frame = input.TakeFrame();
    EXPECT_EQ(frame.beeps, 1) << "the level's end";
    EXPECT_EQ(frame.caption, "Pylons - Level 4");
    EXPECT_TRUE(frame.window.placed) << "placed again at level 4";
    frame = input.TakeFrame();
    EXPECT_EQ(frame.beeps, 0);
    EXPECT_FALSE(frame.window.placed);
}

// The game as a frontend plays it, through PlayerInput and its frames alone, with a desktop that
// answers every question at once, as Qt's and Windows' modal dialogs do.
struct Played : ::testing::Test {
    testing::TempDir dir;
    testing::FakeDesktop desktop;
    PlayerInput input{desktop, dir.path() / "HiScore.Dat"};

    Played() { input.Start({1024 * 15, 768 * 15}, 4575); }
    void Later(std::int64_t ms) { desktop.now += ms; }
    // A saved game of that position, opened as the desktop opens one.
    void Open(int level, const Layout& layout) {
        const auto file = dir.path() / "position.WIM";
        const auto bytes = testing::RecordOf(level, layout, 0, 0).Encode();
        testing::WriteBytes(file, {bytes.begin(), bytes.end()});
        input.Open(file);
        Later(kGlide);
        input.TakeFrame();
    }
    void Keys(int from, int to) {
        input.Key(static_cast<GameKey>(from));
        input.Key(static_cast<GameKey>(to));
    }
    void Tap(double x, double y) {
        input.PointerDown(x, y, Pointer::Finger);
        input.PointerUp(x, y);
    }
};

// A page keeps HiScore.Dat in memory until it stores it in the browser: the frame after every
// write of the file says so, once, however close together the writes come.
TEST_F(Played, EveryWriteOfTheScoresIsToldOnce) {
    testing::TempDir other;
    testing::FakeDesktop fresh;
    PlayerInput started(fresh, other.path() / "HiScore.Dat");
    started.Start({1024 * 15, 768 * 15}, 4575);
    EXPECT_TRUE(started.TakeFrame().scoresWritten) << "made at the first start";
    EXPECT_FALSE(started.TakeFrame().scoresWritten);

    desktop.names = {"Ann", "Bob"};
    for (const char* name : {"Ann", "Bob"}) {
        Open(3, {{{}, {1}, {3, 2}}});
        EXPECT_FALSE(input.TakeFrame().scoresWritten) << "a game opened writes no score";
        Keys(2, 3);
        EXPECT_TRUE(input.TakeFrame().scoresWritten) << name << "'s result";
        EXPECT_FALSE(input.TakeFrame().scoresWritten) << name << "'s result, told again";
    }
}

// Where ring n stands in the k-th slot of a pole, as the level's tower or a move puts it.
Box Slot(int ring, int pole, int k) {
    const double width = 225 + (ring > 1 ? 150 + 120 * (ring - 2) : 0);
    return {590 + 1320.0 * (pole - 1) - width / 2, 3720 - 360.0 * (k - 1), width, 375};
}

// A player who cannot see the board hears every pole of a four-pole level, the fourth too.
TEST_F(Played, EveryPoleOfAFourPoleLevelHasItsWords) {
    Open(6, {{{6, 5, 4}, {3}, {2}, {1}}});
    const Frame frame = input.TakeFrame();
    const std::array<const char*, 4> names = {"Pole 1: rings 6, 5, 4", "Pole 2: rings 3",
                                              "Pole 3: rings 2", "Pole 4: rings 1"};
    for (std::size_t p = 0; p < 4; ++p) {
        EXPECT_TRUE(frame.poles[p].visible) << "pole " << p + 1;
        EXPECT_EQ(frame.poles[p].name, names[p]) << "pole " << p + 1;
    }
    EXPECT_EQ(frame.board, "Pylons - Level 6. Pole 1: rings 6, 5, 4. Pole 2: rings 3. "
                           "Pole 3: rings 2. Pole 4: rings 1");
}

// A ring that Restart takes back to a higher or lower place on the pole it stands on goes
// straight there, never up over the poles and down again.
TEST_F(Played, ARingThatStaysOnItsPoleGlidesStraightToItsSlot) {
    Open(3, {{{2}, {3}, {1}}});
    ASSERT_EQ(input.TakeFrame().rings[1].box, Slot(2, 1, 1));
    input.Run(Command::Restart);
    for (int quarter = 0; quarter <= 4; ++quarter) {
        const Box ring2 = input.TakeFrame().rings[1].box;
        EXPECT_EQ(ring2.left, Slot(2, 1, 2).left) << quarter << " quarters";
        EXPECT_GE(ring2.top, Slot(2, 1, 2).top) << quarter << " quarters: above its new slot";
        EXPECT_LE(ring2.top, Slot(2, 1, 1).top) << quarter << " quarters: below its old slot";
        Later(kGlide / 4);
    }
    EXPECT_EQ(input.TakeFrame().rings[1].box, Slot(2, 1, 2));
}

// The move that ends a level glides no ring of the next level: once its questions are answered,
// the next level's tower stands on pole 1 from its first frame, however the move was made.
struct FinishingMove {
    const char* what;
    std::function<void(Played&)> last; // the last move of level 3, from pole 2 to pole 3
};

void PrintTo(const FinishingMove& row, std::ostream* out) {
    *out << row.what;
}

class LevelEnds : public Played, public ::testing::WithParamInterface<FinishingMove> {};

TEST_P(LevelEnds, WithTheNextLevelsTowerStandingAtOnce) {
    desktop.names = {"Ann"};
    Open(3, {{{}, {1}, {3, 2}}});
    GetParam().last(*this);
    const Frame frame = input.TakeFrame();
    ASSERT_EQ(frame.caption, "Pylons - Level 4");
    EXPECT_FALSE(frame.Gliding());
    for (int ring = 1; ring <= 4; ++ring) {
        EXPECT_EQ(frame.rings[static_cast<std::size_t>(ring - 1)].box, Slot(ring, 1, 5 - ring))
            << "ring " << ring;
    }
}

INSTANTIATE_TEST_SUITE_P(LevelThree, LevelEnds,
                         ::testing::Values(FinishingMove{"the pole keys",
                                                         [](Played& test) {
                                                             test.Keys(2, 3);
                                                         }},
                                           FinishingMove{"two taps",
                                                         [](Played& test) {
                                                             test.Tap(2002.5, 300);
                                                             test.Tap(3337.5, 300);
                                                         }},
                                           FinishingMove{"a step of solve",
                                                         [](Played& test) {
                                                             test.input.Run(Command::Solve);
                                                         }}),
                         testing::ByWhat());

// A finger carries its ring as a mouse does: the ring it lets go of over another pole's column
// is there in the very next frame, with no glide from where it was.
TEST_F(Played, AFingersDragLandsAtOnce) {
    input.PointerDown(667.5, 300, Pointer::Finger);
    input.PointerMove(2000, 2000, true);
    input.PointerMove(3337.5, 300, true);
    input.PointerUp(3337.5, 300);
    const Frame frame = input.TakeFrame();
    EXPECT_EQ(frame.rings[0].box, kOnPole3);
    EXPECT_FALSE(frame.Gliding());
    EXPECT_EQ(frame.panels[0].text, "Moves = 1");
}

// A finger covers what it drags over: carried over the rings of another pole, it aims at that
// pole (its button is selected) and the level's clock starts there, as over the bare board.
TEST_F(Played, AFingerOverAnotherPolesRingsAimsAtThatPole) {
    Open(3, {{{3, 2}, {}, {1}}});
    ASSERT_TRUE(input.TakeFrame().options[0].selected);
    input.PointerDown(667.5, 3000, Pointer::Finger);
    input.PointerMove(3230, 3720 + 187, true); // on ring 1, on pole 3
    Frame frame = input.TakeFrame();
    EXPECT_TRUE(frame.options[2].selected);
    EXPECT_FALSE(frame.options[0].selected);
    ASSERT_TRUE(frame.wakeMs) << "the clock runs";
    Later(1000);
    input.Wake();
    EXPECT_EQ(input.TakeFrame().panels[2].text, "0:00:02");
}

// The last level's finishing move, however it is made, then No to the question: the ring goes
// its way once, from where it stood to the goal tower, and never back to glide again; what is
// drawn while the questions wait shows it on that way too.
struct LastMove {
    const char* what;
    std::function<void(Played&)> before; // untimed, leading up to the finishing move
    std::function<void(Played&)> finish;
};

void PrintTo(const LastMove& row, std::ostream* out) {
    *out << row.what;
}

class LastLevelEnds : public Played, public ::testing::WithParamInterface<LastMove> {};

TEST_P(LastLevelEnds, WithTheRingGoingItsWayOnce) {
    desktop.names = {"Ann", "Bob"};
    Open(9, {{{}, {}, {1}, {9, 8, 7, 6, 5, 4, 3, 2}}});
    GetParam().before(*this);
    const Box start = input.TakeFrame().rings[0].box;
    std::vector<Box> seen;
    desktop.observer = [&](const std::string& call) {
        if (call.rfind("MsgBox", 0) == 0 || call.rfind("InputBox", 0) == 0) {
            seen.push_back(input.TakeFrame().rings[0].box);
        }
    };
    desktop.calls.clear();
    GetParam().finish(*this);
    desktop.observer = nullptr;
    ASSERT_NE(std::find(desktop.calls.begin(), desktop.calls.end(),
                        "MsgBox yes/no: Very good you have made it!\r\nQuit?"),
              desktop.calls.end());
    for (int quarter = 0; quarter <= 4; ++quarter) {
        seen.push_back(input.TakeFrame().rings[0].box);
        Later(kGlide / 4);
    }
    const Box home = Slot(1, 4, 9);
    EXPECT_EQ(seen.back(), home);
    bool away = false;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_FALSE(away && seen[i] == start)
            << "frame " << i << " shows ring 1 back where it was";
        away = away || seen[i] != start;
        EXPECT_TRUE(i == 0 || seen[i - 1] != home || seen[i] == home)
            << "frame " << i << " takes ring 1 off the tower again";
    }
}

INSTANTIATE_TEST_SUITE_P(LevelNine, LastLevelEnds,
                         ::testing::Values(LastMove{"the pole keys", [](Played&) {},
                                                    [](Played& test) {
                                                        test.Keys(3, 4);
                                                    }},
                                           LastMove{"two taps", [](Played&) {},
                                                    [](Played& test) {
                                                        test.Tap(3337.5, 300);
                                                        test.Tap(4672.5, 300);
                                                    }},
                                           LastMove{"a step of solve", [](Played&) {},
                                                    [](Played& test) {
                                                        test.input.Run(Command::Solve);
                                                    }},
                                           LastMove{"undo",
                                                    [](Played& test) {
                                                        test.Keys(3, 4);
                                                        test.Keys(4, 3);
                                                        test.Later(kGlide);
                                                    },
                                                    [](Played& test) {
                                                        test.input.Run(Command::Undo);
                                                    }},
                                           LastMove{"redo",
                                                    [](Played& test) {
                                                        test.Keys(3, 4);
                                                        test.input.Run(Command::Undo);
                                                        test.Later(kGlide);
                                                    },
                                                    [](Played& test) {
                                                        test.input.Run(Command::Redo);
                                                    }}),
                         testing::ByWhat());

// The top ring of the last level's whole tower, lifted and put back onto it: the level is
// finished again and said so, and nothing says the ring stayed where it was.
TEST_F(Played, TheLastTowersTopRingPutBackFinishesItAgain) {
    desktop.names = {"Ann"};
    Open(9, {{{}, {}, {}, {9, 8, 7, 6, 5, 4, 3, 2, 1}}});
    Keys(4, 4);
    const Frame frame = input.TakeFrame();
    EXPECT_NE(frame.said.find("Level 9 finished in 1 move"), std::string::npos) << frame.said;
    EXPECT_EQ(frame.said.find("stays"), std::string::npos) << frame.said;
    EXPECT_EQ(frame.panels[0].text, "Moves = 1");
}

// A ring put down on its own pole counts a move however it is put there, as a release over
// that pole does.
struct OwnPole {
    const char* what;
    std::function<void(Played&)> putBack;
};

void PrintTo(const OwnPole& row, std::ostream* out) {
    *out << row.what;
}

class PutOnItsOwnPole : public Played, public ::testing::WithParamInterface<OwnPole> {};

TEST_P(PutOnItsOwnPole, CountsAMove) {
    GetParam().putBack(*this);
    Later(kGlide);
    const Frame frame = input.TakeFrame();
    EXPECT_EQ(frame.panels[0].text, "Moves = 1");
    EXPECT_EQ(frame.rings[0].box, kOnTower);
    EXPECT_FALSE(frame.outline) << "nothing is left in hand";
}

INSTANTIATE_TEST_SUITE_P(LevelThree, PutOnItsOwnPole,
                         ::testing::Values(OwnPole{"by the mouse",
                                                   [](Played& test) {
                                                       test.input.PointerDown(590, 3000 + 187);
                                                       test.input.PointerMove(667.5, 300, true);
                                                       test.input.PointerUp(667.5, 300);
                                                   }},
                                           OwnPole{"by its keys",
                                                   [](Played& test) {
                                                       test.Keys(1, 1);
                                                   }},
                                           OwnPole{"by two taps",
                                                   [](Played& test) {
                                                       test.Tap(667.5, 300);
                                                       test.Tap(667.5, 300);
                                                   }},
                                           OwnPole{"by a finger carried over pole 2 and back",
                                                   [](Played& test) {
                                                       test.input.PointerDown(667.5, 300,
                                                                              Pointer::Finger);
                                                       test.input.PointerMove(2002.5, 300, true);
                                                       test.input.PointerMove(667.5, 300, true);
                                                       test.input.PointerUp(667.5, 300);
                                                   }}),
                         testing::ByWhat());

// What a frame says changed since the one before, part by part, listed as "rings[0].box" and so
// on, so that a row reads what a frontend would touch.
std::string ChangedParts(const Frame::Changes& changed) {
    std::string parts;
    const auto add = [&parts](const std::string& part) {
        parts += (parts.empty() ? "" : " ") + part;
    };
    const auto change = [&add](const std::string& part, const Frame::Change& c) {
        if (c == Frame::Change{true, true, true, true}) {
            add(part);
            return;
        }
        for (const auto& [on, what] : {std::pair{c.box, ".box"}, std::pair{c.look, ".look"},
                                       std::pair{c.name, ".name"}, std::pair{c.shown, ".shown"}}) {
            if (on) {
                add(part + what);
            }
        }
    };
    const auto list = [&change](const std::string& part, const auto& changes) {
        for (std::size_t i = 0; i < changes.size(); ++i) {
            change(part + "[" + std::to_string(i) + "]", changes[i]);
        }
    };
    for (const auto& [on, what] :
         {std::pair{changed.caption, "caption"}, std::pair{changed.size, "size"},
          std::pair{changed.board, "board"}, std::pair{changed.statusBar, "statusBar"},
          std::pair{changed.enabled, "enabled"}, std::pair{changed.question, "question"}}) {
        if (on) {
            add(what);
        }
    }
    list("rings", changed.rings);
    list("poles", changed.poles);
    list("options", changed.options);
    list("panels", changed.panels);
    change("hint", changed.hint);
    change("outline", changed.outline);
    return parts;
}

// What a frontend is handed to touch after each input, from a frame it painted of level 3's
// start, where nothing has happened since.
struct ChangeCase {
    const char* what;
    std::function<void(Played&)> act;
    std::string changed;
};

void PrintTo(const ChangeCase& row, std::ostream* out) {
    *out << row.what;
}

class FrameChanges : public Played, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(FrameChanges, AreWhatTheInputChangedAndNothingMore) {
    input.TakeFrame();
    GetParam().act(*this);
    const Frame frame = input.TakeFrame();
    EXPECT_EQ(ChangedParts(frame.changed), GetParam().changed) << frame.board;
}

INSTANTIATE_TEST_SUITE_P(
    LevelThree, FrameChanges,
    ::testing::Values(ChangeCase{"nothing", [](Played&) {}, ""},
                      ChangeCase{"a press outside the rings",
                                 [](Played& play) { play.input.PointerDown(3337.5, 300); }, ""},
                      ChangeCase{"a ring held by its pole's key",
                                 [](Played& play) { play.input.Key(GameKey::Pole1); }, "outline"},
                      ChangeCase{"a glide's later frame",
                                 [](Played& play) {
                                     play.Keys(1, 3);
                                     play.input.TakeFrame();
                                     play.Later(kGlide / 4);
                                 },
                                 "rings[0].box"},
                      ChangeCase{"a glide's last frame",
                                 [](Played& play) {
                                     play.Keys(1, 3);
                                     play.input.TakeFrame();
                                     play.Later(kGlide);
                                 },
                                 "board rings[0].box"},
                      ChangeCase{"a mouse's drag over pole 3",
                                 [](Played& play) {
                                     play.input.PointerDown(590, 3187.5);
                                     play.input.PointerMove(3337.5, 300, true);
                                 },
                                 "options[0].look options[2].look outline"},
                      ChangeCase{"a tick of the clock",
                                 [](Played& play) {
                                     play.Keys(1, 3);
                                     play.Later(1000);
                                     play.input.TakeFrame();
                                     play.Later(1000);
                                     play.input.Wake();
                                 },
                                 "panels[2].name"},
                      ChangeCase{"a hint", [](Played& play) { play.input.Run(Command::Hint); },
                                 "rings[0].look poles[2].look hint"},
                      ChangeCase{"the About window, which a page answers later",
                                 [](Played& play) {
                                     play.desktop.answerLater = true;
                                     play.input.Run(Command::About);
                                 },
                                 "enabled question"},
                      ChangeCase{"the About window closed",
                                 [](Played& play) {
                                     play.desktop.answerLater = true;
                                     play.input.Run(Command::About);
                                     play.input.TakeFrame();
                                     play.input.Answer({});
                                 },
                                 "enabled question"}),
    testing::ByWhat());

} // namespace
} // namespace pylons
