#pragma once

#include "storage/cp1252.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace pylons::web {

// A JSON text written piece by piece: what the page reads of the game. The game's texts are
// Windows-1252 and become UTF-8 here, once.
class Json {
public:
    Json& Begin(char bracket) {
        Separate();
        text_ += bracket;
        first_ = true;
        return *this;
    }
    Json& End(char bracket) {
        text_ += bracket;
        first_ = false;
        return *this;
    }
    Json& Key(std::string_view key) {
        Separate();
        Quoted(key, false);
        text_ += ':';
        first_ = true; // the value follows without a comma
        return *this;
    }
    Json& Text(std::string_view gameText) {
        Separate();
        Quoted(gameText, true);
        return *this;
    }
    Json& Utf8(std::string_view utf8) {
        Separate();
        Quoted(utf8, false);
        return *this;
    }
    // Whole numbers as they are; others to a ten-thousandth, far below a device pixel of the
    // board (a gliding ring's place is such a number, sixty times a second).
    Json& Number(double value) {
        Separate();
        if (!(std::fabs(value) < 1e12)) {
            char number[32];
            std::snprintf(number, sizeof number, "%.17g", value);
            text_ += number;
            return *this;
        }
        auto scaled = static_cast<long long>(std::llround(value * 10000));
        if (scaled < 0) {
            text_ += '-';
            scaled = -scaled;
        }
        Digits(scaled / 10000);
        long long fraction = scaled % 10000;
        if (fraction != 0) {
            text_ += '.';
            for (long long unit = 1000; fraction != 0; unit /= 10) {
                text_ += static_cast<char>('0' + fraction / unit);
                fraction %= unit;
            }
        }
        return *this;
    }
    Json& Bool(bool value) {
        Separate();
        text_ += value ? "true" : "false";
        return *this;
    }
    Json& Null() {
        Separate();
        text_ += "null";
        return *this;
    }
    // A value written by another Json, as it stands.
    Json& Raw(std::string_view json) {
        Separate();
        text_ += json;
        return *this;
    }
    const std::string& Str() const { return text_; }

private:
    void Separate() {
        if (!first_) {
            text_ += ',';
        }
        first_ = false;
    }
    void Digits(long long whole) {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        while (count > 0) {
            text_ += digits[--count];
        }
    }
    void Quoted(std::string_view text, bool cp1252) {
        static constexpr char kHex[] = "0123456789abcdef";
        text_ += '"';
        for (std::size_t i = 0; i < text.size();) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte >= 0x80) {
                if (cp1252) {
                    AppendUtf8(text_, Cp1252ToUnicode(byte));
                    ++i;
                } else {
                    AppendUtf8(text_, NextCode(text, i));
                }
                continue;
            }
            if (byte == '"' || byte == '\\') {
                text_ += '\\';
                text_ += static_cast<char>(byte);
            } else if (byte < 0x20) {
                text_ += "\\u00";
                text_ += kHex[byte >> 4];
                text_ += kHex[byte & 0xF];
            } else {
                text_ += static_cast<char>(byte);
            }
            ++i;
        }
        text_ += '"';
    }

public:
    static void AppendUtf8(std::string& out, char32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    // UTF-8 as whole characters; a broken sequence gives U+FFFD.
    static std::u32string Utf8Codes(std::string_view utf8) {
        std::u32string codes;
        for (std::size_t i = 0; i < utf8.size();) {
            codes.push_back(NextCode(utf8, i));
        }
        return codes;
    }
    // The character that starts at `i`, which moves past it; a broken sequence gives U+FFFD and
    // moves one byte.
    static char32_t NextCode(std::string_view utf8, std::size_t& i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        const int length = byte < 0x80       ? 1
                           : byte >> 5 == 6  ? 2
                           : byte >> 4 == 14 ? 3
                           : byte >> 3 == 30 ? 4
                                             : 0;
        char32_t code = length == 1   ? byte
                        : length == 2 ? byte & 0x1Fu
                        : length == 3 ? byte & 0x0Fu
                                      : byte & 0x07u;
        bool whole = length > 0 && i + static_cast<std::size_t>(length) <= utf8.size();
        for (int k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
            whole = next >> 6 == 2;
            code = (code << 6) | (next & 0x3Fu);
        }
        i += whole ? static_cast<std::size_t>(length) : 1;
        return whole ? code : U'\uFFFD';
    }

private:
    std::string text_;
    bool first_ = true;
};

} // namespace pylons::web
