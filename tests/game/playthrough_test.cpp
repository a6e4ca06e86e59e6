/*
 * Plays all seven levels to the end by drags alone and checks what each finish leaves behind: the
 * first-place high score, the score file and the prompts shown. For each level, the fewest-move
 * solution comes from Solve. The fake desktop is given queued answers before the level's moves,
 * because the finishing drop is what asks for them. The second test drives the clock by hand with
 * timElapsed_Timer, since no real timer runs here.
 */
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace pylons {
namespace {

using testing::GameFixture;
using testing::Layout;
using testing::LayoutOf;
using testing::ReadBytes;
using testing::Solve;

// Every level from 3 to 9, played by dragging alone, in the fewest moves. Finishing a level
// sets up the next one from inside the last drop; under AddressSanitizer this also proves that
// nothing of the old level is used after it is gone.
TEST(Playthrough, EveryLevelInTheFewestMovesEntersFirstPlaceAndWritesTheFile) {
    GameFixture f;
    // Levels 3 to 5 use three poles, so their counts are 2^n - 1 (7, 15 and 31). Levels 6 to 9 use
    // four poles and come out much shorter.
    const int fewest[] = {7, 15, 31, 17, 25, 33, 41};
    for (int level = 3; level <= 9; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_EQ(f.game.Level(), level);
        const int poles = level <= 5 ? 3 : 4;
        const auto moves = Solve(level, poles);
        ASSERT_EQ(moves.size(), static_cast<std::size_t>(fewest[level - 3]));
        f.desktop.calls.clear();
        f.desktop.names = {"Player " + std::to_string(level)};
        // The queued name answers the high-score prompt, and the queued No answers the question
        // after the level. From level 3 to 8 the next level then starts; after level 9 the
        // finished tower stays up, as the checks after the loop show.
        f.desktop.answers = {MsgResult::No};
        f.Moves(moves);

        const HiScoreRecord& first = f.game.HiScores.Record(HiScoreTable::RecordNumber(level, 1));
        EXPECT_EQ(first.Moves, moves.size());
        // The name is stored padded to 25 characters: "Player 3" is 8 characters plus 17 spaces.
        // The time field is 10 characters wide.
        EXPECT_EQ(first.Name.Str(), ("Player " + std::to_string(level)).append(17, ' '));
        EXPECT_EQ(first.Time.View(), "0:00:00   ") << "no tick came: the clock never ran";
        const auto table = f.game.HiScores.Encode(CodePage::Western);
        EXPECT_EQ(ReadBytes(f.HiScoreFile()),
                  std::vector<std::uint8_t>(table.begin(), table.end()));
        // Each finish makes exactly four desktop calls, and the name prompt is the third. It
        // offers the previous level's name, so the prompt is empty only on level 3.
        ASSERT_EQ(f.desktop.calls.size(), 4u);
        EXPECT_EQ(f.desktop.calls[2], level == 3 ? "InputBox Hiscore: You name []"
                                                 : "InputBox Hiscore: You name [Player " +
                                                       std::to_string(level - 1) + "]");
    }
    EXPECT_EQ(f.game.Level(), 9);
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{}, {}, {}, {9, 8, 7, 6, 5, 4, 3, 2, 1}}}));
    // 5340 is four poles at 1335 each, the width kept by level 9.
    EXPECT_EQ(f.game.Window.Width, 5340);
    EXPECT_FALSE(f.game.Unloaded);
}

TEST(Playthrough, TheClockRunsFromTheFirstDragAndStandsStillAfterTheLevel) {
    GameFixture f;
    const auto moves = Solve(3, 3);
    // Only a drag starts the clock; before it, timElapsed is off.
    f.Move(moves[0].first, moves[0].second);
    ASSERT_TRUE(f.game.timElapsed.Enabled);
    for (int tick = 0; tick < 5; ++tick) {
        f.game.timElapsed_Timer();
    }
    f.desktop.names = {"Ann"};
    f.Moves({moves.begin() + 1, moves.end()});
    EXPECT_FALSE(f.game.timElapsed.Enabled);
    // Five ticks are recorded as six seconds.
    EXPECT_EQ(f.game.HiScores.Record(1).Time.View(), "0:00:06   ");
    // Starting level 4 resets the clock text, but the timer stays off until the next drag.
    EXPECT_EQ(f.game.stbStatusBar.Panels(3).Text, "0:00:00") << "level 4 waits for a drag";
    EXPECT_EQ(f.game.stbStatusBar.Panels(2).Text, "Fastest time 0:00:00   ");
}

} // namespace
} // namespace pylons
