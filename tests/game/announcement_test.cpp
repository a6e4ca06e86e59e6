// What a player who cannot see the board hears after each thing that happens on it, and what a
// screen reader reads of the board, its poles and its rings.

#include "game/player/player_input.h"
#include "game/texts/texts.h"
#include "support/case_name.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace pylons {
namespace {

using testing::GameFixture;
using Said = std::vector<std::string>;

// One row of the announcement table: a label for the case, the steps it takes on the fixture or
// the player's input, and every text the game should say because of them, in order.
struct Happening {
    const char* what;
    std::function<void(GameFixture&, PlayerInput&)> act; // on level 3, two moves from the end
    Said said;
};

class Announcements : public ::testing::TestWithParam<Happening> {};

// Each case starts from the same level 3 board, so any case can count on which ring is on top of
// which pole.
TEST_P(Announcements, SayWhatHappenedInItsOrder) {
    GameFixture f;
    PlayerInput input(f.game);
    // Pole 1 holds ring 2 with ring 1 on top, and pole 3 holds ring 3. The 5 counts as moves
    // already made: the finishing case ends three moves later with "finished in 8 moves".
    f.LoadPosition(3, {{{2, 1}, {}, {3}}}, 5, 0);
    // Loading a position is itself announced. Clearing it here leaves only what the case's own
    // steps made the game say.
    f.desktop.said.clear();
    GetParam().act(f, input);
    EXPECT_EQ(f.desktop.said, GetParam().said);
}

INSTANTIATE_TEST_SUITE_P(
    Board, Announcements,
    ::testing::Values(Happening{"a move",
                                [](GameFixture& f, PlayerInput&) { f.Move(1, 2); },
                                {"Ring 1 to pole 2"}},
                      Happening{"a refused drop",
                                [](GameFixture& f, PlayerInput&) {
                                    // Ring 1 goes to pole 2, and its announcement is dropped. The
                                    // second drop from pole 1 then tries to put ring 2 on the
                                    // narrower ring 1, which is refused.
                                    f.Move(1, 2);
                                    f.desktop.said.clear();
                                    f.Move(1, 2);
                                },
                                {"Ring 2 stays on pole 1: ring 1 on pole 2 is narrower"}},
                      Happening{"a drop on its own pole",
                                [](GameFixture& f, PlayerInput&) { f.Move(1, 1); },
                                {"Ring 1 stays on pole 1"}},
                      Happening{"a finished level, then the next level's board",
                                [](GameFixture& f, PlayerInput&) {
                                    // Only the last two moves are heard. The finishing drop of
                                    // ring 1 is not said as a move: it is replaced by the level's
                                    // end and the next level's board, all from the same drop.
                                    f.Move(1, 2);
                                    f.desktop.said.clear();
                                    f.Move(1, 3);
                                    f.Move(2, 3);
                                },
                                {"Ring 2 to pole 3", "Level 3 finished in 8 moves",
                                 "Level 4. Pole 1: rings 4, 3, 2, 1. Poles 2 and 3: no rings"}},
                      Happening{"a hint",
                                [](GameFixture& f, PlayerInput&) { f.game.mnuHint_Click(); },
                                {"Hint: ring 1 to pole 2, 3 moves to go"}},
                      Happening{"an undo",
                                [](GameFixture& f, PlayerInput&) {
                                    // The undo is said as a move of its own, ring 1 going back to
                                    // the pole it came from.
                                    f.Move(1, 2);
                                    f.game.mnuUndo_Click();
                                },
                                {"Ring 1 to pole 2", "Ring 1 to pole 1"}},
                      Happening{"a restart",
                                [](GameFixture& f, PlayerInput&) { f.game.mnuRestart_Click(); },
                                {"Level 3. Pole 1: rings 3, 2, 1. Poles 2 and 3: no rings"}},
                      Happening{"a ring lifted by its key and put down",
                                [](GameFixture& f, PlayerInput& input) {
                                    // The marker between the two keys proves the lift is said at
                                    // the first key and the drop only at the second.
                                    input.Key(GameKey::Pole1);
                                    f.desktop.said.push_back("-");
                                    input.Key(GameKey::Pole2);
                                },
                                {"Ring 1 lifted from pole 1", "-", "Ring 1 to pole 2"}},
                      Happening{"a ring lifted by its key and put back",
                                [](GameFixture&, PlayerInput& input) {
                                    // A pole's key lifts that pole's top ring, here ring 3. Escape
                                    // then puts it back where it was.
                                    input.Key(GameKey::Pole3);
                                    input.Key(GameKey::Escape);
                                },
                                {"Ring 3 lifted from pole 3", "Ring 3 put back on pole 3"}},
                      Happening{"a ring lifted by the mouse: the player sees it",
                                [](GameFixture& f, PlayerInput& input) {
                                    // Pressing on ring 1's centre lifts it without a word, since
                                    // the expected list is empty.
                                    const auto [x, y] = testing::RingCentre(f.game, 1);
                                    input.PointerDown(x, y);
                                },
                                {}},
                      Happening{"a ring held by the mouse and put back by Escape",
                                [](GameFixture& f, PlayerInput& input) {
                                    // A ring lifted by the mouse is silent, but putting it back by
                                    // Escape is said.
                                    const auto [x, y] = testing::RingCentre(f.game, 1);
                                    input.PointerDown(x, y);
                                    input.Key(GameKey::Escape);
                                },
                                {"Ring 1 put back on pole 1"}},
                      Happening{"the window gaining the focus",
                                [](GameFixture& f, PlayerInput& input) {
                                    // The focus reads the whole board as it now stands. No pole is
                                    // empty here, so no "no rings" group is said.
                                    f.Move(1, 2);
                                    input.FocusGained();
                                    input.FocusGained(); // said once: nothing changed since
                                },
                                {"Ring 1 to pole 2", "Level 3. Pole 1: rings 2. Pole 2: rings 1. "
                                                     "Pole 3: rings 3"}}),
    testing::ByWhat());

// Form_Load is called by the test itself, so the start of level 3 is the only thing said before
// the first check.
TEST(LevelStarts, AreHeardWithTheirBoard) {
    GameFixture f(false);
    f.game.Form_Load();
    EXPECT_EQ(f.desktop.said, Said{"Level 3. Pole 1: rings 3, 2, 1. Poles 2 and 3: no rings"});
    f.desktop.said.clear();
    // On a four-pole level the empty poles 2 and 4 are named together, after the poles that hold
    // rings.
    f.LoadPosition(6, {{{6, 5}, {}, {4, 3, 2, 1}, {}}}, 9, 0);
    EXPECT_EQ(
        f.desktop.said,
        Said{"Level 6. Pole 1: rings 6, 5. Pole 3: rings 4, 3, 2, 1. Poles 2 and 4: no rings"})
        << "the loaded board, said once it stands";
    f.desktop.said.clear();
    // Loaded with no further arguments, the level 9 board is still said once.
    f.LoadPosition(9, {{{9, 8, 7, 6, 5, 4, 3, 2}, {1}, {}, {}}});
    EXPECT_EQ(f.desktop.said, Said{"Level 9. Pole 1: rings 9, 8, 7, 6, 5, 4, 3, 2. "
                                   "Pole 2: rings 1. Poles 3 and 4: no rings"});
}

// What a screen reader reads of a board: a row per position.
struct Reading {
    const char* what;
    int level;
    // Always four poles, even on a three-pole level, where the fourth stays empty.
    testing::Layout layout;
    // The expected BoardDescription text, which names every pole of the level one by one and is
    // led by the window's caption.
    std::string board;
    std::vector<std::string> poles; // poles 1 to 4
    std::vector<std::string> rings; // the level's rings, 1 first
};

class ScreenReaders : public ::testing::TestWithParam<Reading> {};

// All four poles are read even on level 3, where pole 4 still reads "no rings". The rings are read
// from 1 up to the level's number.
TEST_P(ScreenReaders, ReadTheBoardAsItStands) {
    GameFixture f;
    const Reading& r = GetParam();
    f.LoadPosition(r.level, r.layout);
    EXPECT_EQ(f.game.BoardDescription(), r.board);
    for (int p = 1; p <= 4; ++p) {
        // Poles are numbered from 1, so pole p is row p - 1.
        EXPECT_EQ(f.game.PoleDescription(p), r.poles[static_cast<std::size_t>(p - 1)]);
    }
    for (int n = 1; n <= r.level; ++n) {
        EXPECT_EQ(f.game.RingDescription(n), r.rings[static_cast<std::size_t>(n - 1)]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ScreenReaders,
    ::testing::Values(
        Reading{
            "level 3 at its start",
            3,
            {{{3, 2, 1}, {}, {}, {}}},
            "Pylons - Level 3. Pole 1: rings 3, 2, 1. Pole 2: no rings. Pole 3: no rings",
            {"Pole 1: rings 3, 2, 1", "Pole 2: no rings", "Pole 3: no rings", "Pole 4: no rings"},
            {"Ring 1 on pole 1, can be moved", "Ring 2 on pole 1", "Ring 3 on pole 1"}},
        Reading{"level 3 in play",
                3,
                {{{3}, {2}, {1}, {}}},
                "Pylons - Level 3. Pole 1: rings 3. Pole 2: rings 2. Pole 3: rings 1",
                {"Pole 1: rings 3", "Pole 2: rings 2", "Pole 3: rings 1", "Pole 4: no rings"},
                {"Ring 1 on pole 3, can be moved", "Ring 2 on pole 2, can be moved",
                 "Ring 3 on pole 1, can be moved"}},
        Reading{"level 6 with pole 4",
                6,
                {{{6, 5}, {2}, {4, 3}, {1}}},
                "Pylons - Level 6. Pole 1: rings 6, 5. Pole 2: rings 2. Pole 3: rings 4, 3. "
                "Pole 4: rings 1",
                {"Pole 1: rings 6, 5", "Pole 2: rings 2", "Pole 3: rings 4, 3", "Pole 4: rings 1"},
                {"Ring 1 on pole 4, can be moved", "Ring 2 on pole 2, can be moved",
                 "Ring 3 on pole 3, can be moved", "Ring 4 on pole 3",
                 "Ring 5 on pole 1, can be moved", "Ring 6 on pole 1"}}),
    testing::ByWhat());

// BoardAloud names the poles that hold rings first, in pole order, then all empty poles in one
// group. One empty pole is "Pole 2", two are "Poles 2 and 3", three are "Poles 2, 3 and 4", and
// with none empty nothing is added.
TEST(Texts, BoardsAloudGroupTheEmptyPoles) {
    EXPECT_EQ(texts::BoardAloud(Position::Of(4, {{{4, 3, 2, 1}, {}, {}, {}}})),
              "Level 4. Pole 1: rings 4, 3, 2, 1. Poles 2 and 3: no rings");
    EXPECT_EQ(texts::BoardAloud(Position::Of(6, {{{6, 5, 4, 3, 2, 1}, {}, {}, {}}})),
              "Level 6. Pole 1: rings 6, 5, 4, 3, 2, 1. Poles 2, 3 and 4: no rings");
    EXPECT_EQ(texts::BoardAloud(Position::Of(3, {{{3, 2}, {}, {1}, {}}})),
              "Level 3. Pole 1: rings 3, 2. Pole 3: rings 1. Pole 2: no rings");
    EXPECT_EQ(texts::BoardAloud(Position::Of(3, {{{3}, {2}, {1}, {}}})),
              "Level 3. Pole 1: rings 3. Pole 2: rings 2. Pole 3: rings 1");
}

// What one event made the game say reaches the screen reader as one text, in its order: a drop
// that ends a level, for one.
TEST(Texts, WhatOneEventSaysIsSaidTogether) {
    // The fixture's level 3 starts with rings 3, 2, 1 on pole 1. These six moves leave ring 1
    // alone on pole 1 and rings 3 and 2 on pole 3.
    GameFixture f;
    f.Move(1, 3);
    f.Move(1, 2);
    f.Move(3, 2);
    f.Move(1, 3);
    f.Move(2, 1);
    f.Move(2, 3);
    f.desktop.said.clear();
    // The seventh move ends the level. The game says the end and then the level 4 board, two texts
    // from one drop.
    f.Move(1, 3);
    std::string toSay;
    for (const std::string& words : f.desktop.said) {
        // AddSaid joins the texts with ". ": "Level 3 finished in 7 moves" and "Level 4. ..."
        // become one sentence run.
        texts::AddSaid(toSay, words);
    }
    EXPECT_EQ(toSay, "Level 3 finished in 7 moves. Level 4. Pole 1: rings 4, 3, 2, 1. Poles 2 "
                     "and 3: no rings");
}

} // namespace
} // namespace pylons
