#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pylons {

// Texts inside the game are UTF-8; these read and write it a letter (a Unicode code point) at a
// time.

// The letters of text that must be UTF-8 (a catalogue's): nothing for bytes that are not, a
// broken, cut or overlong sequence, a surrogate half, or a code past U+10FFFF.
std::optional<std::u32string> DecodeUtf8(std::string_view utf8);
inline bool IsUtf8(std::string_view bytes) {
    return DecodeUtf8(bytes).has_value();
}

// The letter that starts at `i` of text from outside (a name typed in a browser), which moves
// past it; where no letter starts, U+FFFD, and one byte on.
char32_t NextUtf8(std::string_view utf8, std::size_t& i);
std::u32string Utf8Letters(std::string_view utf8);

// At most `bytes` bytes of UTF-8, cut where a letter starts.
std::string_view Utf8Prefix(std::string_view utf8, std::size_t bytes);

void AppendUtf8(std::string& out, char32_t letter);
std::string EncodeUtf8(std::u32string_view text);

} // namespace pylons
