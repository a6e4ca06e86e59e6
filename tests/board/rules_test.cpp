// The rules as pure functions of a position: which ring may be lifted, what a move does, when
// a level is finished.

#include "board/rules.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <ostream>

namespace pylons {
namespace {

using rules::Outcome;

// Stacks list each pole's rings from bottom to top, so {3, 2, 1} has ring 1 on top; a Move reads
// ring, from pole, to pole, so {1, 1, 3} lifts ring 1 from pole 1 onto pole 3.
struct MoveCase {
    const char* what;
    int level;
    PoleStacks before;
    Move move;
    Outcome outcome;
    PoleStacks after;
};

// Lets gtest name a failing row by its description rather than dumping the struct's bytes.
void PrintTo(const MoveCase& row, std::ostream* out) {
    *out << row.what;
}

class Moves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Moves, DoWhatTheRulesSay) {
    const MoveCase& row = GetParam();
    // Apply changes the position in place, so the stacks are checked after it; a refused or stayed
    // move must leave them as they were.
    Position position = Position::Of(row.level, row.before);
    EXPECT_EQ(rules::Apply(position, row.move), row.outcome);
    EXPECT_EQ(position.Stacks(), row.after);
}

// Level 3's whole tower on pole 1, widest ring at the bottom; pole 4 stays empty and is not in
// play at level 3.
const PoleStacks kTower3 = {{{3, 2, 1}, {}, {}, {}}};

// The last row drops ring 1 back onto its own pole, yet answers Finished rather than Stayed, as
// the whole tower already stands on pole 4.
INSTANTIATE_TEST_SUITE_P(
    Rules, Moves,
    ::testing::Values(
        MoveCase{"the top ring onto an empty pole",
                 3,
                 kTower3,
                 {1, 1, 3},
                 Outcome::Made,
                 {{{3, 2}, {}, {1}, {}}}},
        MoveCase{"a ring onto a wider one",
                 3,
                 {{{3}, {2}, {1}, {}}},
                 {2, 2, 1},
                 Outcome::Made,
                 {{{3, 2}, {}, {1}, {}}}},
        MoveCase{"a ring onto a narrower one",
                 3,
                 {{{3, 2}, {1}, {}, {}}},
                 {2, 1, 2},
                 Outcome::Refused,
                 {{{3, 2}, {1}, {}, {}}}},
        MoveCase{"a ring beneath another", 3, kTower3, {2, 1, 3}, Outcome::Refused, kTower3},
        MoveCase{"a ring back onto its own pole", 3, kTower3, {1, 1, 1}, Outcome::Stayed, kTower3},
        MoveCase{"a ring the level has not", 3, kTower3, {4, 1, 2}, Outcome::Refused, kTower3},
        MoveCase{"onto a pole the level has not", 3, kTower3, {1, 1, 4}, Outcome::Refused, kTower3},
        MoveCase{"the last ring onto the goal",
                 3,
                 {{{}, {1}, {3, 2}, {}}},
                 {1, 2, 3},
                 Outcome::Finished,
                 {{{}, {}, {3, 2, 1}, {}}}},
        MoveCase{"the whole tower on pole 3 of a four-pole level",
                 6,
                 {{{1}, {}, {6, 5, 4, 3, 2}, {}}},
                 {1, 1, 3},
                 Outcome::Made,
                 {{{}, {}, {6, 5, 4, 3, 2, 1}, {}}}},
        MoveCase{"the top ring put back onto the whole tower",
                 9,
                 {{{}, {}, {}, {9, 8, 7, 6, 5, 4, 3, 2, 1}}},
                 {1, 4, 4},
                 Outcome::Finished,
                 {{{}, {}, {}, {9, 8, 7, 6, 5, 4, 3, 2, 1}}}}),
    testing::ByWhat());

TEST(Rules, OnlyAPolesTopRingMayBeLifted) {
    const Position position = Position::Of(4, {{{4, 2}, {3, 1}, {}, {}}});
    // TopRing gives the last ring in a pole's list, 2 for {4, 2}, and 0 for an empty pole.
    EXPECT_EQ(rules::TopRing(position, 1), 2);
    EXPECT_EQ(rules::TopRing(position, 2), 1);
    EXPECT_EQ(rules::TopRing(position, 3), 0);
    EXPECT_EQ(rules::TopRing(position, 4), 0) << "a pole the level has not";
    // Ring 3 lies under ring 1 and ring 4 under ring 2, while 5 and 0 are not among level 4's
    // rings 1 to 4.
    for (const auto& [ring, free] :
         {std::pair{1, true}, {2, true}, {3, false}, {4, false}, {5, false}, {0, false}}) {
        EXPECT_EQ(rules::MayLift(position, ring), free) << "ring " << ring;
    }
}

TEST(Rules, ALevelIsFinishedWithItsWholeTowerOnItsGoal) {
    // The goal depends on the level: pole 3 at level 3 but pole 4 at level 6, where the same whole
    // tower on pole 3 is not finished.
    EXPECT_TRUE(rules::IsFinished(Position::Of(3, {{{}, {}, {3, 2, 1}, {}}})));
    EXPECT_FALSE(rules::IsFinished(Position::Of(3, {{{}, {3, 2, 1}, {}, {}}})));
    EXPECT_FALSE(rules::IsFinished(Position::Of(6, {{{}, {}, {6, 5, 4, 3, 2, 1}, {}}})));
    EXPECT_TRUE(rules::IsFinished(Position::Of(6, {{{}, {}, {}, {6, 5, 4, 3, 2, 1}}})));
}

} // namespace
} // namespace pylons
