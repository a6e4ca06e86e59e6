#include "storage/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace pylons {
namespace {

TEST(Utf8, LettersOfEveryLengthComeBackUnchanged) {
    const std::u32string letters =
        U"A \u00E9\u0141\u0416\u03A9\u0131 \u20AC\u65E5\uFFFD \U0001F600\U0010FFFF";
    const std::string utf8 = EncodeUtf8(letters);
    EXPECT_EQ(utf8, "A \xC3\xA9\xC5\x81\xD0\x96\xCE\xA9\xC4\xB1 \xE2\x82\xAC\xE6\x97\xA5\xEF\xBF"
                    "\xBD \xF0\x9F\x98\x80\xF4\x8F\xBF\xBF");
    EXPECT_EQ(DecodeUtf8(utf8), letters);
    EXPECT_EQ(Utf8Letters(utf8), letters);
    EXPECT_EQ(DecodeUtf8(""), U"");
}

// Bytes that are no UTF-8: refused whole where it must be UTF-8, read with U+FFFD for each
// byte where no letter starts where it comes from outside.
TEST(Utf8, RefusesWhatIsNotUtf8) {
    const std::pair<const char*, std::u32string> cases[] = {
        {"\xE9t\xE9", U"\uFFFDt\uFFFD"},                             // Windows-1252, not UTF-8
        {"ab\xC3", U"ab\uFFFD"},                                     // cut short
        {"\xE2\x82", U"\uFFFD\uFFFD"},                               // cut short, longer
        {"\xC3(", U"\uFFFD("},                                       // no continuation
        {"\x80x", U"\uFFFDx"},                                       // a continuation alone
        {"\xC0\xAF", U"\uFFFD\uFFFD"},                               // overlong '/'
        {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},                     // overlong, three bytes
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},                     // a surrogate half
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},           // past U+10FFFF
        {"\xF8\x88\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"}, // five bytes
        {"\xFF", U"\uFFFD"},
    };
    for (const auto& [bytes, read] : cases) {
        EXPECT_FALSE(IsUtf8(bytes)) << bytes;
        EXPECT_EQ(Utf8Letters(bytes), read) << bytes;
    }
}

} // namespace
} // namespace pylons
