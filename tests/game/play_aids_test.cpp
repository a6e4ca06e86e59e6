// Undo, redo, restart, hint and solve: every ring they move goes the way of a drag, and a level
// the solver helped with leaves the high scores alone.

#include "support/case_name.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace pylons {
namespace {

using testing::GameFixture;
using testing::Layout;
using testing::LayoutOf;
using testing::ReadBytes;
using testing::Snapshot;
using Calls = std::vector<std::string>;

// Each test gets a fresh game of its own on level 3, with rings 3, 2 and 1 on pole 1, as the
// layouts the tests go back to show; f.Move and f.Moves play moves by pole numbers, from and to.
class PlayAids : public ::testing::Test {
protected:
    GameFixture f;
};

TEST_F(PlayAids, UndoTakesTheLastMoveBackAndRedoMakesItAgainEachCountingAsAMove) {
    f.Moves({{1, 3}, {1, 2}});
    ASSERT_TRUE(f.game.CanUndo());
    EXPECT_FALSE(f.game.CanRedo());
    f.game.mnuUndo_Click();
    // The first Undo takes ring 2 from pole 2 back onto ring 3 on pole 1, while ring 1 stays on
    // pole 3.
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{3, 2}, {}, {1}, {}}}));
    // An Undo counts as a move: the two moves made plus this Undo give 3, and the status bar shows
    // that count.
    EXPECT_EQ(f.game.Moves(), 3);
    EXPECT_EQ(f.game.stbStatusBar.Panels(1).Text, "Moves = 3");
    f.game.mnuUndo_Click();
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{3, 2, 1}, {}, {}, {}}}));
    EXPECT_FALSE(f.game.CanUndo()) << "back at the level's start";
    ASSERT_TRUE(f.game.CanRedo());
    // Each Redo makes its move again and counts too: 2 moves and 2 Undos make 4, and the two Redos
    // bring it to 6.
    f.game.mnuRedo_Click();
    f.game.mnuRedo_Click();
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{3}, {2}, {1}, {}}}));
    EXPECT_EQ(f.game.Moves(), 6);
    EXPECT_FALSE(f.game.CanRedo());
    f.game.mnuUndo_Click();
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{3, 2}, {}, {1}, {}}}));
    // Every ring that moved stands in its slot, free on top, as after a drag.
    EXPECT_EQ(f.game.picRing[0].DragMode, 1);
    // Ring 2, like ring 1, was put back by the last Undo and is its pole's top ring again.
    EXPECT_EQ(f.game.picRing[1].DragMode, 1);
    // Ring 3 never moved and lies beneath ring 2, so it keeps 0.
    EXPECT_EQ(f.game.picRing[2].DragMode, 0);
}

TEST_F(PlayAids, ANewMoveAfterAnUndoClearsWhatCouldBeRedone) {
    f.Moves({{1, 3}, {1, 2}});
    f.game.mnuUndo_Click();
    // Making the undone move again by hand, not by Redo, counts as a new move and empties the redo
    // list; the Undo after it takes back the same move Redo would have made.
    f.Move(1, 2);
    EXPECT_FALSE(f.game.CanRedo());
    f.game.mnuUndo_Click();
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{3, 2}, {}, {1}, {}}}));
}

// A drop that counts as a move yet goes into no history. The pair is the from and to poles handed
// to Move once ring 1 stands alone on pole 2.
struct NotAMove {
    const char* what;
    std::pair<int, int> release; // after ring 1 went from pole 1 to pole 2 on level 3
};

class NotInTheHistory : public ::testing::TestWithParam<NotAMove> {};

TEST_P(NotInTheHistory, IsNotTakenBack) {
    GameFixture f;
    f.Move(1, 2);
    // {2, 2} drops ring 1 back on its own pole; {1, 2} tries ring 2 onto the narrower ring 1 and
    // is refused.
    f.Move(GetParam().release.first, GetParam().release.second);
    EXPECT_EQ(f.game.Moves(), 2) << "it counted all the same";
    f.game.mnuUndo_Click();
    // So the one Undo passes over the second drop and takes back ring 1's move to pole 2, which
    // leaves nothing more to undo.
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{3, 2, 1}, {}, {}, {}}})) << "the move before it was";
    EXPECT_FALSE(f.game.CanUndo()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(PlayAids, NotInTheHistory,
                         ::testing::Values(NotAMove{"a drop on its own pole", {2, 2}},
                                           NotAMove{"a refused drop", {1, 2}}),
                         testing::ByWhat());

TEST_F(PlayAids, TheHistoryStartsEmptyAtEveryLevelStartAndAfterLoading) {
    f.Move(1, 3);
    // Loading a position clears the history, even right after ring 1 was moved on level 3.
    f.LoadPosition(4, {{{4, 3, 2}, {1}}});
    EXPECT_FALSE(f.game.CanUndo());
    f.Move(2, 3);
    f.game.mnuUndo_Click();
    ASSERT_TRUE(f.game.CanRedo());
    // Loading clears what could be redone, as well as what could be undone.
    f.LoadPosition(3, {{{1}, {}, {3, 2}}});
    EXPECT_FALSE(f.game.CanRedo());
    // Ring 1 onto rings 3 and 2 on pole 3 completes the tower, and the game goes on to level 4.
    f.Move(1, 3); // finishes level 3
    EXPECT_EQ(f.game.Level(), 4);
    EXPECT_FALSE(f.game.CanUndo()) << "the finishing move is not undone into the next level";
}

// Only level 9 keeps its finishing move: the level before it hands level 9 nothing to undo.
TEST_F(PlayAids, TheMoveThatFinishesLevel8IsNotUndoneIntoLevel9) {
    // The third argument is the count of moves already made, as the solve test near the end shows
    // by adding it to the hinted count. The position leaves only ring 1 to go onto pole 4.
    f.LoadPosition(8, {{{1}, {}, {}, {8, 7, 6, 5, 4, 3, 2}}}, 40, 9);
    // A name is ready in case the level's end asks for one for the high scores.
    f.desktop.names = {"Ann"};
    f.Move(1, 4);
    ASSERT_EQ(f.game.Level(), 9);
    EXPECT_FALSE(f.game.CanUndo());
    // Level 9 starts as a level does, with all nine rings on pole 1, so level 8's finishing move
    // is nowhere to be undone.
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{9, 8, 7, 6, 5, 4, 3, 2, 1}, {}, {}, {}}}));
}

TEST_F(PlayAids, AnUndoThatCompletesTheTowerFinishesTheLevel) {
    // A finished tower that was loaded does not end the level by itself, and moving ring 1 off it
    // to pole 1 breaks the tower up again.
    f.LoadPosition(3, {{{}, {}, {3, 2, 1}}});
    f.Move(3, 1);
    f.desktop.names = {"Ann"};
    // The Undo puts ring 1 back on pole 3 and completes the tower, which ends level 3 as a
    // finishing drag would, message and all.
    f.game.mnuUndo_Click();
    EXPECT_EQ(f.game.Level(), 4);
    EXPECT_EQ(f.desktop.calls.back(), "MsgBox information: Good, Next Level!");
}

TEST_F(PlayAids, RestartSetsTheLevelUpAsAtItsStartWithTheClockStopped) {
    // Level 5 from a spread-out position, with 12 moves already made.
    f.LoadPosition(5, {{{5, 4, 3}, {2}, {1}}}, 12, 30);
    f.Move(3, 2);
    // A tick of the window's timer while it runs; the restart must stop it.
    f.game.timElapsed_Timer();
    ASSERT_TRUE(f.game.timElapsed.Enabled);
    f.game.mnuRestart_Click();
    // The level's own start comes back, not the position it was loaded from.
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{5, 4, 3, 2, 1}, {}, {}, {}}}));
    EXPECT_EQ(f.game.Moves(), 0);
    EXPECT_EQ(f.game.stbStatusBar.Panels(1).Text, "Moves 0");
    EXPECT_EQ(f.game.stbStatusBar.Panels(3).Text, "0:00:00");
    EXPECT_EQ(f.game.stbStatusBar.Panels(3).Tag, 0);
    EXPECT_FALSE(f.game.timElapsed.Enabled) << "until the first drag";
    EXPECT_FALSE(f.game.CanUndo());
    // Restart stays on the level it was on.
    EXPECT_EQ(f.game.Level(), 5);
    f.Move(1, 3);
    // The first move after the restart starts the clock again.
    EXPECT_TRUE(f.game.timElapsed.Enabled);
}

struct HintCase {
    int level;
    Layout layout;
    int movesLeft; // the fewest moves to the goal
};

class Hints : public ::testing::TestWithParam<HintCase> {};

TEST_P(Hints, ShowAMoveThatBringsTheGoalOneMoveNearerAndMoveNothing) {
    GameFixture f;
    // Four moves already made, so the check that nothing was counted has a count to keep.
    f.LoadPosition(GetParam().level, GetParam().layout, 4, 9);
    const Snapshot before(f.game);
    f.game.mnuHint_Click();
    ASSERT_TRUE(f.game.ShownHint);
    const frmMain::Hint hint = *f.game.ShownHint;
    EXPECT_EQ(hint.movesLeft, GetParam().movesLeft);
    EXPECT_EQ(Snapshot(f.game), before) << "a hint moves nothing, counts nothing, starts nothing";
    // Nor does the hint beep or ask anything: the fake desktop records no call.
    EXPECT_TRUE(f.desktop.calls.empty());
    // The hinted ring is a top ring, and moving it as hinted leaves one move fewer to go.
    int from = 0;
    // Finds the pole whose top ring is the hinted one. The loop runs over four poles, and a pole
    // the level does not use holds no rings.
    for (int p = 1; p <= 4; ++p) {
        const auto& rings = f.game.PaalNr(p).Ringen();
        if (!rings.empty() && RingNumber(*rings.back()) == hint.ring) {
            from = p;
        }
    }
    ASSERT_NE(from, 0) << "ring " << hint.ring << " is no top ring";
    // Makes the hinted move by hand, as a drag would.
    f.Move(from, hint.pole);
    f.game.mnuHint_Click();
    // A hint one move from the goal leaves no second hint to check, because its move finishes the
    // level.
    if (GetParam().movesLeft > 1) {
        ASSERT_TRUE(f.game.ShownHint);
        EXPECT_EQ(f.game.ShownHint->movesLeft, GetParam().movesLeft - 1);
    } else {
        EXPECT_EQ(f.game.Level(), GetParam().level + 1) << "the hinted move finished the level";
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlayAids, Hints,
    ::testing::Values(HintCase{3, {{{3, 2, 1}}}, 7}, HintCase{4, {{{4, 3, 2, 1}}}, 15},
                      HintCase{5, {{{5, 4, 3, 2, 1}}}, 31}, HintCase{6, {{{6, 5, 4, 3, 2, 1}}}, 17},
                      HintCase{7, {{{7, 6, 5, 4, 3, 2, 1}}}, 25},
                      HintCase{8, {{{8, 7, 6, 5, 4, 3, 2, 1}}}, 33},
                      HintCase{9, {{{9, 8, 7, 6, 5, 4, 3, 2, 1}}}, 41},
                      HintCase{3, {{{1}, {}, {3, 2}}}, 1}, HintCase{3, {{{}, {3, 2, 1}, {}}}, 7}),
    [](const auto& row) {
        // Three rows share level 3, so the row's index keeps each name apart.
        return "level" + std::to_string(row.param.level) + "_" + std::to_string(row.index);
    });

TEST_F(PlayAids, AHintLastsUntilTheNextMoveAndSaysHowFarTheGoalIs) {
    f.game.mnuHint_Click();
    EXPECT_EQ(f.game.HintText(), "Hint: ring 1 to pole 3, 7 moves to go");
    // A move other than the hinted one (ring 1 to pole 2) takes the hint away all the same.
    f.Move(1, 2);
    EXPECT_FALSE(f.game.ShownHint);
    EXPECT_EQ(f.game.HintText(), "");
    f.LoadPosition(3, {{{1}, {}, {3, 2}}});
    f.game.mnuHint_Click();
    // With one move to go, the text uses the singular.
    EXPECT_EQ(f.game.HintText(), "Hint: ring 1 to pole 3, 1 move to go");
}

TEST_F(PlayAids, AFinishedTowerHasNoHintAndNothingToSolve) {
    f.LoadPosition(9, {{{}, {}, {}, {9, 8, 7, 6, 5, 4, 3, 2, 1}}});
    // The full tower of level 9 already stands on pole 4, so Solve and a hint have nothing to do,
    // and SolveStep makes no move.
    EXPECT_FALSE(f.game.CanSolve());
    f.game.mnuHint_Click();
    EXPECT_FALSE(f.game.ShownHint);
    EXPECT_FALSE(f.game.SolveStep());
    EXPECT_EQ(f.game.Moves(), 0);
}

// Solves until the solver says the level is over, as the window's timer does. No position of a
// level of n rings is more than 2^n - 1 moves from its goal, even on three poles, so a solver
// that goes round in circles fails here instead of hanging the tests.
int SolveToTheEnd(GameFixture& f) {
    // Level 3 gives 7, and level 7 gives 127.
    const int bound = (1 << f.game.Level()) - 1;
    // Starts at 1 because SolveStep returns false from the call that makes the finishing move, as
    // the last test of this file shows. On level 3, six calls return true and the seventh finishes
    // the level, for 7.
    int steps = 1;
    while (f.game.SolveStep()) {
        // Stops the loop once more moves have been made than any position of the level can need.
        if (++steps > bound) {
            ADD_FAILURE() << "Solve went on past " << bound << " moves";
            break;
        }
    }
    return steps;
}

TEST_F(PlayAids, SolveFinishesTheLevelInTheFewestMovesAndEntersNoHighScore) {
    // The high-score file's bytes before, to compare with afterwards.
    const auto scores = ReadBytes(f.HiScoreFile());
    EXPECT_FALSE(f.game.timElapsed.Enabled);
    // Runs at every call on the desktop, the Beep and the message, so the count is checked at the
    // moment the level's end shows.
    f.desktop.observer = [&](const std::string&) {
        EXPECT_EQ(f.game.Moves(), 7) << "the fewest moves, each counted";
    };
    EXPECT_EQ(SolveToTheEnd(f), 7);
    // Only the beep and the next-level message. Seven moves on level 3 are the fewest, yet no
    // place is offered and no name asked.
    EXPECT_EQ(f.desktop.calls, (Calls{"Beep", "MsgBox information: Good, Next Level!"}));
    EXPECT_EQ(f.game.Level(), 4);
    EXPECT_EQ(ReadBytes(f.HiScoreFile()), scores) << "byte for byte";
    // The table in memory is still the default-built one.
    EXPECT_EQ(f.game.HiScores, HiScoreTable());
}

TEST_F(PlayAids, ALevelTheSolverHelpedWithEntersNoHighScoreButTheNextOneDoes) {
    const auto scores = ReadBytes(f.HiScoreFile());
    f.desktop.names = {"Ann"};
    // The solver's one move is ring 1 to pole 3, and the six moves by hand below finish the
    // seven-move solution.
    ASSERT_TRUE(f.game.SolveStep()); // one move by the solver, the rest by hand
    EXPECT_TRUE(f.game.timElapsed.Enabled) << "Solve starts the clock as a drag does";
    EXPECT_TRUE(f.game.SolverHelped());
    f.Moves({{1, 2}, {3, 2}, {1, 3}, {2, 1}, {2, 3}, {1, 3}});
    EXPECT_EQ(f.game.Level(), 4);
    // A name was ready, yet none was asked for: the level earned no place.
    EXPECT_EQ(f.desktop.calls, (Calls{"Beep", "MsgBox information: Good, Next Level!"}));
    EXPECT_EQ(ReadBytes(f.HiScoreFile()), scores);
    // The level's end clears the mark, so level 4 counts for the high scores again.
    EXPECT_FALSE(f.game.SolverHelped());
    f.desktop.calls.clear();
    f.LoadPosition(4, {{{1}, {}, {4, 3, 2}}});
    f.Move(1, 3);
    // The first call is the level's beep, and the second offers the place.
    EXPECT_EQ(f.desktop.calls[1], "MsgBox information: You score is good for FIRST place!");
}

TEST_F(PlayAids, LoadingAGameClearsTheSolversMark) {
    ASSERT_TRUE(f.game.SolveStep());
    f.desktop.names = {"Ann"};
    // Loading a position after a solver step clears the mark, so finishing by hand earns a place.
    f.LoadPosition(3, {{{1}, {}, {3, 2}}});
    EXPECT_FALSE(f.game.SolverHelped());
    f.Move(1, 3);
    EXPECT_EQ(f.desktop.calls[1], "MsgBox information: You score is good for FIRST place!");
}

TEST_F(PlayAids, SolvingFromAnyPositionTakesExactlyTheMovesTheHintPromised) {
    // Level 7 spread over three poles, with 3 moves already made; the hint's count is the promise
    // to check.
    f.LoadPosition(7, {{{7, 2}, {6, 1}, {5, 4, 3}, {}}}, 3, 0);
    f.game.mnuHint_Click();
    const int promised = f.game.ShownHint->movesLeft;
    double movesAtTheEnd = 0;
    // The beep marks the level's end, by which time the count has taken in every move Solve made.
    f.desktop.observer = [&](const std::string& call) {
        if (call == "Beep") {
            movesAtTheEnd = f.game.Moves();
        }
    };
    EXPECT_EQ(SolveToTheEnd(f), promised);
    // The moves made before, plus exactly the promised ones.
    EXPECT_EQ(movesAtTheEnd, 3 + promised);
    EXPECT_EQ(f.game.Level(), 8);
}

TEST_F(PlayAids, SolvingTheLastLevelAsksToQuitWithoutAPlace) {
    // Only ring 1 is left to go onto pole 4 of the last level.
    f.LoadPosition(9, {{{1}, {}, {}, {9, 8, 7, 6, 5, 4, 3, 2}}});
    // No to the Quit question, so the game stays open.
    f.desktop.answers = {MsgResult::No};
    // SolveStep returns false because its one move finished the level.
    EXPECT_FALSE(f.game.SolveStep());
    EXPECT_EQ(f.desktop.calls,
              (Calls{"Beep", "MsgBox yes/no: Very good you have made it!\r\nQuit?"}));
    EXPECT_FALSE(f.game.Unloaded);
}

} // namespace
} // namespace pylons
