#pragma once

#include "storage/utf8.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace pylons::web {

// A JSON text written piece by piece: what the page reads of the game. The game's texts are
// UTF-8 already; what is not becomes U+FFFD here.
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
        Quoted(key);
        text_ += ':';
        first_ = true; // the value follows without a comma
        return *this;
    }
    Json& Text(std::string_view utf8) {
        Separate();
        Quoted(utf8);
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
    void Quoted(std::string_view text) {
        static constexpr char kHex[] = "0123456789abcdef";
        text_ += '"';
        for (std::size_t i = 0; i < text.size();) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte >= 0x80) {
                AppendUtf8(text_, NextUtf8(text, i));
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

private:
    std::string text_;
    bool first_ = true;
};

} // namespace pylons::web
