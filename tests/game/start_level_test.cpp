/*
 * Checks what the form builds when it loads and when each level starts. This covers ring and pole
 * visibility, which ring may be dragged, ring positions, window width and centring, status texts,
 * and the score file created at first load. A GameFixture built with false leaves the form before
 * its first level, which is how the hidden initial controls and the centring arithmetic are
 * tested. The last block checks the status bar's panel widths apart from the game.
 */
#include "game/form/layout.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace pylons {
namespace {

using testing::GameFixture;
using testing::Layout;
using testing::LayoutOf;
using testing::ReadBytes;

TEST(FormLoad, StartsLevelThreeWithDefaultScoresAndCreatesTheScoreFile) {
    GameFixture f;
    frmMain& game = f.game;
    EXPECT_EQ(game.Level(), 3);
    EXPECT_EQ(LayoutOf(game), (Layout{{{3, 2, 1}, {}, {}, {}}}));
    EXPECT_EQ(game.stbStatusBar.Panels(1).Text, "Moves 0");
    EXPECT_EQ(game.stbStatusBar.Panels(2).Text, "Fastest time 0:00:00   ");
    EXPECT_EQ(game.stbStatusBar.Panels(3).Text, "0:00:00");
    EXPECT_EQ(game.Window.Caption, "Pylons - Level 3");
    // 4005 is three poles at 1335 each.
    EXPECT_EQ(game.Window.Width, 4005);
    EXPECT_FALSE(game.timElapsed.Enabled) << "the clock waits for the first drag";
    EXPECT_EQ(game.HiScores, HiScoreTable());
    const auto bytes = HiScoreTable().Encode(CodePage::Western);
    EXPECT_EQ(ReadBytes(f.HiScoreFile()), std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    // Loading shows no dialog or message.
    EXPECT_TRUE(f.desktop.calls.empty());
}

TEST(FormLoad, ControlsAreHiddenUntilTheFirstLevelShowsThem) {
    GameFixture f(false);
    for (int p = 1; p <= 4; ++p) {
        EXPECT_FALSE(f.game.optPaal[p].Visible);
        EXPECT_FALSE(f.game.shpPaal[static_cast<std::size_t>(p - 1)].Visible);
    }
    EXPECT_TRUE(f.game.optPaal[1].Value);
    for (const PictureBox& picture : f.game.picRing) {
        EXPECT_FALSE(picture.Visible);
        EXPECT_EQ(picture.DragMode, 1);
    }
    // Ring 9 is black and ring 1 is light grey; the colours differ by ring.
    EXPECT_EQ(f.game.picRing[8].BackColor, (Rgb{0, 0, 0}));
    EXPECT_EQ(f.game.picRing[0].BackColor, (Rgb{224, 224, 224}));
}

TEST(FormLoad, CentresTheWindowOnTheScreen) {
    GameFixture f(false);
    f.game.Screen = {19200, 16200};
    f.game.Window.Height = 5001;
    f.game.Form_Load();
    // The window is centred by halving the leftover space. (16200 - 5001) / 2 = 5599.5, and (19200
    // - 4005) / 2 = 7597.5, using level 3's width.
    EXPECT_EQ(f.game.Window.Top, 5599.5);
    EXPECT_EQ(f.game.Window.Left, 7597.5);
}

class Levels : public ::testing::TestWithParam<int> {};

TEST_P(Levels, SetUpTheirTowerPolesWidthAndTexts) {
    const int level = GetParam();
    GameFixture f;
    frmMain& game = f.game;
    game.HiScores.Record(HiScoreTable::RecordNumber(level, 1)).Time.Assign("1:02:03");
    // Two moves and a stale Tag of 77 come first, so the test shows StartLevel gathering every
    // ring and clearing the clock.
    f.Moves({{1, 2}, {1, 3}}); // a spread position first: the level collects every ring again
    game.stbStatusBar.Panels(3).Tag = 77;
    game.Level(static_cast<std::uint8_t>(level));
    game.StartLevel(game.Level());

    const int poles = level <= 5 ? 3 : 4;
    std::vector<int> tower;
    for (int n = level; n >= 1; --n) {
        tower.push_back(n);
    }
    EXPECT_EQ(LayoutOf(game), (Layout{{tower, {}, {}, {}}}));
    for (int n = 1; n <= 9; ++n) {
        const PictureBox& picture = game.picRing[static_cast<std::size_t>(n - 1)];
        EXPECT_EQ(picture.Visible, n <= level) << "ring " << n;
        if (n <= level) {
            EXPECT_EQ(picture.DragMode, n == 1 ? 1 : 0) << "only the top ring can be dragged";
            // Ring n sits at slot level - n. The largest ring is at the bottom at 3720, and each
            // smaller ring is 360 higher.
            EXPECT_EQ(picture.Top, 3720 - 360 * (level - n));
            EXPECT_EQ(picture.Left, 590 - picture.Width / 2.0);
        }
    }
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(game.optPaal[p].Visible, p <= poles);
        EXPECT_EQ(game.shpPaal[static_cast<std::size_t>(p - 1)].Visible, p <= poles);
    }
    // Each pole adds 1335 to the width, so three poles give 4005 and four give 5340.
    EXPECT_EQ(game.Window.Width, 1335 * poles);
    EXPECT_EQ(game.Window.Caption, "Pylons - Level " + std::to_string(level));
    EXPECT_EQ(game.Moves(), 0);
    EXPECT_EQ(game.stbStatusBar.Panels(1).Text, "Moves 0");
    // The fastest time is read from the level's first high-score record and padded as stored.
    EXPECT_EQ(game.stbStatusBar.Panels(2).Text, "Fastest time 1:02:03   ");
    EXPECT_EQ(game.stbStatusBar.Panels(3).Text, "0:00:00");
    EXPECT_EQ(game.stbStatusBar.Panels(3).Tag, 0);
    // The expected left edge centres the window on a screen 1024 * 15 wide.
    EXPECT_EQ(game.Window.Left, (1024 * 15 - 1335 * poles) / 2.0);
    for (int n = 1; n <= level; ++n) {
        EXPECT_TRUE(game.RingByName("picRing" + std::to_string(n))) << n;
    }
    // Only rings up to the level can be found by name.
    EXPECT_FALSE(game.RingByName("picRing" + std::to_string(level + 1)));
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Levels, ::testing::Range(3, 10));

TEST(StartLevel, LeavesTheClockTimerAsItFindsIt) {
    GameFixture f;
    f.game.timElapsed.Enabled = true;
    f.game.StartLevel(4);
    // StartLevel does not touch the timer, so a running clock keeps running.
    EXPECT_TRUE(f.game.timElapsed.Enabled);
}

TEST(MnuQuit, UnloadsTheMainWindowAndSavesNothing) {
    GameFixture f;
    f.Move(1, 3);
    const auto before = ReadBytes(f.HiScoreFile());
    f.game.mnuQuit_Click();
    EXPECT_TRUE(f.game.Unloaded);
    // Quitting writes no score file, even with a move played.
    EXPECT_EQ(ReadBytes(f.HiScoreFile()), before);
}

TEST(MnuWeb, OpensTheWebSite) {
    GameFixture f;
    f.game.mnuWeb_Click();
    EXPECT_EQ(f.desktop.calls, std::vector<std::string>{"ShellOpen http://www.example.com/"});
}

} // namespace
} // namespace pylons

namespace pylons {
namespace {

// The status bar's panels in the window of each level, and in one narrower still: panel 2
// gives way down to its least width.
TEST(StatusPanels, FitTheWindowOfEachLevel) {
    // Panels 1 and 3 keep 1200 and 750 at every width; only panel 2 changes. At 3000 it is held at
    // 1440, its least width.
    EXPECT_EQ(layout::PanelWidths(4005), (std::array<int, 3>{1200, 2055, 750}));
    EXPECT_EQ(layout::PanelWidths(5340), (std::array<int, 3>{1200, 3195, 750}));
    EXPECT_EQ(layout::PanelWidths(3000), (std::array<int, 3>{1200, 1440, 750}));
}

} // namespace
} // namespace pylons
