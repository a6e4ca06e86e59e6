#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pylons {

// A compiled gettext catalogue (.mo) of the game's texts in one language, read in place from its
// bytes, which must outlive it: a sorted table of the English texts (with their context, where
// they have one, before a 0x04) and their translations, and the language's rule for plural
// forms. The game's catalogues are UTF-8, like all of its texts.
class MoCatalogue {
public:
    // Nothing for bytes that are no catalogue: too short, a wrong magic number, tables that
    // point outside the file, a text that is not UTF-8, or a plural rule that cannot be read.
    static std::optional<MoCatalogue> Read(std::span<const std::uint8_t> bytes);
    // Bytes that end with the statement cannot hold a catalogue's texts.
    static std::optional<MoCatalogue> Read(std::vector<std::uint8_t>&&) = delete;

    // The translation of a text, if the catalogue has one (an empty translation is none).
    std::optional<std::string_view> Find(std::string_view context, std::string_view english) const;
    // The translation of a text with a plural form, for the number n.
    std::optional<std::string_view> FindPlural(std::string_view context, std::string_view english,
                                               unsigned long n) const;
    // Which of the language's plural forms the number n takes (0 for the first).
    unsigned long PluralIndex(unsigned long n) const;
    unsigned long PluralForms() const { return forms_; }

private:
    struct Entry {
        std::string_view key;         // context "\x04" English, or the English alone
        std::string_view translation; // the plural forms one after the other, each ended by 0
    };
    const Entry* Lookup(std::string_view context, std::string_view english) const;

    std::vector<Entry> entries_; // sorted by key, as the file keeps them
    std::string plural_;         // the language's rule: "(n != 1)", "(n > 1)"...
    unsigned long forms_ = 2;
};

// Evaluates a gettext plural rule (the C expression of a catalogue's Plural-Forms, in n) for a
// number; nothing for a rule that cannot be read.
std::optional<unsigned long> EvaluatePlural(std::string_view rule, unsigned long n);

// The languages a player asks for, most wanted first, as their codes ("nl", "de_AT", "fr"):
// from the environment of a POSIX system (LANGUAGE, a list such as "fr:de", then the first of
// LC_ALL, LC_MESSAGES and LANG that is set), or from a list such as the browser's or Windows'
// ("de-DE", "en-US"). The encoding and modifier of a locale ("nl_NL.UTF-8@euro") are left out;
// "C" and "POSIX" ask for English.
std::vector<std::string> LanguagesFromEnvironment(const char* language, const char* lcAll,
                                                  const char* lcMessages, const char* lang);
std::vector<std::string> LanguagesFromList(std::string_view list, char separator);

} // namespace pylons
