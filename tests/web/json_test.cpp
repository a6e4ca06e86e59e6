#include "web/json.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace pylons::web {
namespace {

struct NumberCase {
    double value;
    const char* json;
};

// A gliding ring's place goes to the page sixty times a second: whole numbers as they are, the
// others to a ten-thousandth of a window unit, nothing that JSON cannot read.
TEST(PageJson, WritesNumbersThePageReadsBack) {
    const NumberCase cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {42, "42"},
        {-7, "-7"},
        {1500, "1500"},
        {12.5, "12.5"},
        {-0.25, "-0.25"},
        {1.0 / 3, "0.3333"},
        {2.00004, "2"},
        {2.00006, "2.0001"},
        {-0.00001, "0"},
        {987654321.125, "987654321.125"},
        {1e15, "1000000000000000"},
    };
    for (const NumberCase& c : cases) {
        Json json;
        json.Number(c.value);
        EXPECT_EQ(json.Str(), c.json) << c.value;
    }
}

struct TextCase {
    const char* in;
    const char* json;
};

TEST(PageJson, QuotesTextsAsUtf8WithWhatJsonMustEscape) {
    const TextCase cases[] = {
        {"Ring 1", "\"Ring 1\""},
        {"Zo\xC3\xAB \xE2\x82\xAC", "\"Zo\xC3\xAB \xE2\x82\xAC\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"tab\there\n", "\"tab\\u0009here\\u000a\""},
        {"Z\xC3\xBCge \xF0\x9F\x98\x80", "\"Z\xC3\xBCge \xF0\x9F\x98\x80\""},
        {"broken \xC3 and \xE2\x82", "\"broken \xEF\xBF\xBD and \xEF\xBF\xBD\xEF\xBF\xBD\""},
        // Not UTF-8 (a byte of a single-byte code page, a surrogate half): no letter.
        {"Zo\xEB", "\"Zo\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const TextCase& c : cases) {
        Json json;
        json.Text(c.in);
        EXPECT_EQ(json.Str(), c.json) << c.in;
    }
}

// JSON takes no control character as it is: the page's JSON.parse refuses a frame that holds
// one, and a name in HiScore.Dat may hold any byte. Each of the 32 comes out escaped.
TEST(PageJson, EscapesEveryControlCharacter) {
    for (int byte = 0; byte < 0x20; ++byte) {
        const std::string name = std::string("a") + static_cast<char>(byte) + "b";
        char escaped[16];
        std::snprintf(escaped, sizeof escaped, "\"a\\u%04xb\"", byte);
        Json json;
        json.Text(name);
        EXPECT_EQ(json.Str(), escaped) << "byte " << byte;
    }
}

TEST(PageJson, SeparatesKeysValuesAndWhatAnotherWrote) {
    Json part;
    part.Begin('[').Number(1).Null().Bool(true).End(']');
    Json json;
    json.Begin('{').Key("a").Raw(part.Str()).Key("b").Begin('[').Raw("{}").Null().End(']');
    json.Key("c").Text("x").End('}');
    EXPECT_EQ(json.Str(), "{\"a\":[1,null,true],\"b\":[{},null],\"c\":\"x\"}");
}

} // namespace
} // namespace pylons::web
