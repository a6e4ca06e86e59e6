/*
 * Checks the conversions between the single-byte code pages and Unicode. Every byte of each page
 * must survive ToUnicode then FromUnicode, and whole names must encode to the bytes each page
 * writes and decode back. Bytes a page leaves unassigned still read as a letter of their own. Code
 * page numbers and language tags map to the pages the game knows.
 */
#include "storage/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace pylons {
namespace {

// The pages the round-trip test walks; a page not listed here is not checked by it.
constexpr CodePage kEveryPage[] = {CodePage::CentralEuropean, CodePage::Cyrillic, CodePage::Western,
                                   CodePage::Greek, CodePage::Turkish};

TEST(CodePage, EveryByteOfEveryPageComesBackUnchanged) {
    for (const CodePage page : kEveryPage) {
        // All 256 byte values must map back to themselves, so no two bytes of one page may share a
        // Unicode letter.
        for (int byte = 0; byte < 256; ++byte) {
            const auto c = static_cast<unsigned char>(byte);
            EXPECT_EQ(FromUnicode(page, ToUnicode(page, c)), c)
                << static_cast<int>(page) << ": " << byte;
        }
    }
}

struct Written {
    std::u32string name;
    CodePage page;
    std::string bytes;
};

// Names typed with each language's letters, as their code page writes them (and as Windows
// does, '?' for a letter it lacks).
TEST(CodePage, WritesEachLanguagesLettersAsItsCodePageDoes) {
    const Written cases[] = {
        {U"\u0141ukasz", CodePage::CentralEuropean, "\xA3ukasz"},
        {U"Dvo\u0159\u00E1k", CodePage::CentralEuropean, "Dvo\xF8\xE1k"},
        {U"\u0416\u0430\u043D\u043D\u0430", CodePage::Cyrillic, "\xC6\xE0\xED\xED\xE0"},
        {U"\u0407\u0436\u0430\u043A", CodePage::Cyrillic, "\xAF\xE6\xE0\xEA"},
        {U"\u0395\u03BB\u03AD\u03BD\u03B7", CodePage::Greek, "\xC5\xEB\xDD\xED\xE7"},
        {U"I\u015F\u0131l", CodePage::Turkish, "I\xFE\xFDl"},
        {U"J\u00FCrgen", CodePage::Western, "J\xFCrgen"},
        {U"Ren\u00E9 \u20AC5", CodePage::Western,
         "Ren\xE9 \x80"
         "5"},
        // Letters the code page lacks.
        {U"\u0141ukasz", CodePage::Western, "?ukasz"},
        {U"\u0416\u0430\u043D\u043D\u0430", CodePage::CentralEuropean, "?????"},
        {U"I\u015F\u0131l", CodePage::Greek, "I??l"},
        {U"\u65E5\u672C \U0001F600", CodePage::Cyrillic, "?? ?"},
    };
    for (const Written& written : cases) {
        EXPECT_EQ(Encode(written.page, written.name), written.bytes)
            << static_cast<int>(written.page);
        // A '?' marks a letter the page lacks, which cannot come back, so only cases without one
        // are decoded.
        if (written.bytes.find('?') == std::string::npos) {
            EXPECT_EQ(Decode(written.page, written.bytes), written.name)
                << static_cast<int>(written.page);
        }
    }
}

TEST(CodePage, AnUnassignedByteReadsAsALetterOfItsOwn) {
    EXPECT_EQ(ToUnicode(CodePage::Western, 0x81), U'\u0081');
    EXPECT_EQ(ToUnicode(CodePage::Cyrillic, 0x98), U'\u0098');
    // A byte with no letter in its page still reads as a code point of its own, which lets the
    // round trip above hold for every byte.
    EXPECT_EQ(ToUnicode(CodePage::Greek, 0xAA), U'\uF8F9');
    EXPECT_EQ(ToUnicode(CodePage::Greek, 0xFF), U'\uF8FB');
}

TEST(CodePage, KnowsTheSingleBytePagesOnlyAndEachLanguagesPage) {
    EXPECT_EQ(SingleByteCodePage(1250), CodePage::CentralEuropean);
    EXPECT_EQ(SingleByteCodePage(1254), CodePage::Turkish);
    // Each of these numbers, zero among them, gives no page.
    for (const unsigned many : {932u, 936u, 949u, 950u, 65001u, 437u, 0u}) {
        EXPECT_EQ(SingleByteCodePage(many), std::nullopt) << many;
    }
    // The region after '-' or '_' does not change the page, and a language with no page of its
    // own, or the empty tag, falls back to Western.
    const std::pair<const char*, CodePage> languages[] = {
        {"en", CodePage::Western},         {"pt-BR", CodePage::Western},
        {"pl", CodePage::CentralEuropean}, {"cs_CZ", CodePage::CentralEuropean},
        {"ru", CodePage::Cyrillic},        {"uk-UA", CodePage::Cyrillic},
        {"el", CodePage::Greek},           {"tr", CodePage::Turkish},
        {"ja", CodePage::Western},         {"", CodePage::Western},
    };
    for (const auto& [language, page] : languages) {
        EXPECT_EQ(CodePageOfLanguage(language), page) << language;
    }
}

} // namespace
} // namespace pylons
