#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pylons {

// The single-byte Windows code pages that names and times are written in, one byte a letter:
// the files hold bytes, and the letters they stand for depend on the code page of the system
// (Windows) or of the language the game plays in (elsewhere).
enum class CodePage {
    CentralEuropean = 1250, // Polish, Czech
    Cyrillic = 1251,        // Russian, Ukrainian
    Western = 1252,         // English, Dutch, German, French, Spanish, Italian, Portuguese
    Greek = 1253,
    Turkish = 1254,
};

// The code page of that number, where the game has it (GetACP's answer on Windows); none for
// a code page of more than one byte a letter (Chinese, Japanese, Korean, UTF-8) or one the game
// lacks.
std::optional<CodePage> SingleByteCodePage(unsigned number);

// The code page a language's letters are written in ("pl", "ru", "el"...; a region after it is
// left out); Western for a language the game does not know.
CodePage CodePageOfLanguage(std::string_view language);

// A byte as the letter it stands for. Every byte stands for one: a byte the code page leaves
// unassigned is the C1 control of the same number (below 0xA0) or the private letter Windows
// gives it, so that any file's bytes come back unchanged when written again.
char32_t ToUnicode(CodePage page, unsigned char byte);
// A letter as its byte; '?' for a letter the code page lacks, as Windows writes it.
unsigned char FromUnicode(CodePage page, char32_t letter);

std::u32string Decode(CodePage page, std::string_view bytes);
std::string Encode(CodePage page, std::u32string_view text);

} // namespace pylons
