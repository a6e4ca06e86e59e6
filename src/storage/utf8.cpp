/*
 * Letter is the one strict decoder: it returns a code point and moves `i` only past a well-formed,
 * shortest-form sequence. DecodeUtf8 rejects the whole text at the first failure, while NextUtf8
 * and Utf8Letters put U+FFFD for each failing byte and step one byte on. AppendUtf8 and EncodeUtf8
 * go the other way.
 */
#include "storage/utf8.h"

namespace pylons {
namespace {

// The letter that starts at `i`, strictly: nothing where none does, and `i` unmoved.
std::optional<char32_t> Letter(std::string_view utf8, std::size_t& i) {
    // Reads utf8[i] unchecked, so `i` must be below utf8.size(); every caller loops only while it
    // is.
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The lead's high bits give the length: 110xxxxx is 2, 1110xxxx is 3, 11110xxx is 4; a
    // continuation byte 10xxxxxx or a lead from 0xF8 up gives 0. For example 0xE2 >> 4 is 14, so
    // 3.
    const std::size_t length = lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 0;
    if (length == 0 || i + length > utf8.size()) {
        return std::nullopt;
    }
    // 0x7F >> length keeps the lead's payload bits: 0x1F for 2, 0x0F for 3, 0x07 for 4; 0xE2 gives
    // 2.
    char32_t letter = lead & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(utf8[i + k]);
        // Each following byte must be 10xxxxxx, or the sequence is broken.
        if (next >> 6 != 2) {
            return std::nullopt;
        }
        letter = (letter << 6) | (next & 0x3Fu);
    }
    // The shortest form only, and Unicode's letters only.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms such as C0 80, which decodes to 0, below the least code 0x80 for two
    // bytes; E2 82 AC gives 0x20AC, above 0x800, and passes.
    if (letter < kLeast[length] || letter > 0x10FFFF || (letter >= 0xD800 && letter <= 0xDFFF)) {
        return std::nullopt;
    }
    i += length;
    return letter;
}

} // namespace

std::optional<std::u32string> DecodeUtf8(std::string_view utf8) {
    std::u32string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::optional<char32_t> letter = Letter(utf8, i);
        if (!letter) {
            return std::nullopt;
        }
        text.push_back(*letter);
    }
    return text;
}

char32_t NextUtf8(std::string_view utf8, std::size_t& i) {
    if (const std::optional<char32_t> letter = Letter(utf8, i)) {
        return *letter;
    }
    // Stepping one byte means a cut sequence gives one U+FFFD per byte: E2 82 at the end fails at
    // E2 (too short), then at 82 (a continuation lead), so two.
    ++i;
    return U'\uFFFD';
}

std::u32string Utf8Letters(std::string_view utf8) {
    std::u32string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        text.push_back(NextUtf8(utf8, i));
    }
    return text;
}

std::string_view Utf8Prefix(std::string_view utf8, std::size_t bytes) {
    if (utf8.size() <= bytes) {
        return utf8;
    }
    // Steps back while the byte at the cut is a continuation byte, so the cut falls before a lead:
    // for C3 A9 with bytes 1, utf8[1] is A9, bytes becomes 0, and the result is empty.
    while (bytes > 0 && (static_cast<unsigned char>(utf8[bytes]) >> 6) == 2) {
        --bytes;
    }
    return utf8.substr(0, bytes);
}

void AppendUtf8(std::string& out, char32_t letter) {
    // The range picks the byte count; U+20AC takes three: 0xE0 | 2, 0x80 | 0x02, 0x80 | 0x2C, that
    // is E2 82 AC.
    if (letter < 0x80) {
        out += static_cast<char>(letter);
    } else if (letter < 0x800) {
        out += static_cast<char>(0xC0 | (letter >> 6));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    } else if (letter < 0x10000) {
        out += static_cast<char>(0xE0 | (letter >> 12));
        out += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (letter >> 18));
        out += static_cast<char>(0x80 | ((letter >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((letter >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (letter & 0x3F));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (const char32_t letter : text) {
        AppendUtf8(utf8, letter);
    }
    return utf8;
}

} // namespace pylons
