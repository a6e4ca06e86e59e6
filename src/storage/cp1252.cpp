/*
 * Gives the Windows-1252 conversions by handing each one to the general code-page functions with
 * the Western page, so each maps bytes and letters exactly as they do.
 */
#include "storage/cp1252.h"

#include "storage/code_page.h"

namespace pylons {

char32_t Cp1252ToUnicode(unsigned char byte) {
    return ToUnicode(CodePage::Western, byte);
}

unsigned char UnicodeToCp1252(char32_t code) {
    return FromUnicode(CodePage::Western, code);
}

std::u32string Cp1252ToU32(std::string_view bytes) {
    return Decode(CodePage::Western, bytes);
}

std::string U32ToCp1252(std::u32string_view text) {
    return Encode(CodePage::Western, text);
}

} // namespace pylons
