/*
 * Exercises the save and load menus against real files in the fixture's directory. Each test
 * queues a file path on the fake desktop before clicking a menu; a click with nothing queued acts
 * as a cancelled dialog. Game state is compared through Snapshot. RecordOf builds records
 * directly, so loads can be fed finished, odd or damaged positions. In the 118-byte record, as
 * these cases use it, bytes 0 to 19 hold the signature and byte 20 holds the level. Nine-byte ring
 * lists follow, one per pole and bottom-first, at 21, 30, 39 and 48. Moves and seconds are doubles
 * at 102 and 110.
 */
#include "game/texts/number_text.h"
#include "support/case_name.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace fs = std::filesystem;

namespace pylons {
namespace {

using testing::GameFixture;
using testing::Layout;
using testing::LayoutOf;
using testing::ReadBytes;
using testing::RecordOf;
using testing::Snapshot;
using testing::Solve;
using testing::WriteBytes;
using Calls = std::vector<std::string>;
using Bytes = std::vector<std::uint8_t>;

class SaveGame : public ::testing::Test {
protected:
    // Every file lives in the fixture's own directory, so tests never share files.
    fs::path File(const std::string& name) const { return f.dir.path() / name; }
    // The queued path is what the save dialog returns; one path is used up per dialog.
    void SaveTo(const fs::path& path) {
        f.desktop.files.push_back(path);
        f.game.mnuSave_Click();
    }
    void LoadFrom(const fs::path& path) {
        f.desktop.files.push_back(path);
        f.game.mnuLoad_Click();
    }
    // Setting Level alone only changes the number; StartLevel then builds the board for it.
    void StartAt(int level) {
        f.game.Level(static_cast<std::uint8_t>(level));
        f.game.StartLevel(f.game.Level());
    }
    // Every picture in its slot, the top ring of every pole free and every other ring fixed.
    void ExpectConsistentBoard() {
        const Layout layout = LayoutOf(f.game);
        for (int p = 1; p <= 4; ++p) {
            const auto& stack = layout[static_cast<std::size_t>(p - 1)];
            for (std::size_t k = 0; k < stack.size(); ++k) {
                const PictureBox& picture = f.game.picRing[static_cast<std::size_t>(stack[k] - 1)];
                // Slot k counts up from 0 at the bottom of a pole, and each ring is centred over
                // its pole. For example, the second ring on pole 2 has Top 3360 and is centred at
                // 1910.
                EXPECT_EQ(picture.Top, 3720 - 360.0 * static_cast<double>(k)) << picture.Name;
                EXPECT_EQ(picture.Left, 590 + 1320 * (p - 1) - picture.Width / 2.0) << picture.Name;
                // Only the top ring of each pole may be dragged (DragMode 1); every ring beneath
                // it is fixed.
                EXPECT_EQ(picture.DragMode, k + 1 == stack.size() ? 1 : 0) << picture.Name;
                EXPECT_TRUE(picture.Visible);
            }
        }
    }

    GameFixture f;
};

TEST_F(SaveGame, AtTheStartOfLevelThreeGivesTheGoldenBytes) {
    SaveTo(File("start.WIM"));
    // At the start of level 3, every byte outside the signature, the level and pole 1's list is
    // zero. This includes both counts and the other three pole lists.
    Bytes expected(118, 0);
    const std::string signature = "Pylons1.0V1265AKPQ45";
    std::copy(signature.begin(), signature.end(), expected.begin());
    expected[20] = 3;
    expected[21] = 3;
    // Pole 1's list begins at byte 21 and is written bottom-first: rings 3, 2, 1.
    expected[22] = 2;
    expected[23] = 1;
    EXPECT_EQ(ReadBytes(File("start.WIM")), expected);
    // The file name is empty before the first save, so the dialog offers nothing.
    EXPECT_EQ(f.desktop.calls, Calls{"Save dialog []"});
}

TEST_F(SaveGame, ChangesNothingInTheGame) {
    // Two moves and a tick first, so the snapshot holds state that a save could disturb.
    f.Moves({{1, 3}, {1, 2}});
    f.game.timElapsed_Timer();
    const Snapshot before(f.game);
    SaveTo(File("a.WIM"));
    EXPECT_EQ(Snapshot(f.game), before);
}

TEST_F(SaveGame, TheDialogCarriesItsSettingsAndOffersTheLastName) {
    const FileDialog& dialog = f.game.cdbFilePic;
    EXPECT_EQ(dialog.DialogTitle, "Pylons");
    EXPECT_EQ(dialog.Filter, "Pylons games|*.WIM");
    EXPECT_EQ(dialog.FilterName(), "Pylons games");
    EXPECT_EQ(dialog.FilterPattern(), "*.WIM");
    EXPECT_EQ(dialog.DefaultExt, "WIM");
    // Even the save dialog carries FileMustExist, as the checks here show.
    EXPECT_TRUE(dialog.OverwritePrompt && dialog.PathMustExist && dialog.FileMustExist);
    EXPECT_TRUE(dialog.FileName.empty());
    SaveTo(File("first.WIM"));
    // No path is queued, so these two dialogs return cancelled. Both still offer the name of the
    // file saved first.
    f.game.mnuLoad_Click(); // cancelled
    f.game.mnuSave_Click(); // cancelled
    EXPECT_EQ(f.desktop.calls,
              (Calls{"Save dialog []", "Open dialog [" + File("first.WIM").string() + "]",
                     "Save dialog [" + File("first.WIM").string() + "]"}));
}

TEST_F(SaveGame, CancellingEitherDialogChangesNothing) {
    SaveTo(File("kept.WIM"));
    f.Move(1, 2);
    const Snapshot before(f.game);
    const Bytes saved = ReadBytes(File("kept.WIM"));
    f.game.mnuSave_Click();
    f.game.mnuLoad_Click();
    EXPECT_EQ(Snapshot(f.game), before);
    EXPECT_EQ(ReadBytes(File("kept.WIM")), saved);
    // The three calls are the first save's dialog and the two cancelled dialogs. A cancel shows no
    // message.
    EXPECT_EQ(f.desktop.calls.size(), 3u) << "three dialogs and no message";
}

struct RoundTrip {
    const char* what;
    int savedLevel;
    // movesPlayed is a prefix of Solve's answer, so the saved position is one that play can reach.
    int movesPlayed; // of the shortest solution of the saved level
    int ticks;
    // The level that is running when the file is loaded, which may differ from the saved level in
    // size and pole count.
    int levelAtLoad;
};

class SaveThenLoad : public SaveGame, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(SaveThenLoad, GivesBackThePositionReachedByPlay) {
    const RoundTrip& c = GetParam();
    StartAt(c.savedLevel);
    const auto solution = Solve(c.savedLevel, c.savedLevel <= 5 ? 3 : 4);
    f.Moves({solution.begin(), solution.begin() + c.movesPlayed});
    for (int i = 0; i < c.ticks; ++i) {
        f.game.timElapsed_Timer();
    }
    SaveTo(File("game.WIM"));
    const Snapshot saved(f.game);

    // Play a different level and make one move, so the load must replace a board that differs from
    // the saved one.
    StartAt(c.levelAtLoad);
    f.Moves({{1, 2}});
    // The timer is set by the parity of ticks so that both states are covered. Loading must leave
    // it as it was.
    const bool timerBeforeLoad = f.game.timElapsed.Enabled = c.ticks % 2 == 0;
    f.desktop.calls.clear();
    LoadFrom(File("game.WIM"));

    Snapshot expected = saved;
    expected.panels[0] = "Moves " + std::to_string(c.movesPlayed);
    // The clock text shows the saved seconds plus one. For example, 3600 saved ticks load as
    // 1:00:01.
    expected.panels[2] = TimeText(c.ticks + 1); // the saved count plus one second
    expected.timer = timerBeforeLoad;
    Snapshot loaded(f.game);
    // The loaded pole option comes from the loaded state, because loading selects no pole.
    expected.options = loaded.options; // only a drag selects a pole
    for (std::size_t i = 0; i < 9; ++i) {
        if (!expected.pictures[i].Visible) {
            // Rings hidden by the saved level are left out of the comparison, wherever they stand.
            expected.pictures[i] = loaded.pictures[i]; // out of the game wherever they stand
        }
    }
    EXPECT_EQ(loaded, expected);
    EXPECT_EQ(f.desktop.calls, Calls{"Open dialog [" + File("game.WIM").string() + "]"});
    ExpectConsistentBoard();
}

// The cases mix loading into a larger level, loading into a smaller one, a 3600-tick clock, one
// move short of the goal and an untouched board.
INSTANTIATE_TEST_SUITE_P(
    SaveGame, SaveThenLoad,
    ::testing::Values(RoundTrip{"level 3 mid-game, from level 3", 3, 3, 5, 3},
                      RoundTrip{"level 5, loaded during level 9", 5, 17, 61, 9},
                      RoundTrip{"level 7, loaded during level 3", 7, 12, 3600, 3},
                      RoundTrip{"level 9 one move short, from level 6", 9, 40, 0, 6},
                      RoundTrip{"level 8 untouched, from level 4", 8, 0, 1, 4}),
    testing::ByWhat());

TEST_F(SaveGame, ALoadedFinishedTowerJustStandsOnItsGoalPole) {
    for (const int level : {3, 9}) {
        Layout tower;
        for (int n = level; n >= 1; --n) {
            // The goal pole is index 2 (pole 3) for the three-pole levels 3 to 5, and index 3
            // (pole 4) otherwise.
            tower[level <= 5 ? 2 : 3].push_back(n);
        }
        const auto record = RecordOf(level, tower, 41, 7).Encode();
        WriteBytes(File("done.WIM"), {record.begin(), record.end()});
        const Bytes scores = ReadBytes(f.HiScoreFile());
        f.desktop.calls.clear();
        LoadFrom(File("done.WIM"));
        // The only call is the open dialog. Loading a finished position does not count as
        // finishing it, so the scores and the score file stay untouched.
        EXPECT_EQ(f.desktop.calls.size(), 1u) << "no completion message, beep or prompt";
        EXPECT_EQ(f.game.Level(), level);
        EXPECT_EQ(LayoutOf(f.game), tower);
        EXPECT_EQ(f.game.HiScores, HiScoreTable());
        EXPECT_EQ(ReadBytes(f.HiScoreFile()), scores);
        ExpectConsistentBoard();
    }
    f.desktop.calls.clear();
    // Dropping the top ring back on its own pole counts as a move: 41 saved plus 1 gives the 42 in
    // record 19. That drop finishes the level.
    f.Move(4, 4); // the top ring back onto the goal pole finishes level 9 as after "No"
    EXPECT_EQ(f.desktop.calls.front(), "Beep");
    EXPECT_EQ(f.game.HiScores.Record(19).Moves, 42);
}

TEST_F(SaveGame, ListsWithoutRingsSetUpTheStartingTowerWithTheSavedCounts) {
    const auto record = RecordOf(6, {}, 12, 12).Encode();
    WriteBytes(File("empty.WIM"), {record.begin(), record.end()});
    LoadFrom(File("empty.WIM"));
    // No saved rings means every ring stays on the starting tower, but the saved counts still
    // load.
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{6, 5, 4, 3, 2, 1}, {}, {}, {}}}));
    EXPECT_EQ(f.game.stbStatusBar.Panels(1).Text, "Moves 12");
    // 12 saved seconds show as 0:00:13, while Tag keeps the raw 12.
    EXPECT_EQ(f.game.stbStatusBar.Panels(3).Text, "0:00:13");
    EXPECT_EQ(f.game.stbStatusBar.Panels(3).Tag, 12);
    EXPECT_EQ(f.game.Window.Caption, "Pylons - Level 6");
}

TEST_F(SaveGame, ARingTheStackingRuleRefusesStaysOnTheStartingTower) {
    // Pole 3's list puts ring 2 over ring 1. The stacking rule refuses that, so ring 2 is never
    // taken from the starting tower.
    const auto record = RecordOf(3, {{{}, {}, {1, 2}}}, 0, 0).Encode();
    WriteBytes(File("odd.WIM"), {record.begin(), record.end()});
    LoadFrom(File("odd.WIM"));
    // Ring 1 is placed and ring 2 stays with ring 3 on pole 1.
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{3, 2}, {}, {1}, {}}}));
    ExpectConsistentBoard();
}

TEST_F(SaveGame, RingsTakenFromInsideTheTowerEndUpInTheirSlotsAndFreeOnTop) {
    // Rings 4, 3 and 2 come from the middle of the starting tower of five. The rings left behind
    // must close up into their slots.
    f.LoadPosition(5, {{{5, 1}, {4, 3}, {2}}});
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{5, 1}, {4, 3}, {2}, {}}}));
    ExpectConsistentBoard();
    // Ring 3 is on top of pole 2 and may be dragged, but ring 1 is smaller, so the drop is
    // refused.
    f.Move(2, 1); // ring 3 is free to move, and refused on ring 1
    f.Move(3, 2); // ring 2 onto ring 3
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{5, 1}, {4, 3, 2}, {}, {}}}));
}

TEST_F(SaveGame, ASmallerLevelAfterALargerOneHidesWhatItDoesNotUse) {
    StartAt(9);
    // Loading level 3 while level 9 is running must shrink the board to three rings and three
    // poles.
    f.LoadPosition(3, {{{3, 2, 1}}});
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(f.game.picRing[static_cast<std::size_t>(n - 1)].Visible, n <= 3) << n;
    }
    EXPECT_FALSE(f.game.optPaal[4].Visible);
    EXPECT_FALSE(f.game.shpPaal[3].Visible);
    // 4005 is three poles at 1335 each.
    EXPECT_EQ(f.game.Window.Width, 4005);
    f.game.Form_DragOver(100);
    // Dropping hidden ring 9 must change nothing.
    f.game.Form_DragDrop(f.game.picRing[8]);
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{3, 2, 1}, {}, {}, {}}}));
}

TEST_F(SaveGame, LoadingNeitherStartsNorStopsTheClock) {
    SaveTo(File("g.WIM"));
    for (const bool running : {false, true}) {
        f.game.timElapsed.Enabled = running;
        LoadFrom(File("g.WIM"));
        // The load keeps the running state it found, in both directions.
        EXPECT_EQ(f.game.timElapsed.Enabled, running);
    }
}

struct BadFile {
    const char* what;
    std::function<void(Bytes&)> damage;
};

class Refused : public SaveGame, public ::testing::WithParamInterface<BadFile> {};

TEST_P(Refused, WithTheMessageAndTheGameExactlyAsItWas) {
    // A valid level-4 record, in which each case damages one part. The game under test runs level
    // 6 with two moves and a tick, so any partial load would show in the snapshot.
    auto good = RecordOf(4, {{{4, 1}, {3}, {2}}}, 5, 60).Encode();
    Bytes bytes(good.begin(), good.end());
    GetParam().damage(bytes);
    WriteBytes(File("bad.WIM"), bytes);
    StartAt(6);
    f.Moves({{1, 2}, {1, 3}});
    f.game.timElapsed_Timer();
    const Snapshot before(f.game);
    f.desktop.calls.clear();
    LoadFrom(File("bad.WIM"));
    EXPECT_EQ(Snapshot(f.game), before);
    // Every bad file gets the same critical message, and the game stays exactly as it was.
    EXPECT_EQ(f.desktop.calls, (Calls{"Open dialog []", "MsgBox critical: Not A valid savegame"}));
}

void SetDouble(Bytes& bytes, std::size_t at, double value) {
    // Decoding the still-intact record, changing one count and encoding again puts the value at
    // its real offset. The offset only picks the field: 102 for moves and anything else for
    // seconds.
    SaveGameRecord record = *SaveGameRecord::Decode(bytes);
    (at == 102 ? record.Moves : record.Elapsed) = value;
    const auto encoded = record.Encode();
    bytes.assign(encoded.begin(), encoded.end());
}

INSTANTIATE_TEST_SUITE_P(SaveGame, Refused,
                         ::testing::Values(BadFile{"an empty file",
                                                   [](Bytes& b) {
                                                       b.clear();
                                                   }},
                                           BadFile{"19 bytes of the signature",
                                                   [](Bytes& b) {
                                                       // Cut to 19 bytes, inside the 20-byte signature.
                                                       b.resize(19);
                                                   }},
                                           BadFile{"the signature alone",
                                                   [](Bytes& b) {
                                                       b.resize(20);
                                                   }},
                                           BadFile{"one byte short",
                                                   [](Bytes& b) {
                                                       // One byte short of the full 118.
                                                       b.resize(117);
                                                   }},
                                           BadFile{"a signature in lower case",
                                                   [](Bytes& b) {
                                                       // Changing one letter's case is enough to fail the
                                                       // signature check.
                                                       b[0] = 'p';
                                                   }},
                                           BadFile{"a foreign file",
                                                   [](Bytes& b) {
                                                       b.assign(200, 'x');
                                                   }},
                                           BadFile{"level 2",
                                                   [](Bytes& b) {
                                                       // Levels run from 3 to 9, so both 2 and 10 fall
                                                       // outside.
                                                       b[20] = 2;
                                                   }},
                                           BadFile{"level 10",
                                                   [](Bytes& b) {
                                                       b[20] = 10;
                                                   }},
                                           BadFile{"level 255",
                                                   [](Bytes& b) {
                                                       b[20] = 255;
                                                   }},
                                           BadFile{"a ring above the level",
                                                   [](Bytes& b) {
                                                       // Byte 40 is the second slot of pole 3's list.
                                                       b[40] = 5;
                                                   }},
                                           BadFile{"ring number 10",
                                                   [](Bytes& b) {
                                                       b[40] = 10;
                                                   }},
                                           BadFile{"a ring twice on one pole",
                                                   [](Bytes& b) {
                                                       // Byte 31 is pole 2's second slot; writing 3 there
                                                       // lists ring 3 twice on pole 2.
                                                       b[31] = 3;
                                                   }},
                                           BadFile{"a ring on two poles",
                                                   [](Bytes& b) {
                                                       // Byte 48 opens pole 4's list, so ring 2 is listed
                                                       // on pole 3 and on pole 4.
                                                       b[48] = 2;
                                                   }},
                                           BadFile{"a ring on pole 4 at a level of three poles",
                                                   [](Bytes& b) {
                                                       // Ring 2 is moved from pole 3 to pole 4. That is a
                                                       // clean move, but level 4 has only three poles.
                                                       b[39] = 0;
                                                       b[48] = 2;
                                                   }},
                                           BadFile{"level 3 with its rings on pole 4",
                                                   [](Bytes& b) {
                                                       // The whole tower is moved from pole 1 to pole 4 on
                                                       // a three-pole level.
                                                       b[20] = 3;
                                                       b[21] = 0;
                                                       b[22] = 0;
                                                       b[30] = 0;
                                                       b[39] = 0;
                                                       b[48] = 3;
                                                       b[49] = 2;
                                                       b[50] = 1;
                                                   }},
                                           BadFile{"moves not a number",
                                                   [](Bytes& b) {
                                                       SetDouble(b, 102, NAN);
                                                   }},
                                           BadFile{"moves infinite",
                                                   [](Bytes& b) {
                                                       SetDouble(b, 102, INFINITY);
                                                   }},
                                           BadFile{"moves negative",
                                                   [](Bytes& b) {
                                                       SetDouble(b, 102, -1);
                                                   }},
                                           BadFile{"moves not whole",
                                                   [](Bytes& b) {
                                                       SetDouble(b, 102, 2.5);
                                                   }},
                                           BadFile{"moves beyond 2^53",
                                                   [](Bytes& b) {
                                                       // Values above 2^53 are past the range where every
                                                       // whole number is exact in a double.
                                                       SetDouble(b, 102, 9007199254740994.0);
                                                   }},
                                           BadFile{"seconds not a number",
                                                   [](Bytes& b) {
                                                       SetDouble(b, 110, NAN);
                                                   }},
                                           BadFile{"seconds negative",
                                                   [](Bytes& b) {
                                                       // Seconds are checked on their own rules: negative
                                                       // and fractional values are refused like the moves.
                                                       SetDouble(b, 110, -0.5);
                                                   }},
                                           BadFile{"seconds not whole",
                                                   [](Bytes& b) {
                                                       SetDouble(b, 110, 0.25);
                                                   }}),
                         testing::ByWhat());

TEST_F(SaveGame, AFileThatIsLongerOrHasReservedBytesSetIsStillAGame) {
    auto good = RecordOf(4, {{{4, 1}, {3}, {2}}}, 5, 60).Encode();
    Bytes bytes(good.begin(), good.end());
    // Byte 70 lies among the bytes not read; bytes after the 118th are ignored too.
    bytes[70] = 9;
    bytes.resize(300, 0xFF);
    WriteBytes(File("long.WIM"), bytes);
    LoadFrom(File("long.WIM"));
    EXPECT_EQ(LayoutOf(f.game), (Layout{{{4, 1}, {3}, {2}, {}}}));
    EXPECT_EQ(f.game.Moves(), 5);
}

TEST_F(SaveGame, AFileThatCannotBeReadIsReportedAndChangesNothing) {
    // A directory with the file's name cannot be read, which gives a different message from a bad
    // record.
    fs::create_directory(File("folder.WIM"));
    const Snapshot before(f.game);
    LoadFrom(File("folder.WIM"));
    EXPECT_EQ(Snapshot(f.game), before);
    EXPECT_EQ(f.desktop.calls.back(), "MsgBox critical: The game could not be loaded.");
}

TEST_F(SaveGame, ThatFailsSaysSoAndChangesNothing) {
    f.Move(1, 3);
    const Snapshot before(f.game);
    // Saving into a directory that does not exist fails, and the save does not create the
    // directory.
    SaveTo(File("vanished") / "game.WIM");
    EXPECT_EQ(f.desktop.calls.back(), "MsgBox critical: The game could not be saved.");
    EXPECT_EQ(Snapshot(f.game), before);
    EXPECT_FALSE(fs::exists(File("vanished")));

    fs::create_directory(File("taken.WIM"));
    // A directory standing where the file should go also fails the save and is left in place.
    SaveTo(File("taken.WIM"));
    EXPECT_EQ(f.desktop.calls.back(), "MsgBox critical: The game could not be saved.");
    EXPECT_TRUE(fs::is_directory(File("taken.WIM")));
}

TEST_F(SaveGame, OverALongerFileLeavesExactlyOneRecord) {
    WriteBytes(File("old.WIM"), Bytes(500, 0x55));
    SaveTo(File("old.WIM"));
    // Saving truncates the old content, so only the 118-byte record remains. The overwrite prompt
    // is the dialog's own, so no message appears.
    EXPECT_EQ(ReadBytes(File("old.WIM")).size(), 118u);
    EXPECT_EQ(f.desktop.calls.size(), 1u);
}

} // namespace
} // namespace pylons
