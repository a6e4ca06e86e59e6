#pragma once

#include "storage/utf8.h"

#include <string>
#include <string_view>

namespace pylons {

// Text as the player typed it, between UTF-16 and whole characters.
inline std::u32string ToUnicode(std::wstring_view wide) {
    std::u32string codes;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        const auto unit = static_cast<char32_t>(wide[i]);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size()) {
            const auto low = static_cast<char32_t>(wide[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                codes.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // Half a surrogate pair is no letter.
        codes.push_back(unit >= 0xD800 && unit <= 0xDFFF ? U'\uFFFD' : unit);
    }
    return codes;
}

inline std::wstring FromUnicode(std::u32string_view codes) {
    std::wstring wide;
    for (const char32_t code : codes) {
        if (code >= 0x10000) {
            wide.push_back(static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10)));
            wide.push_back(static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            wide.push_back(static_cast<wchar_t>(code));
        }
    }
    return wide;
}

// The game keeps its texts as UTF-8; Windows' wide functions take UTF-16.
inline std::wstring FromGameText(std::string_view utf8) {
    return FromUnicode(Utf8Letters(utf8));
}

// What the player typed, as the game keeps it.
inline std::string ToGameText(std::wstring_view wide) {
    return EncodeUtf8(ToUnicode(wide));
}

} // namespace pylons
