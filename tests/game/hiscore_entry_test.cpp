/*
 * Tests how the game ranks a finished level's result in its high-score table and keeps that table
 * in the high-score file. Each test sets up a GameFixture, seeds a table or writes the file,
 * finishes level 3 through FinishLevel3, and then checks the records, the desktop calls (message
 * boxes and name prompts) and the file bytes. The expected tables show the ranking: fewer moves
 * win, and with equal moves an equal or earlier clock text puts the new result above the stored
 * one. Fixture classes cover reading the file at start-up, short, long and sparse files, two games
 * sharing one file, and an unwritable folder.
 */
#include "support/case_name.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <sys/stat.h>

namespace pylons {
namespace {

using testing::Encoded;
using testing::GameFixture;
using testing::ReadBytes;
using testing::WriteBytes;

// Builds a record to seed or expect. Moves is a double, so the odd-record cases can store NAN.
HiScoreRecord Rec(const std::string& name, const std::string& time, double moves) {
    HiScoreRecord record;
    record.Name.Assign(name);
    record.Time.Assign(time);
    record.Moves = moves;
    return record;
}

// Finishes level 3 with the given moves and clock seconds; the clock shows one second more.
void FinishLevel3(GameFixture& f, double moves, double seconds) {
    // Loads moves - 1 because the single Move counts one more. For example, FinishLevel3(f, 9, 40)
    // records 9 moves at 0:00:41.
    f.LoadPosition(3, {{{1}, {}, {3, 2}}}, moves - 1, seconds);
    f.Move(1, 3);
}

// The level 3 top three are ordered by moves (10, 12, 15) even though their times fall, so moves
// decide before time.
const HiScoreRecord kFirst = Rec("First", "0:00:20", 10);
const HiScoreRecord kSecond = Rec("Second", "0:00:10", 12);
const HiScoreRecord kThird = Rec("Third", "0:00:05", 15);

// The moves and seconds are passed to FinishLevel3, and after lists records 1 to 3 as they must
// stand once the result is entered.
struct RankCase {
    const char* what;
    double moves;
    double seconds;
    int place; // 0: ranks nowhere
    std::array<HiScoreRecord, 3> after;
};

class Ranking : public ::testing::TestWithParam<RankCase> {};

TEST_P(Ranking, TakesTheFirstPlaceItBeatsAndShiftsTheRestDown) {
    const RankCase& c = GetParam();
    GameFixture f;
    HiScoreTable table;
    table.Record(1) = kFirst;
    table.Record(2) = kSecond;
    table.Record(3) = kThird;
    f.SetScores(table);
    // This snapshot lets an unranked result be shown to leave the file byte for byte as it was.
    const auto fileBefore = ReadBytes(f.HiScoreFile());
    f.desktop.names = {"New"};
    FinishLevel3(f, c.moves, c.seconds);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(f.game.HiScores.Record(k), c.after[static_cast<std::size_t>(k - 1)])
            << c.what << ", record " << k;
    }
    // Level 3 fills records 1 to 3, so record 4 must keep its default.
    EXPECT_EQ(f.game.HiScores.Record(4), HiScoreRecord::Default()) << "other levels untouched";
    // Index 0 is unused, so place can index the words directly.
    static const char* const kWords[] = {"", "FIRST", "SECOND", "THIRD"};
    const bool ranked = c.place != 0;
    // A ranked result adds the place message and the name prompt to the two calls an unranked
    // finish makes.
    EXPECT_EQ(f.desktop.calls.size(), ranked ? 4u : 2u) << c.what;
    if (ranked) {
        EXPECT_EQ(f.desktop.calls[1], std::string("MsgBox information: You score is good for ") +
                                          kWords[c.place] + " place!");
        // After ranking, the file must hold exactly the Western-encoded table.
        const auto written = f.game.HiScores.Encode(CodePage::Western);
        EXPECT_EQ(ReadBytes(f.HiScoreFile()),
                  std::vector<std::uint8_t>(written.begin(), written.end()));
    } else {
        EXPECT_EQ(ReadBytes(f.HiScoreFile()), fileBefore);
    }
}

// A tie on the shown time goes to the new result. For example, 10 moves and 19 seconds show
// 0:00:20, equal to First's time, and take first place. Twenty seconds show 0:00:21 and only take
// second. Likewise, 15 moves in 4 seconds tie Third, while 15 in 5 seconds miss.
INSTANTIATE_TEST_SUITE_P(
    HiScores, Ranking,
    ::testing::Values(
        RankCase{
            "fewer moves, twice the time", 9, 40, 1, {Rec("New", "0:00:41", 9), kFirst, kSecond}},
        RankCase{"same moves and seconds as first",
                 10,
                 20,
                 2,
                 {kFirst, Rec("New", "0:00:21", 10), kSecond}},
        RankCase{"same moves as first, a second less",
                 10,
                 19,
                 1,
                 {Rec("New", "0:00:20", 10), kFirst, kSecond}},
        RankCase{"same moves as second, fewer seconds",
                 12,
                 9,
                 2,
                 {kFirst, Rec("New", "0:00:10", 12), kSecond}},
        RankCase{"third place only", 15, 4, 3, {kFirst, kSecond, Rec("New", "0:00:05", 15)}},
        RankCase{"ranks nowhere", 15, 5, 0, {kFirst, kSecond, kThird}},
        RankCase{"more moves than all", 16, 0, 0, {kFirst, kSecond, kThird}}),
    testing::ByWhat());

// On a table of defaults, the first real result takes record 1 and records 2 and 3 stay at the
// default.
TEST(HiScoreEntry, DefaultRecordsMoveDownBelowTheFirstResult) {
    GameFixture f;
    f.desktop.names = {"Ann"};
    FinishLevel3(f, 7, 12);
    EXPECT_EQ(f.game.HiScores.Record(1), Rec("Ann", "0:00:13", 7));
    EXPECT_EQ(f.game.HiScores.Record(2), HiScoreRecord::Default());
    EXPECT_EQ(f.game.HiScores.Record(3), HiScoreRecord::Default());
}

// Bob finishes with the same 7 moves and the same shown 0:00:13 as Ann, and the tie puts him above
// her.
TEST(HiScoreEntry, ARecordAfterATickIsPassedByTheSameCount) {
    GameFixture f;
    f.desktop.names = {"Ann", "Bob"};
    FinishLevel3(f, 7, 12); // stored as 0:00:13
    FinishLevel3(f, 7, 12); // level 4 now; back to 3 through the load
    EXPECT_EQ(f.game.HiScores.Record(1).Name.View().substr(0, 3), "Bob");
    EXPECT_EQ(f.game.HiScores.Record(2).Name.View().substr(0, 3), "Ann");
}

struct OddRecordCase {
    const char* what;
    HiScoreRecord record;
    double moves;
    bool passes;
};

class OddRecords : public ::testing::TestWithParam<OddRecordCase> {};

// Seeds only record 1 with an odd value and checks whether a 7-move result shown as 0:00:04 takes
// its place.
TEST_P(OddRecords, RankAsTheGameDefines) {
    GameFixture f;
    HiScoreTable table;
    table.Record(1) = GetParam().record;
    f.SetScores(table);
    f.desktop.names = {"New"};
    FinishLevel3(f, GetParam().moves, 3);
    EXPECT_EQ(f.game.HiScores.Record(1).Name.View().substr(0, 3) == "New", GetParam().passes)
        << GetParam().what;
}

// Gives the cleared record the cases use: 0 moves and a time of code 0 characters.
HiScoreRecord Cleared() {
    HiScoreRecord record;
    record.Clear();
    return record;
}

INSTANTIATE_TEST_SUITE_P(
    HiScores, OddRecords,
    ::testing::Values(OddRecordCase{"a cleared record of 0 moves", Cleared(), 7, false},
                      OddRecordCase{"a time that is no time", Rec("X", "soon", 7), 7, true},
                      OddRecordCase{"a time of code 0 characters, same moves",
                                    [] {
                                        HiScoreRecord r = Cleared();
                                        r.Moves = 7;
                                        return r;
                                    }(),
                                    7, true},
                      OddRecordCase{"moves that are no number", Rec("X", "0:00:01", NAN), 7,
                                    true}));

// A name typed with letters of another alphabet: written in the system's code page, shown as
// the file holds it, and offered next time exactly as typed.
TEST(HiScoreEntry, NamesAreWrittenInTheSystemsCodePageAndOfferedAsTyped) {
    GameFixture f;
    f.desktop.codePage = CodePage::Cyrillic;
    // Reloads so the scores are read under the Cyrillic code page, as at start-up.
    f.game.LaadHiScore(); // as the game starts on such a system
    f.desktop.names = {"\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0 \xC5\x81"}; // Жанна Ł
    FinishLevel3(f, 7, 1);
    const std::vector<std::uint8_t> file = ReadBytes(f.HiScoreFile());
    // The file holds the name in the system code page, and the last letter, which has no byte
    // there, is stored as a question mark.
    EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "\xC6\xE0\xED\xED\xE0 ? ");
    // The table holds the name as read back from the file, so the question mark survives here too.
    EXPECT_EQ(f.game.HiScores.Record(1).Name.View().substr(0, 12),
              "\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0 ?");
    // A second ranked finish, on level 4, is needed to see which default the name prompt offers.
    f.LoadPosition(4, {{{1}, {}, {4, 3, 2}}});
    f.Move(1, 3);
    EXPECT_EQ(f.desktop.calls[2], "InputBox Hiscore: You name [\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD"
                                  "\xD0\xB0 \xC5\x81]");
}

TEST(HiScoreEntry, NamesAreCutAtTwentyFiveAndTheLastNameIsOfferedNextTime) {
    GameFixture f;
    f.desktop.names = {"Bartholomew Featherstonehaugh-Smythe"};
    FinishLevel3(f, 7, 1);
    // The name is cut to 25 characters: 11 for the first word, one space and 13 of the second.
    EXPECT_EQ(f.game.HiScores.Record(1).Name.View(), "Bartholomew Featherstoneh");
    // The level 5 prompt still offers the full typed name, not the cut one.
    f.LoadPosition(5, {{{1}, {}, {5, 4, 3, 2}}});
    f.Move(1, 3);
    EXPECT_EQ(f.desktop.calls[2],
              "InputBox Hiscore: You name [Bartholomew Featherstonehaugh-Smythe]");
    // With the name script empty, the prompt is cancelled, and record 7, level 5's first record,
    // gets a name of 25 spaces.
    EXPECT_EQ(f.game.HiScores.Record(7).Name.View(), std::string(25, ' '))
        << "no name left in the script: the prompt was cancelled";
    f.LoadPosition(4, {{{1}, {}, {4, 3, 2}}});
    f.Move(1, 3);
    EXPECT_EQ(f.desktop.calls[2], "InputBox Hiscore: You name []") << "a cancel clears the default";
}

class HiScoreFile : public ::testing::Test {
protected:
    // Each test prepares the file and then calls Form_Load itself.
    GameFixture f{false};
    HiScoreTable Numbered() const {
        HiScoreTable table;
        // Record k gets name Pk, k moves and time 0:00:0 followed by k mod 10, so every record
        // differs.
        for (int k = 1; k <= 21; ++k) {
            table.Record(k) = Rec("P" + std::to_string(k), "0:00:0" + std::to_string(k % 10), k);
        }
        return table;
    }
    // Gives the bytes the file must hold for a table: 903 for 21 records of 43 bytes each.
    std::vector<std::uint8_t> Bytes(const HiScoreTable& table) const {
        const auto bytes = table.Encode(CodePage::Western);
        return {bytes.begin(), bytes.end()};
    }
};

TEST_F(HiScoreFile, IsReadAtStartUp) {
    WriteBytes(f.HiScoreFile(), Bytes(Numbered()));
    f.game.Form_Load();
    EXPECT_EQ(f.game.HiScores, Numbered());
    // 0:00:01 is record 1's time, the best for level 3.
    EXPECT_EQ(f.game.stbStatusBar.Panels(2).Text, "Fastest time 0:00:01   ");
}

TEST_F(HiScoreFile, AnEmptyFileIsFilledWithTheDefaults) {
    WriteBytes(f.HiScoreFile(), {});
    f.game.Form_Load();
    // An empty file is replaced by the encoded default table.
    EXPECT_EQ(ReadBytes(f.HiScoreFile()), Bytes(HiScoreTable()));
}

TEST_F(HiScoreFile, AShortFileGivesItsWholeRecordsAndIsNotRewritten) {
    auto bytes = Bytes(Numbered());
    // 63 bytes hold record 1 whole (43 bytes) and 20 bytes of record 2. Only record 1 is taken,
    // and the file is left unwritten.
    bytes.resize(43 + 20);
    WriteBytes(f.HiScoreFile(), bytes);
    f.game.Form_Load();
    EXPECT_EQ(f.game.HiScores.Record(1), Numbered().Record(1));
    EXPECT_EQ(f.game.HiScores.Record(2), HiScoreRecord::Default());
    EXPECT_EQ(ReadBytes(f.HiScoreFile()), bytes);
}

TEST_F(HiScoreFile, ALongerFileKeepsItsTailWhenScoresAreWritten) {
    auto bytes = Bytes(Numbered());
    // Four bytes after the 903 of the table must survive a rewrite.
    bytes.insert(bytes.end(), {'t', 'a', 'i', 'l'});
    WriteBytes(f.HiScoreFile(), bytes);
    f.game.Form_Load();
    EXPECT_EQ(f.game.HiScores, Numbered());
    f.desktop.names = {"Ann"};
    // 1 move in 0 seconds ranks first, which forces a write.
    FinishLevel3(f, 1, 0);
    auto expected = Bytes(f.game.HiScores);
    expected.insert(expected.end(), {'t', 'a', 'i', 'l'});
    EXPECT_EQ(ReadBytes(f.HiScoreFile()), expected);
}

TEST_F(HiScoreFile, ThatIsSparseAndHugeIsNeitherGrownNorFilledNorReplaced) {
    WriteBytes(f.HiScoreFile(), Bytes(Numbered()));
    // Grows the file to 1 GiB, leaving a hole after the 903-byte table.
    std::filesystem::resize_file(f.HiScoreFile(), 1ull << 30);
    struct stat before {};
    ::stat(f.HiScoreFile().c_str(), &before);
    f.game.Form_Load();
    f.desktop.names = {"Ann"};
    FinishLevel3(f, 1, 0);
    struct stat after {};
    ::stat(f.HiScoreFile().c_str(), &after);
    EXPECT_EQ(after.st_size, before.st_size);
    // The same inode shows the file was written in place, not replaced by a new one.
    EXPECT_EQ(after.st_ino, before.st_ino);
    // Eight blocks allow for the rewritten head; filling the hole would add far more.
    EXPECT_LE(after.st_blocks, before.st_blocks + 8) << "the hole was written out";
    std::ifstream in(f.HiScoreFile(), std::ios::binary);
    std::vector<char> head(903);
    in.read(head.data(), 903);
    EXPECT_EQ(std::vector<std::uint8_t>(head.begin(), head.end()), Bytes(f.game.HiScores));
    EXPECT_EQ(f.game.HiScores.Record(1).Name.View().substr(0, 3), "Ann");
}

// Two games on one HiScore.Dat: each ranks against the file as it is when its level ends, and
// stores its result against the file as it is when it writes.
class TwoGames : public ::testing::Test {
protected:
    GameFixture a;
    // b uses a's high-score file, so both games share one file.
    GameFixture b{a.HiScoreFile()};
    // Joins the first three letters of level 3's three names, each followed by a space.
    std::string Names(const frmMain& game) const {
        std::string three;
        for (int k = 1; k <= 3; ++k) {
            three += game.HiScores.Record(k).Name.Str().substr(0, 3) + " ";
        }
        return three;
    }
};

TEST_F(TwoGames, TheSecondIsToldThePlaceLeftByTheFirst) {
    a.desktop.names = {"Ann"};
    b.desktop.names = {"Bob"};
    FinishLevel3(a, 7, 5); // stored as 0:00:06
    // Ann is stored as 0:00:06 and Bob's 7 moves show 0:00:07, so b is told SECOND after reading
    // Ann's result.
    FinishLevel3(b, 7, 6);
    EXPECT_EQ(b.desktop.calls[1], "MsgBox information: You score is good for SECOND place!");
    EXPECT_EQ(Names(b.game), "Ann Bob Wim ");
    EXPECT_EQ(ReadBytes(a.HiScoreFile()), Encoded(b.game.HiScores));
}

TEST_F(TwoGames, AResultStoredWhileTheOtherAsksForItsNameIsKept) {
    a.desktop.names = {"Ann"};
    b.desktop.names = {"Bob"};
    // Bob's level ends first and he is told FIRST; while he types his name, Ann finishes faster.
    b.desktop.observer = [&](const std::string& call) {
        // Fires on b's name prompt and clears itself first so it runs only once.
        if (call.rfind("InputBox", 0) == 0) {
            b.desktop.observer = nullptr;
            // Ann finishes in 0:00:02 while Bob's prompt is open.
            FinishLevel3(a, 7, 1);
        }
    };
    FinishLevel3(b, 7, 5);
    EXPECT_EQ(b.desktop.calls[1], "MsgBox information: You score is good for FIRST place!");
    // Game a ranked against a file without Bob, so defaults follow Ann.
    EXPECT_EQ(Names(a.game), "Ann Wim Wim ");
    // b stores against the file as it is when it writes, so Ann's result is kept and Bob drops to
    // second.
    EXPECT_EQ(Names(b.game), "Ann Bob Wim ") << "Bob's result is ranked against Ann's";
    EXPECT_EQ(ReadBytes(a.HiScoreFile()), Encoded(b.game.HiScores));
}

TEST_F(HiScoreFile, ThatCannotBeReadLeavesTheDefaultsAndStaysAsItIs) {
    // A directory at the file's path makes the read fail.
    std::filesystem::create_directory(f.HiScoreFile());
    f.game.Form_Load();
    EXPECT_EQ(f.game.HiScores, HiScoreTable());
    EXPECT_TRUE(std::filesystem::is_directory(f.HiScoreFile()));
}

TEST(HiScoreFolder, ThatIsNotWritableKeepsScoresForTheRunWithoutAWord) {
    // The program folder does not exist, so the scores file cannot be written.
    GameFixture f(true, "no such folder");
    EXPECT_EQ(f.game.HiScores, HiScoreTable());
    f.desktop.names = {"Ann"};
    FinishLevel3(f, 7, 1);
    EXPECT_EQ(f.desktop.calls.back(), "MsgBox information: Good, Next Level!");
    EXPECT_EQ(f.desktop.calls.size(), 4u) << "the failed write is silent";
    // The failed write does not create the folder.
    EXPECT_FALSE(std::filesystem::exists(f.programDir));
    // Ann's 0:00:02 is still shown, because the table kept in memory holds it for the rest of the
    // run.
    f.LoadPosition(3, {{{3, 2, 1}}});
    EXPECT_EQ(f.game.stbStatusBar.Panels(2).Text, "Fastest time 0:00:02   ");
}

} // namespace
} // namespace pylons
