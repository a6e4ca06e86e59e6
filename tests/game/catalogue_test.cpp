// The game in the player's language: the built-in catalogues and their reader, the plural forms
// of each language, numbered places that a translation may reorder, the language chosen as the
// platform asks, and English, byte for byte the game's own words, whenever a catalogue is
// missing or damaged.

#include "game/texts/catalogue.h"
#include "game/texts/texts.h"
#include "pylons_version.h"
#include "storage/utf8.h"
#include "support/case_name.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace pylons {
namespace {

// A compiled catalogue made here, as msgfmt would make it: its texts sorted, each ended by a 0.
std::vector<std::uint8_t> MoFile(std::map<std::string, std::string> texts) {
    // The header is 28 bytes, followed by two tables, originals then translations, of one 8-byte
    // length and offset pair per text. That makes 16 bytes per entry before the strings. Revision,
    // hash size and hash offset stay 0. For two entries the strings start at byte 60.
    std::vector<std::uint8_t> file(28 + texts.size() * 16, 0);
    // Writes a 32-bit value little-endian: byte i is the value shifted right by 8 * i.
    const auto put = [&file](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            file[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
        }
    };
    // The known gettext magic number. Count goes at 8, the originals table offset at 12, the
    // translations table offset at 16.
    put(0, 0x950412de);
    put(8, static_cast<std::uint32_t>(texts.size()));
    put(12, 28);
    put(16, static_cast<std::uint32_t>(28 + texts.size() * 8));
    std::size_t index = 0;
    // std::map iterates its keys in sorted order, so the originals table comes out sorted as the
    // format requires.
    for (const auto& [original, translation] : texts) {
        for (const auto& [table, text] : {std::pair{12, original}, std::pair{16, translation}}) {
            // An entry's slot sits in the originals table at 28 or in the translations table right
            // after it, 8 bytes per index. The original and then the translation of one entry are
            // appended back to back.
            const std::size_t entry = (table == 12 ? 28 : 28 + texts.size() * 8) + index * 8;
            put(entry, static_cast<std::uint32_t>(text.size()));
            // The offset is the file's size before the string is appended, so each string starts
            // where the file ended. The stored length leaves out the 0 that follows it.
            put(entry + 4, static_cast<std::uint32_t>(file.size()));
            file.insert(file.end(), text.begin(), text.end());
            file.push_back(0);
        }
        ++index;
    }
    return file;
}

// Speaks a language for the length of a test.
struct Speaking {
    // Keeps the language the game actually chose for this request. The destructor passes an empty
    // list, which returns the game to English, as the language table below shows.
    explicit Speaking(const std::string& language) { chosen = texts::UseLanguage({language}); }
    ~Speaking() { texts::UseLanguage({}); }
    std::string chosen;
};

// English is not in the list: it is what the game shows without any catalogue, which is why other
// tests add "en" themselves.
TEST(Catalogues, EveryLanguageIsBuiltIn) {
    EXPECT_EQ(texts::Languages(),
              (std::vector<std::string>{"cs", "de", "el", "es", "fr", "it", "nl", "pl", "pt_BR",
                                        "ru", "tr", "uk"}));
}

// Which words a number takes, in each language: "1 move", "2 moves"; French counts 0 as one.
struct PluralCase {
    const char* what;
    const char* language;
    // Pairs of a count and the full hint the game should show for ring 1 to pole 3 with that many
    // moves left.
    std::vector<std::pair<unsigned long, std::string>> said;
};

class Plurals : public ::testing::TestWithParam<PluralCase> {};

TEST_P(Plurals, FollowTheLanguagesRule) {
    const Speaking speaking(GetParam().language);
    for (const auto& [n, words] : GetParam().said) {
        EXPECT_EQ(texts::HintWords(1, 3, static_cast<int>(n)), words) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, Plurals,
    ::testing::Values(PluralCase{"english",
                                 "en",
                                 {{0, "Hint: ring 1 to pole 3, 0 moves to go"},
                                  {1, "Hint: ring 1 to pole 3, 1 move to go"},
                                  {2, "Hint: ring 1 to pole 3, 2 moves to go"},
                                  {5, "Hint: ring 1 to pole 3, 5 moves to go"},
                                  {21, "Hint: ring 1 to pole 3, 21 moves to go"},
                                  {100, "Hint: ring 1 to pole 3, 100 moves to go"}}},
                      PluralCase{"dutch",
                                 "nl",
                                 {{0, "Tip: ring 1 naar paal 3, nog 0 zetten"},
                                  {1, "Tip: ring 1 naar paal 3, nog 1 zet"},
                                  {2, "Tip: ring 1 naar paal 3, nog 2 zetten"},
                                  {5, "Tip: ring 1 naar paal 3, nog 5 zetten"},
                                  {21, "Tip: ring 1 naar paal 3, nog 21 zetten"},
                                  {100, "Tip: ring 1 naar paal 3, nog 100 zetten"}}},
                      PluralCase{"german",
                                 "de",
                                 {{0, "Tipp: Ring 1 auf Stab 3, noch 0 Z\xC3\xBCge"},
                                  {1, "Tipp: Ring 1 auf Stab 3, noch 1 Zug"},
                                  {2, "Tipp: Ring 1 auf Stab 3, noch 2 Z\xC3\xBCge"},
                                  {5, "Tipp: Ring 1 auf Stab 3, noch 5 Z\xC3\xBCge"},
                                  {21, "Tipp: Ring 1 auf Stab 3, noch 21 Z\xC3\xBCge"},
                                  {100, "Tipp: Ring 1 auf Stab 3, noch 100 Z\xC3\xBCge"}}},
                      PluralCase{
                          "french",
                          "fr",
                          {{0, "Indice\xC2\xA0: anneau 1 sur le piquet 3, encore 0 coup"},
                           {1, "Indice\xC2\xA0: anneau 1 sur le piquet 3, encore 1 coup"},
                           {2, "Indice\xC2\xA0: anneau 1 sur le piquet 3, encore 2 coups"},
                           {5, "Indice\xC2\xA0: anneau 1 sur le piquet 3, encore 5 coups"},
                           {21, "Indice\xC2\xA0: anneau 1 sur le piquet 3, encore 21 coups"},
                           {100, "Indice\xC2\xA0: anneau 1 sur le piquet 3, encore 100 coups"}}},
                      // Three forms: one, a few (2 to 4, 22 to 24...), many.
                      PluralCase{"polish",
                                 "pl",
                                 {{0, "Podpowiedź: krążek 1 na słupek 3, jeszcze 0 ruchów"},
                                  {1, "Podpowiedź: krążek 1 na słupek 3, jeszcze 1 ruch"},
                                  {2, "Podpowiedź: krążek 1 na słupek 3, jeszcze 2 ruchy"},
                                  {5, "Podpowiedź: krążek 1 na słupek 3, jeszcze 5 ruchów"},
                                  {21, "Podpowiedź: krążek 1 na słupek 3, jeszcze 21 ruchów"},
                                  {22, "Podpowiedź: krążek 1 na słupek 3, jeszcze 22 ruchy"},
                                  {112, "Podpowiedź: krążek 1 na słupek 3, jeszcze 112 ruchów"}}},
                      PluralCase{"czech",
                                 "cs",
                                 {{0, "Tip: kroužek 1 na kolík 3, zbývá 0 tahů"},
                                  {1, "Tip: kroužek 1 na kolík 3, zbývá 1 tah"},
                                  {4, "Tip: kroužek 1 na kolík 3, zbývají 4 tahy"},
                                  {5, "Tip: kroužek 1 na kolík 3, zbývá 5 tahů"},
                                  {22, "Tip: kroužek 1 na kolík 3, zbývá 22 tahů"}}},
                      PluralCase{"russian",
                                 "ru",
                                 {{0, "Подсказка: кольцо 1 на стержень 3, ещё 0 ходов"},
                                  {1, "Подсказка: кольцо 1 на стержень 3, ещё 1 ход"},
                                  {3, "Подсказка: кольцо 1 на стержень 3, ещё 3 хода"},
                                  {11, "Подсказка: кольцо 1 на стержень 3, ещё 11 ходов"},
                                  {21, "Подсказка: кольцо 1 на стержень 3, ещё 21 ход"},
                                  {24, "Подсказка: кольцо 1 на стержень 3, ещё 24 хода"},
                                  {111, "Подсказка: кольцо 1 на стержень 3, ещё 111 ходов"}}},
                      PluralCase{"ukrainian",
                                 "uk",
                                 {{1, "Підказка: кільце 1 на стрижень 3, ще 1 хід"},
                                  {2, "Підказка: кільце 1 на стрижень 3, ще 2 ходи"},
                                  {12, "Підказка: кільце 1 на стрижень 3, ще 12 ходів"},
                                  {31, "Підказка: кільце 1 на стрижень 3, ще 31 хід"}}}),
    testing::ByWhat());

// The rules of languages with more forms than two, as their catalogues write them.
TEST(PluralRules, AreReadAsC) {
    // EvaluatePlural reads a C-style expression in n and returns the form's index. For polish, 22
    // gives 22 % 10 = 2, within 2 to 4, and 22 % 100 = 22, which is 20 or more, so form 1. For
    // 112, 112 % 100 = 12 falls in neither range, so form 2. The last row gives 15 % 10 - 2 = 3,
    // multiplication binding before subtraction.
    const std::string polish = "(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2)";
    const std::string irish = "n==1 ? 0 : n==2 ? 1 : n<7 ? 2 : n<11 ? 3 : 4";
    const std::vector<std::tuple<std::string, unsigned long, unsigned long>> rows = {
        {"n != 1", 0, 1}, {"n != 1", 1, 0}, {"(n > 1)", 0, 0},   {"(n > 1)", 2, 1},
        {polish, 1, 0},   {polish, 3, 1},   {polish, 5, 2},      {polish, 22, 1},
        {polish, 112, 2}, {irish, 2, 1},    {irish, 6, 2},       {irish, 10, 3},
        {irish, 100, 4},  {"0", 7, 0},      {"!(n == 1)", 1, 0}, {"n % 10 - 1 * 2", 15, 3},
    };
    for (const auto& [rule, n, form] : rows) {
        EXPECT_EQ(EvaluatePlural(rule, n), form) << rule << " for " << n;
    }
    // An empty rule, a missing operand, unbalanced brackets either way, division by zero, a
    // ternary without its colon, an unknown name and very deep nesting each give no form rather
    // than a number.
    for (const char* broken : {"", "n ==", "(n != 1", "n / 0", "n ? 1", "x", "n != 1)",
                               "((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
                               "((((((((((((((((((((((((((((((((((((((((n"}) {
        EXPECT_EQ(EvaluatePlural(broken, 1), std::nullopt) << broken;
    }
}

TEST(Placeholders, MayBeReorderedByATranslation) {
    // The empty original carries the header and sorts first. A context is joined to its text by
    // byte 4, as gettext files do.
    const auto bytes = MoFile({{"", "Plural-Forms: nplurals=2; plural=(n != 1);\n"},
                               {"Ring %1 to pole %2", "Auf Stab %2 liegt nun Ring %1"},
                               {"menu\x04&File", "&Bestand"}});
    const auto catalogue = MoCatalogue::Read(bytes);
    ASSERT_TRUE(catalogue);
    // The game keeps a pointer to the catalogue, so it is reset to nullptr before the catalogue
    // and its bytes go out of scope.
    texts::UseCatalogue(&*catalogue);
    EXPECT_EQ(texts::Moved(7, 2), "Auf Stab 2 liegt nun Ring 7");
    EXPECT_EQ(std::string_view(texts::Menus()[0].caption), "&Bestand")
        << "looked up in its context";
    EXPECT_EQ(texts::Lifted(1, 2), "Ring 1 lifted from pole 2") << "a text it lacks stays English";
    texts::UseCatalogue(nullptr);
    EXPECT_EQ(texts::Moved(7, 2), "Ring 7 to pole 2");
}

TEST(Languages, AreChosenAsThePlatformAsks) {
    // Arguments are in order: a colon-separated list, then LC_ALL, LC_MESSAGES and LANG by the
    // message below. The list is used first, then the first of the other three that is set. Each
    // value loses its encoding and modifier, so "nl_NL.UTF-8" becomes "nl_NL". The later values,
    // "es_ES" and "it", go unused once one is found.
    EXPECT_EQ(LanguagesFromEnvironment("fr:de", "nl_NL.UTF-8", "es_ES", "it"),
              (std::vector<std::string>{"fr", "de", "nl_NL"}));
    EXPECT_EQ(LanguagesFromEnvironment(nullptr, nullptr, "", "de_AT.UTF-8@euro"),
              (std::vector<std::string>{"de_AT"}));
    EXPECT_EQ(LanguagesFromEnvironment("", "C", "nl", "fr"), (std::vector<std::string>{}))
        << "LC_ALL=C asks for English, whatever LC_MESSAGES and LANG say";
    // A comma-separated list in the other notation: hyphens become underscores.
    EXPECT_EQ(LanguagesFromList("de-DE,en-US,fr", ','),
              (std::vector<std::string>{"de_DE", "en_US", "fr"}));

    // UseLanguage takes the first wanted language the game has. A regional variant falls back to
    // its language, and a language only present for another country still beats English. English
    // asked for first, no match, or an empty list all give "", which is English.
    const std::vector<std::pair<std::vector<std::string>, std::string>> rows = {
        {{"ja", "de_AT", "fr"}, "de"}, // falling through to the first the game has
        {{"fr_CA"}, "fr"},
        {{"nl"}, "nl"},
        {{"pt_PT"}, "pt_BR"}, // the language of another country before English
        {{"pt"}, "pt_BR"},
        {{"uk_UA"}, "uk"},
        {{"en_GB", "de"}, ""}, // English first: English
        {{"ja", "zh_CN"}, ""},
        {{}, ""},
    };
    for (const auto& [wanted, chosen] : rows) {
        EXPECT_EQ(texts::UseLanguage(wanted), chosen);
        EXPECT_EQ(texts::Language(), chosen);
    }
    // The last row leaves the game in English, so this caption and the tests that follow see the
    // English words.
    EXPECT_EQ(texts::Caption(3), "Pylons - Level 3");
}

// A catalogue cut short anywhere, or with a byte changed in its tables, is read as no catalogue
// at all or as one whose texts still come out whole, never a crash.
const std::string kHeader = "Plural-Forms: nplurals=2; plural=(n != 1);\n";

TEST(DamagedCatalogues, AreNoCatalogueAndTheGameStaysEnglish) {
    const auto good = MoFile({{"", kHeader}, {"Ring %1 lifted", "Ring %1 opgepakt"}});
    ASSERT_TRUE(MoCatalogue::Read(good));
    // Every strict prefix of a good file, down to no bytes at all, is refused whole.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const auto shorter =
            std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(cut));
        EXPECT_FALSE(MoCatalogue::Read(shorter)) << "cut at " << cut;
    }
    // Each byte of the header and both tables (28 + 2 × 16 = 60) is flipped in turn. A changed
    // file may be refused or read, but lookups on one that is read must return without harm.
    for (std::size_t at = 0; at < 28 + 2 * 16; ++at) {
        auto changed = good;
        changed[at] = static_cast<std::uint8_t>(changed[at] ^ 0xA5);
        if (const auto catalogue = MoCatalogue::Read(changed)) {
            (void)catalogue->Find("", "Ring %1 lifted");
            (void)catalogue->FindPlural("", "Ring %1 lifted", 2);
        }
    }
    // A rule that does not parse, zero forms, or no form count at all make the whole catalogue
    // unreadable.
    for (const std::string& header : {std::string("Plural-Forms: nplurals=2; plural=(n !=;\n"),
                                      std::string("Plural-Forms: nplurals=0; plural=0;\n"),
                                      std::string("Plural-Forms: plural=n;\n")}) {
        const auto file = MoFile({{"", header}});
        EXPECT_FALSE(MoCatalogue::Read(file)) << header;
    }
    // Texts that are not UTF-8: a catalogue in a single-byte code page, a surrogate half.
    for (const auto& [english, translation] :
         {std::pair<std::string, std::string>{"Ring %1 lifted", "Ring %1 gel\xFC"
                                                                "ftet"},
          std::pair<std::string, std::string>{"Ring %1 lifted", "\xED\xA0\x80"},
          std::pair<std::string, std::string>{"Ring %1 lift\xE9", "Ring %1"}}) {
        const auto file = MoFile({{"", kHeader}, {english, translation}});
        EXPECT_FALSE(MoCatalogue::Read(file)) << translation;
    }
    // A catalogue reads its texts in place: its bytes stay while it is used.
    const auto fewFormsFile = MoFile({{"", "Plural-Forms: nplurals=3; plural=n%3;\n"},
                                      {std::string("%1 move\0%1 moves", 16), "%1 zet"}});
    const auto fewForms = MoCatalogue::Read(fewFormsFile);
    ASSERT_TRUE(fewForms);
    // The rule n % 3 sends 2 to form 2, which the entry lacks, and 3 to form 0.
    EXPECT_EQ(fewForms->FindPlural("", "%1 move", 2), std::nullopt) << "a form the file lacks";
    EXPECT_EQ(fewForms->FindPlural("", "%1 move", 3), "%1 zet");
    // A language the game has no catalogue for falls back to English, and the test ends with
    // English in use.
    EXPECT_EQ(texts::UseLanguage({"xx"}), "");
    EXPECT_EQ(texts::PutBack(1, 2), "Ring 1 put back on pole 2");
}

// A damaged catalogue whose entries are whole but wrong: a plural rule that counts past the
// forms its header names, forms more or fewer than it names, translations left empty. The
// player reads the catalogue's last form where the rule counts too far, and English where an
// entry has nothing to say: never a blank, never a form the rule did not choose.
struct DamagedEntryCase {
    const char* what;
    std::string header;      // the catalogue's Plural-Forms
    std::string original;    // the entry's English, a plural's two forms after one another
    std::string translation; // its forms, each ended by a 0 but the last
    std::string (*shown)();  // what the player reads with the catalogue in use
    std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case by its label
// instead of its bytes.
void PrintTo(const DamagedEntryCase& c, std::ostream* out) {
    *out << c.what;
}

const std::string kTwoForms = "Plural-Forms: nplurals=2; plural=(n != 1);\n";
// plural=n picks form n itself, so 5 asks for form 5 of a header that names only two.
const std::string kPastTheForms = "Plural-Forms: nplurals=2; plural=n;\n";
// The length 80 keeps the embedded 0: 39 bytes of singular, the 0, and 40 of plural.
const std::string kHintEnglish("Hint: ring %1 to pole %2, %3 move to go\0"
                               "Hint: ring %1 to pole %2, %3 moves to go",
                               80);
// Plain functions rather than lambdas with captures, because each case holds a bare function
// pointer.
std::string HintForFive() {
    return texts::HintWords(1, 3, 5);
}
std::string HintForTwo() {
    return texts::HintWords(1, 3, 2);
}
std::string HintForOne() {
    return texts::HintWords(1, 3, 1);
}
std::string AMove() {
    return texts::Moved(1, 3);
}
std::string FileMenu() {
    return std::string(texts::Menus()[0].caption.View());
}
// Each form is followed by a 0 and the last 0 is dropped. {"a", ""} gives "a" then a 0, a second
// form that is empty.
std::string Forms(std::initializer_list<std::string> forms) {
    std::string joined;
    for (const std::string& form : forms) {
        joined += form + '\0';
    }
    joined.pop_back(); // the file ends the last form
    return joined;
}

class DamagedEntries : public ::testing::TestWithParam<DamagedEntryCase> {};

// The text is taken while the catalogue is in use, and English is restored before checking, while
// the catalogue and its bytes are still alive.
TEST_P(DamagedEntries, GiveTheirLastFormOrEnglishButNeverABlank) {
    const DamagedEntryCase& c = GetParam();
    ASSERT_EQ(kHintEnglish.find('\0'), 39u);
    const auto bytes = MoFile({{"", c.header}, {c.original, c.translation}});
    const auto catalogue = MoCatalogue::Read(bytes);
    ASSERT_TRUE(catalogue) << c.what;
    texts::UseCatalogue(&*catalogue);
    const std::string shown = c.shown();
    texts::UseCatalogue(nullptr);
    EXPECT_EQ(shown, c.expected) << c.what;
}

// Where the rule counts to nplurals or past it, the form at nplurals - 1 is shown, even when the
// entry carries a form beyond the header's count. An empty form, an empty translation or an empty
// context entry gives the English text for that count.
INSTANTIATE_TEST_SUITE_P(
    DamagedCatalogues, DamagedEntries,
    ::testing::Values(DamagedEntryCase{"a rule that counts past its forms", kPastTheForms,
                                       kHintEnglish,
                                       Forms({"Tip: ring %1 naar paal %2, nog %3 zet",
                                              "Tip: ring %1 naar paal %2, nog %3 zetten"}),
                                       HintForFive, "Tip: ring 1 naar paal 3, nog 5 zetten"},
                      DamagedEntryCase{"a rule that counts past its forms and a form too many",
                                       kPastTheForms, kHintEnglish,
                                       Forms({"Tip: ring %1 naar paal %2, nog %3 zet",
                                              "Tip: ring %1 naar paal %2, nog %3 zetten",
                                              "Tip: ring %1 naar paal %2, nog %3 zetjes"}),
                                       HintForFive, "Tip: ring 1 naar paal 3, nog 5 zetten"},
                      DamagedEntryCase{"a rule that counts just to its number of forms",
                                       kPastTheForms, kHintEnglish,
                                       Forms({"Tip: ring %1 naar paal %2, nog %3 zet",
                                              "Tip: ring %1 naar paal %2, nog %3 zetten"}),
                                       HintForTwo, "Tip: ring 1 naar paal 3, nog 2 zetten"},
                      DamagedEntryCase{"a rule that counts just to its number of forms, and a "
                                       "form too many",
                                       kPastTheForms, kHintEnglish,
                                       Forms({"Tip: ring %1 naar paal %2, nog %3 zet",
                                              "Tip: ring %1 naar paal %2, nog %3 zetten",
                                              "Tip: ring %1 naar paal %2, nog %3 zetjes"}),
                                       HintForTwo, "Tip: ring 1 naar paal 3, nog 2 zetten"},
                      DamagedEntryCase{"a form too many", kTwoForms, kHintEnglish,
                                       Forms({"Tip: ring %1 naar paal %2, nog %3 zet",
                                              "Tip: ring %1 naar paal %2, nog %3 zetten",
                                              "Tip: ring %1 naar paal %2, nog %3 zetjes"}),
                                       HintForFive, "Tip: ring 1 naar paal 3, nog 5 zetten"},
                      DamagedEntryCase{"a plural form left empty", kTwoForms, kHintEnglish,
                                       Forms({"Tip: ring %1 naar paal %2, nog %3 zet", ""}),
                                       HintForFive, "Hint: ring 1 to pole 3, 5 moves to go"},
                      DamagedEntryCase{"the first plural form left empty", kTwoForms, kHintEnglish,
                                       Forms({"", "Tip: ring %1 naar paal %2, nog %3 zetten"}),
                                       HintForOne, "Hint: ring 1 to pole 3, 1 move to go"},
                      DamagedEntryCase{"a plural left untranslated", kTwoForms, kHintEnglish, "",
                                       HintForFive, "Hint: ring 1 to pole 3, 5 moves to go"},
                      DamagedEntryCase{"a translation left empty", kTwoForms, "Ring %1 to pole %2",
                                       "", AMove, "Ring 1 to pole 3"},
                      DamagedEntryCase{"a translation in a context left empty", kTwoForms,
                                       "menu\x04&File", "", FileMenu, "&File"}),
    testing::ByWhat());

// English is the game's own words, every one of them as it always was.
TEST(English, IsTheGamesOwnWords) {
    // Earlier tests may have left another language in use, so English is chosen again before its
    // words are compared.
    texts::UseLanguage({});
    const std::vector<std::pair<std::string, std::string>> rows = {
        {std::string(texts::kTitle), "Pylons"},
        {std::string(texts::kNextLevelSmall), "Good, Next Level!"},
        {std::string(texts::kNextLevelLarge), "Very good, next level"},
        {texts::AllDone(), "Very good you have made it!\r\nQuit?"},
        {std::string(texts::kPlaces[0]), "You score is good for FIRST place!"},
        {std::string(texts::kPlaces[1]), "You score is good for SECOND place!"},
        {std::string(texts::kPlaces[2]), "You score is good for THIRD place!"},
        {std::string(texts::kNamePrompt), "You name"},
        {std::string(texts::kNameTitle), "Hiscore"},
        {std::string(texts::kNotASaveGame), "Not A valid savegame"},
        {std::string(texts::kNotSaved), "The game could not be saved."},
        {std::string(texts::kNotLoaded), "The game could not be loaded."},
        {std::string(texts::kOk), "OK"},
        {std::string(texts::kCancel), "Cancel"},
        {std::string(texts::kYes), "Yes"},
        {std::string(texts::kNo), "No"},
        {texts::FolderMissing(),
         "%1\r\nThe folder does not exist.\r\nPlease verify the correct folder was given."},
        {std::string(texts::kFileFilter), "Pylons games|*.WIM"},
        {std::string(texts::kHiScoreCaption), "Hiscore"},
        {std::string(texts::kLevelLabel), "Level"},
        {std::string(texts::kHiScoreColumns[0]), "Name"},
        {std::string(texts::kHiScoreColumns[1]), "Time"},
        {std::string(texts::kHiScoreColumns[2]), "Moves"},
        {std::string(texts::kAboutCaption), "About"},
        {texts::AboutTheme(), "Pylons Version " PYLONS_VERSION},
        {std::string(texts::kAboutAuthor), "by Wim Kolckenberger"},
        {std::string(texts::kStatusBarName), "Status bar"},
        {texts::Caption(9), "Pylons - Level 9"},
        {texts::MovesAtStartPanel(0), "Moves 0"},
        {texts::MovesAfterDropPanel(12), "Moves = 12"},
        {texts::FastestPanel("0:00:00   "), "Fastest time 0:00:00   "},
        {texts::HintWords(2, 4, 1), "Hint: ring 2 to pole 4, 1 move to go"},
        {texts::Moved(1, 3), "Ring 1 to pole 3"},
        {texts::Stayed(2, 1, 1, 0), "Ring 2 stays on pole 1"},
        {texts::Stayed(2, 1, 2, 1), "Ring 2 stays on pole 1: ring 1 on pole 2 is narrower"},
        {texts::Finished(3, 1), "Level 3 finished in 1 move"},
        {texts::Finished(3, 7), "Level 3 finished in 7 moves"},
        {texts::Lifted(1, 2), "Ring 1 lifted from pole 2"},
        {texts::PutBack(1, 2), "Ring 1 put back on pole 2"},
        {texts::PoleName(4), "Pole 4"},
        {texts::PoleDescription(2, {}), "Pole 2: no rings"},
        {texts::PoleDescription(2, {5}), "Pole 2: rings 5"},
        {texts::PoleDescription(2, {5, 3}), "Pole 2: rings 5, 3"},
        {texts::RingDescription(1, 3, true), "Ring 1 on pole 3, can be moved"},
        {texts::RingDescription(2, 3, false), "Ring 2 on pole 3"},
        {texts::LiftedOutline(1), "Ring 1 lifted"},
        {texts::BoardDescription(Position::Of(3, {{{3}, {2, 1}, {}, {}}})),
         "Pylons - Level 3. Pole 1: rings 3. Pole 2: rings 2, 1. Pole 3: no rings"},
        {texts::BoardAloud(Position::Of(6, {{{6, 5, 4, 3, 2, 1}, {}, {}, {}}})),
         "Level 6. Pole 1: rings 6, 5, 4, 3, 2, 1. Poles 2, 3 and 4: no rings"},
        {texts::BoardAloud(Position::Of(4, {{{4, 3, 2}, {}, {1}, {}}})),
         "Level 4. Pole 1: rings 4, 3, 2. Pole 3: rings 1. Pole 2: no rings"},
    };
    for (const auto& [said, english] : rows) {
        EXPECT_EQ(said, english);
    }
    // The menu bar's captions with each menu's items after it, in the order they are shown.
    std::vector<std::string> menus;
    for (const texts::Menu& menu : texts::Menus()) {
        menus.emplace_back(menu.caption);
        for (const texts::MenuItem& item : menu.items) {
            menus.emplace_back(item.caption);
        }
    }
    EXPECT_EQ(menus,
              (std::vector<std::string>{"&File", "&Save", "&Open", "&Hiscore", "&Quit", "&Game",
                                        "&Undo", "&Redo", "Re&start level", "H&int", "S&olve",
                                        "&Help", "How to &play", "&Web site", "&About"}));
}

// A letter in small, as a menu matches its access key: the Latin, Greek and Cyrillic letters
// of the game's languages.
char32_t Small(char32_t letter) {
    // Below 0x80 the C library lowers the letter. The listed capital ranges lie 0x20 below their
    // small letters, except 0x400 to 0x40F, whose small letters lie 0x50 above. Any other code
    // comes back unchanged.
    if (letter < 0x80) {
        return static_cast<char32_t>(std::tolower(static_cast<int>(letter)));
    }
    if ((letter >= 0xC0 && letter <= 0xDE && letter != 0xD7) ||
        (letter >= 0x391 && letter <= 0x3AB) || (letter >= 0x410 && letter <= 0x42F)) {
        return letter + 0x20;
    }
    if (letter >= 0x400 && letter <= 0x40F) {
        return letter + 0x50;
    }
    // Here a small letter is its capital plus one. For example, 0x15A is even outside the
    // stretches and becomes 0x15B, while 0x141 is odd inside the first stretch and becomes 0x142.
    // A small letter such as 0x142 fails the test and stays.
    if (letter >= 0x100 && letter <= 0x17F) {
        // Capital and small in pairs, the capital first: on an odd code in two stretches.
        const bool oddCapitals =
            (letter >= 0x139 && letter <= 0x148) || (letter >= 0x179 && letter <= 0x17E);
        return (letter % 2 == 1) == oddCapitals ? letter + 1 : letter;
    }
    return letter;
}

// Every menu, in every language, names each item with an access key that no other item of
// the same menu has; the menu bar's own keys are as different.
TEST(AccessKeys, AreThereAndUniqueInEveryMenuOfEveryLanguage) {
    // English is added because Languages() lists only the catalogues.
    std::vector<std::string> languages = texts::Languages();
    languages.emplace_back("en");
    for (const std::string& language : languages) {
        const Speaking speaking(language);
        // A caption must hold exactly one '&', followed by a letter that is not a space. The
        // letter after it is decoded from UTF-8 and made small before it is compared. A trailing
        // '&' gives 0.
        const auto key = [&language](std::string_view caption) {
            const std::size_t at = caption.find('&');
            EXPECT_TRUE(at != std::string_view::npos && at + 1 < caption.size() &&
                        caption[at + 1] != ' ')
                << language << ": " << caption;
            EXPECT_EQ(caption.find('&', at + 1), std::string_view::npos) << caption;
            std::size_t letter = at + 1;
            return letter < caption.size() ? Small(NextUtf8(caption, letter)) : U'\0';
        };
        // Bar keys must differ across menus, while item keys only need to differ within one menu.
        std::set<char32_t> bar;
        std::vector<std::string> seen;
        for (const texts::Menu& menu : texts::Menus()) {
            EXPECT_TRUE(bar.insert(key(menu.caption)).second)
                << language << ": " << menu.caption.View();
            std::set<char32_t> items;
            for (const texts::MenuItem& item : menu.items) {
                EXPECT_TRUE(items.insert(key(item.caption)).second)
                    << language << ": " << item.caption.View() << " in " << menu.caption.View();
                seen.emplace_back(item.name);
            }
        }
        // The item names come out in the same order in every language, so a translation neither
        // drops nor reorders an item.
        EXPECT_EQ(seen,
                  (std::vector<std::string>{"mnuSave", "mnuLoad", "mnuHiScore", "mnuQuit",
                                            "mnuUndo", "mnuRedo", "mnuRestart", "mnuHint",
                                            "mnuSolve", "mnuHowToPlay", "mnuWeb", "mnuAbout"}));
    }
}

// Each language says the game's words in its own: what it shows differs from the English.
TEST(Translations, SayTheGameInTheirLanguage) {
    for (const std::string& language : texts::Languages()) {
        const Speaking speaking(language);
        // The built-in catalogue must load, or the checks below would only compare English with
        // itself.
        ASSERT_EQ(speaking.chosen, language);
        EXPECT_NE(std::string(texts::kNextLevelSmall), "Good, Next Level!") << language;
        EXPECT_NE(texts::BoardAloud(Position::Of(3, {{{3, 2}, {}, {1}, {}}})),
                  "Level 3. Pole 1: rings 3, 2. Pole 3: rings 1. Pole 2: no rings")
            << language;
        // The end-of-game question keeps its line break in every translation.
        EXPECT_NE(texts::AllDone().find("\r\n"), std::string::npos) << language;
    }
}

// A menu's shortcuts in the words of each language's desktops; a key without a name of its own
// stays as it is.
TEST(Translations, NameTheShortcutsKeys) {
    // Modifier names follow each language: German and French rename them, Dutch keeps the English
    // names. Function keys and single letters are never changed.
    const std::vector<std::pair<std::string, std::string>> rows = {{"en", "Ctrl+Shift+Z"},
                                                                   {"de", "Strg+Umschalt+Z"},
                                                                   {"fr", "Ctrl+Maj+Z"},
                                                                   {"nl", "Ctrl+Shift+Z"}};
    for (const auto& [language, shown] : rows) {
        const Speaking speaking(language);
        EXPECT_EQ(texts::ShortcutShown("Ctrl+Shift+Z"), shown) << language;
        EXPECT_EQ(texts::ShortcutShown("F1"), "F1") << language;
        EXPECT_EQ(texts::ShortcutShown("H"), "H") << language;
    }
}

// A player who cannot see the board tells each happening apart by its words alone: a move, a
// ring where it stands, a ring lifted and put back are never said alike.
TEST(Translations, TellEveryHappeningApart) {
    std::vector<std::string> languages = texts::Languages();
    languages.emplace_back("en");
    for (const std::string& language : languages) {
        const Speaking speaking(language);
        // The set keeps only distinct texts, so any two alike in a language would leave fewer than
        // five.
        const std::set<std::string> said = {texts::Moved(1, 3), texts::RingDescription(1, 3, false),
                                            texts::RingDescription(1, 3, true), texts::Lifted(1, 3),
                                            texts::PutBack(1, 3)};
        EXPECT_EQ(said.size(), 5u) << language;
    }
}

} // namespace
} // namespace pylons
