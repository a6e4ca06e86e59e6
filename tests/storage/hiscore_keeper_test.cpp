// The high-score keeping of a run: the file's records, this run's results, and what happens
// when the file cannot take them.

#include "storage/hiscore_keeper.h"
#include "support/case_name.h"
#include "support/game_fixture.h"

#include <gtest/gtest.h>

namespace pylons {
namespace {

namespace fs = std::filesystem;
using testing::Encoded;
using testing::ReadBytes;
using testing::TempDir;

HiScoreRecord Result(const char* name, double moves) {
    HiScoreRecord record;
    record.Name.Assign(name);
    record.Time.Assign("0:00:09");
    record.Moves = moves;
    return record;
}

TEST(HiScoreKeeper, GivesAMissingFileTheTableAndKeepsEveryResultInIt) {
    TempDir dir;
    const fs::path file = dir.path() / "HiScore.Dat";
    HiScoreKeeper keeper(file);
    HiScoreTable defaults;
    defaults.FillDefaults();
    EXPECT_EQ(keeper.Open(defaults), defaults);
    EXPECT_EQ(ReadBytes(file), Encoded(defaults));

    const HiScoreTable shown = keeper.Add(3, Result("Ann", 7), 8);
    EXPECT_EQ(shown.Record(1).Name.Str().substr(0, 3), "Ann");
    EXPECT_EQ(ReadBytes(file), Encoded(shown));
    EXPECT_EQ(keeper.Waiting(), 0u);
}

TEST(HiScoreKeeper, TwoRunsOnOneFileKeepBothResults) {
    TempDir dir;
    const fs::path file = dir.path() / "HiScore.Dat";
    HiScoreTable defaults;
    defaults.FillDefaults();
    HiScoreKeeper first(file);
    HiScoreKeeper second(file);
    first.Open(defaults);
    second.Open(defaults);
    first.Add(3, Result("Ann", 7), 8);
    const HiScoreTable shown = second.Add(3, Result("Bob", 7), 5);
    EXPECT_EQ(shown.Record(1).Name.Str().substr(0, 3), "Bob") << "fewer seconds first";
    EXPECT_EQ(shown.Record(2).Name.Str().substr(0, 3), "Ann") << "the other run's result";
    EXPECT_EQ(ReadBytes(file), Encoded(shown));
    EXPECT_EQ(first.Reread(), shown) << "read again, the first run sees both";
}

TEST(HiScoreKeeper, KeepsWhatTheFileCouldNotTakeAndOffersItAgain) {
    TempDir dir;
    const fs::path file = dir.path() / "HiScore.Dat";
    fs::create_directory(file); // no file can be written there, not even by root
    HiScoreTable defaults;
    defaults.FillDefaults();
    HiScoreKeeper keeper(file);
    EXPECT_EQ(keeper.Open(defaults), defaults);
    EXPECT_EQ(keeper.Add(3, Result("Ann", 7), 8).Record(1).Name.Str().substr(0, 3), "Ann");
    EXPECT_EQ(keeper.Add(4, Result("Bob", 15), 20).Record(4).Name.Str().substr(0, 3), "Bob");
    EXPECT_EQ(keeper.Waiting(), 2u) << "both results wait in memory";

    fs::remove(file);
    const HiScoreTable stored = keeper.Store();
    EXPECT_EQ(keeper.Waiting(), 0u);
    EXPECT_EQ(stored.Record(1).Name.Str().substr(0, 3), "Ann");
    EXPECT_EQ(stored.Record(4).Name.Str().substr(0, 3), "Bob");
    EXPECT_EQ(ReadBytes(file), Encoded(stored)) << "once it can, the file takes them all";
}

// Two results with the same moves and the same time, waiting together for a file that could not
// take them: the earlier is ranked in first, and stays ahead of the later one, as it stood in the
// table when the later one came (a result must be faster, not as fast, to pass a record).
TEST(HiScoreKeeper, EqualResultsWaitingTogetherKeepTheirOrder) {
    TempDir dir;
    const fs::path file = dir.path() / "HiScore.Dat";
    fs::create_directory(file);
    HiScoreTable defaults;
    defaults.FillDefaults();
    HiScoreKeeper keeper(file);
    keeper.Open(defaults);
    keeper.Add(3, Result("Ann", 7), 9);
    const HiScoreTable shown = keeper.Add(3, Result("Bob", 7), 9);
    EXPECT_EQ(shown.Record(1).Name.Str().substr(0, 3), "Ann");
    EXPECT_EQ(shown.Record(2).Name.Str().substr(0, 3), "Bob");

    fs::remove(file);
    const HiScoreTable stored = keeper.Store();
    EXPECT_EQ(stored.Record(1).Name.Str().substr(0, 3), "Ann") << "the earlier stays ahead";
    EXPECT_EQ(stored.Record(2).Name.Str().substr(0, 3), "Bob");
    EXPECT_EQ(ReadBytes(file), Encoded(stored));
}

// A name typed with a language's letters, written in the code page the game writes names in:
// one byte a letter, '?' for a letter the code page lacks, and the table shows what the file
// holds from the moment it is entered.
struct CodePageCase {
    const char* what;
    const char* typed; // UTF-8
    CodePage page;
    std::string bytes; // the file's name field, its first letters
    const char* shown; // UTF-8, as the table shows it
};

void PrintTo(const CodePageCase& c, std::ostream* out) {
    *out << c.what;
}

class NamesInCodePages : public ::testing::TestWithParam<CodePageCase> {};

TEST_P(NamesInCodePages, AreWrittenOneByteALetter) {
    const CodePageCase& c = GetParam();
    TempDir dir;
    const fs::path file = dir.path() / "HiScore.Dat";
    HiScoreKeeper keeper(file);
    keeper.UseCodePage(c.page);
    keeper.Open(HiScoreTable());
    const HiScoreTable shown = keeper.Add(3, Result(c.typed, 1), 1);
    const std::vector<std::uint8_t> written = ReadBytes(file);
    ASSERT_EQ(written.size(), HiScoreTable::kFileBytes);
    EXPECT_EQ(std::string(written.begin(), written.begin() + 25),
              c.bytes + std::string(25 - c.bytes.size(), ' '));
    const std::string name = shown.Record(1).Name.Str();
    EXPECT_EQ(name.substr(0, std::string(c.shown).size()), c.shown);
    HiScoreKeeper another(file);
    another.UseCodePage(c.page);
    EXPECT_EQ(another.Open(HiScoreTable()), shown) << "read back as it was shown";
}

INSTANTIATE_TEST_SUITE_P(
    HiScoreKeeper, NamesInCodePages,
    ::testing::Values(
        CodePageCase{"polish", "\xC5\x81ukasz", CodePage::CentralEuropean, "\xA3ukasz",
                     "\xC5\x81ukasz"},
        CodePageCase{"czech", "Dvo\xC5\x99\xC3\xA1k", CodePage::CentralEuropean, "Dvo\xF8\xE1k",
                     "Dvo\xC5\x99\xC3\xA1k"},
        CodePageCase{"russian", "\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0", CodePage::Cyrillic,
                     "\xC6\xE0\xED\xED\xE0", "\xD0\x96\xD0\xB0\xD0\xBD\xD0\xBD\xD0\xB0"},
        CodePageCase{"greek", "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7", CodePage::Greek,
                     "\xC5\xEB\xDD\xED\xE7", "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7"},
        CodePageCase{"turkish", "I\xC5\x9F\xC4\xB1l", CodePage::Turkish, "I\xFE\xFDl",
                     "I\xC5\x9F\xC4\xB1l"},
        CodePageCase{"polish on a western system", "\xC5\x81ukasz", CodePage::Western, "?ukasz",
                     "?ukasz"},
        CodePageCase{"greek on a cyrillic system", "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7",
                     CodePage::Cyrillic, "?????", "?????"},
        CodePageCase{"longer than the field in letters",
                     "\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96"
                     "\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96"
                     "\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96",
                     CodePage::Cyrillic, std::string(25, '\xC6'), "\xD0\x96"}),
    testing::ByWhat());

} // namespace
} // namespace pylons
