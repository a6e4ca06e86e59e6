#pragma once

#include "storage/code_page.h"
#include "storage/utf8.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pylons {

// A text field of exactly N letters. In the game its letters are Unicode, given as UTF-8; in a
// file, one byte a letter in a single-byte code page. A value is stored left-aligned, padded with
// spaces and cut at N letters; reading gives all N letters, padding included.
template <std::size_t N> class FixedText {
public:
    FixedText() : text_(N, ' ') {}
    explicit FixedText(std::string_view utf8) : FixedText() { Assign(utf8); }

    void Assign(std::string_view utf8) {
        text_.clear();
        std::size_t letters = 0;
        for (std::size_t i = 0; i < utf8.size() && letters < N; ++letters) {
            AppendUtf8(text_, NextUtf8(utf8, i));
        }
        text_.append(N - letters, ' ');
    }
    // Every character code 0, as in a table that was cleared before a short file was read.
    void Clear() { text_.assign(N, '\0'); }

    // The N letters as UTF-8.
    std::string_view View() const { return text_; }
    std::string Str() const { return text_; }
    static constexpr std::size_t size() { return N; }

    // The field as a file holds it, and taken from a file's bytes.
    std::array<std::uint8_t, N> Bytes(CodePage page) const {
        std::array<std::uint8_t, N> bytes{};
        std::size_t at = 0;
        for (std::size_t i = 0; i < text_.size() && at < N;) {
            bytes[at++] = FromUnicode(page, NextUtf8(text_, i));
        }
        return bytes;
    }
    void SetBytes(CodePage page, std::span<const std::uint8_t, N> bytes) {
        text_.clear();
        for (const std::uint8_t byte : bytes) {
            AppendUtf8(text_, ToUnicode(page, byte));
        }
    }

    friend bool operator==(const FixedText&, const FixedText&) = default;

private:
    std::string text_; // exactly N letters
};

} // namespace pylons
