#pragma once

#include "storage/cp1252.h"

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
    Json& Number(double value) {
        Separate();
        char number[32];
        std::snprintf(number, sizeof number, "%.17g", value);
        text_ += number;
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
    const std::string& Str() const { return text_; }

private:
    void Separate() {
        if (!first_) {
            text_ += ',';
        }
        first_ = false;
    }
    void Quoted(std::string_view text, bool cp1252) {
        text_ += '"';
        for (const char32_t code : cp1252 ? Cp1252ToU32(text) : Utf8Codes(text)) {
            if (code == '"' || code == '\\') {
                text_ += '\\';
                text_ += static_cast<char>(code);
            } else if (code < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(code));
                text_ += escaped;
            } else {
                AppendUtf8(text_, code);
            }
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
            codes.push_back(whole ? code : U'\uFFFD');
            i += whole ? static_cast<std::size_t>(length) : 1;
        }
        return codes;
    }

private:
    std::string text_;
    bool first_ = true;
};

} // namespace pylons::web
