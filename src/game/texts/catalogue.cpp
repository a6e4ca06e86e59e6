/*
 * Reads a compiled gettext catalogue held in memory, evaluates its plural rule, and turns locale
 * names into language codes. MoCatalogue::Read checks the header and both string tables, builds
 * entries that point into the caller's bytes, requires them to be sorted, then takes the plural
 * rule from the header entry. Lookup binary-searches those entries; Find and FindPlural build on
 * it, and PluralIndex runs the stored rule through PluralRule on every call.
 * LanguagesFromEnvironment and LanguagesFromList cut locale names down to codes through Code.
 */
#include "game/texts/catalogue.h"

#include "storage/utf8.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace pylons {
namespace {

// Matched when the first word is read little-endian; the swapped value means the file's words are
// big-endian.
constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kMagicSwapped = 0xde120495;

// The plural rule's C expression, read by recursive descent: each function reads one level of
// C's precedence, from the conditional down to a number, n, or a bracketed expression.
class PluralRule {
public:
    // Each instance parses and evaluates in one pass for one n, so it is built fresh per
    // evaluation. Arithmetic is unsigned and wraps.
    PluralRule(std::string_view text, unsigned long n) : text_(text), n_(n) {}

    // Fails on a syntax error, a division by zero, too deep nesting, or leftover text: "n%10==1 &&
    // n%100!=11 ? 0 : 1" with n = 21 gives 1 && 1, so 0, and the whole text is consumed.
    std::optional<unsigned long> Value() {
        const unsigned long value = Conditional();
        Skip();
        if (failed_ || at_ != text_.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    void Skip() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])) != 0) {
            ++at_;
        }
    }
    // Skips leading whitespace first, so tokens may be spaced freely.
    bool Take(std::string_view token) {
        Skip();
        if (text_.substr(at_, token.size()) != token) {
            return false;
        }
        // "<" is not the start of "<=", nor "!" of "!=", nor "|" or "&" a half of "||" or "&&".
        if (token.size() == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '=' &&
            (token == "<" || token == ">" || token == "!" || token == "=")) {
            return false;
        }
        at_ += token.size();
        return true;
    }
    unsigned long Conditional() {
        const unsigned long condition = Or();
        if (!Take("?")) {
            return condition;
        }
        // Recursing here makes "a ? b : c ? d : e" group to the right, as in C.
        const unsigned long yes = Conditional();
        if (!Take(":")) {
            failed_ = true;
            return 0;
        }
        const unsigned long no = Conditional();
        return condition != 0 ? yes : no;
    }
    unsigned long Or() {
        unsigned long value = And();
        while (Take("||")) {
            const unsigned long right = And();
            value = (value != 0 || right != 0) ? 1 : 0;
        }
        return value;
    }
    unsigned long And() {
        unsigned long value = Equality();
        while (Take("&&")) {
            const unsigned long right = Equality();
            value = (value != 0 && right != 0) ? 1 : 0;
        }
        return value;
    }
    unsigned long Equality() {
        unsigned long value = Relation();
        for (;;) {
            if (Take("==")) {
                value = value == Relation() ? 1 : 0;
            } else if (Take("!=")) {
                value = value != Relation() ? 1 : 0;
            } else {
                return value;
            }
        }
    }
    // Two-character operators are tried before "<" and ">", which Take also refuses when followed
    // by "=".
    unsigned long Relation() {
        unsigned long value = Sum();
        for (;;) {
            if (Take("<=")) {
                value = value <= Sum() ? 1 : 0;
            } else if (Take(">=")) {
                value = value >= Sum() ? 1 : 0;
            } else if (Take("<")) {
                value = value < Sum() ? 1 : 0;
            } else if (Take(">")) {
                value = value > Sum() ? 1 : 0;
            } else {
                return value;
            }
        }
    }
    unsigned long Sum() {
        unsigned long value = Product();
        for (;;) {
            if (Take("+")) {
                value += Product();
            } else if (Take("-")) {
                value -= Product();
            } else {
                return value;
            }
        }
    }
    unsigned long Product() {
        unsigned long value = Unary();
        for (;;) {
            if (Take("*")) {
                value *= Unary();
            } else if (Take("/") || Take("%")) {
                // Take has just consumed the operator, so the character before at_ tells "/" from
                // "%".
                const bool divide = text_[at_ - 1] == '/';
                const unsigned long right = Unary();
                if (right == 0) {
                    failed_ = true; // a rule that divides by zero is no rule
                    return 0;
                }
                value = divide ? value / right : value % right;
            } else {
                return value;
            }
        }
    }
    unsigned long Unary() {
        // Each bracket or "!" recurses through Unary, so this counter bounds the stack depth.
        if (++depth_ > 100) {
            failed_ = true; // brackets nested beyond any real rule
            return 0;
        }
        unsigned long value = 0;
        if (Take("!")) {
            value = Unary() == 0 ? 1 : 0;
        } else if (Take("(")) {
            value = Conditional();
            if (!Take(")")) {
                failed_ = true;
            }
        } else if (Take("n")) {
            value = n_;
        } else {
            // A literal is plain decimal digits; no digit at all marks the rule unreadable.
            Skip();
            const std::size_t start = at_;
            while (at_ < text_.size() &&
                   std::isdigit(static_cast<unsigned char>(text_[at_])) != 0) {
                value = value * 10 + static_cast<unsigned long>(text_[at_] - '0');
                ++at_;
            }
            failed_ = failed_ || at_ == start;
        }
        --depth_;
        return value;
    }

    std::string_view text_;
    unsigned long n_;
    std::size_t at_ = 0;
    int depth_ = 0;
    bool failed_ = false;
};

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.remove_suffix(1);
    }
    return text;
}

// Context and text are joined by 0x04, the layout gettext uses for keys in the original table, so
// the built key compares directly with the file's.
std::string Key(std::string_view context, std::string_view english) {
    std::string key;
    if (!context.empty()) {
        key.reserve(context.size() + 1 + english.size());
        key.append(context).push_back('\x04');
    }
    key.append(english);
    return key;
}

// "nl_NL.UTF-8@euro" as "nl_NL", "de-DE" as "de_DE"; nothing for English's "C" and "POSIX".
std::string Code(std::string_view locale) {
    // std::min picks whichever of '.' and '@' comes first; with neither, npos keeps the whole
    // name.
    locale = Trimmed(locale.substr(0, std::min(locale.find('.'), locale.find('@'))));
    if (locale == "C" || locale == "POSIX") {
        return std::string();
    }
    std::string code;
    for (const char c : locale) {
        code.push_back(c == '-' ? '_' : c);
    }
    return code;
}

} // namespace

std::optional<unsigned long> EvaluatePlural(std::string_view rule, unsigned long n) {
    return PluralRule(rule, n).Value();
}

std::optional<MoCatalogue> MoCatalogue::Read(std::span<const std::uint8_t> bytes) {
    // 28 bytes hold the header fields read below; with that minimum the dereference of the magic
    // word cannot hit an empty optional.
    if (bytes.size() < 28) {
        return std::nullopt;
    }
    // Reads four bytes as a 32-bit word, highest byte from at+3 unless swapped; nothing when fewer
    // than four bytes remain.
    const auto word = [&bytes](std::size_t at, bool swapped) -> std::optional<std::uint32_t> {
        if (at > bytes.size() || bytes.size() - at < 4) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const std::size_t index = swapped ? at + i : at + 3 - i;
            value = (value << 8) | bytes[index];
        }
        return value;
    };
    const std::uint32_t magic = *word(0, false);
    if (magic != kMagic && magic != kMagicSwapped) {
        return std::nullopt;
    }
    const bool swapped = magic == kMagicSwapped;
    // Header words at 8, 12 and 16: the number of strings and the offsets of the original and
    // translation tables.
    const auto count = word(8, swapped);
    const auto originals = word(12, swapped);
    const auto translations = word(16, swapped);
    // Each string takes 8 bytes in each table, so a count above size/8 cannot fit and is refused
    // before the loop runs.
    if (!count || !originals || !translations || *count > bytes.size() / 8) {
        return std::nullopt;
    }
    // A string of a table: its length and offset, within the file and ended by a 0.
    const auto text = [&](std::uint32_t table,
                          std::uint32_t index) -> std::optional<std::string_view> {
        // A table entry is 8 bytes: the length, then the offset of the string.
        const auto length = word(static_cast<std::size_t>(table) + 8u * index, swapped);
        const auto offset = word(static_cast<std::size_t>(table) + 8u * index + 4, swapped);
        // The string plus its terminating 0 must lie inside the file, and that 0 must be there.
        if (!length || !offset || *offset > bytes.size() || bytes.size() - *offset <= *length ||
            bytes[*offset + *length] != 0) {
            return std::nullopt;
        }
        return std::string_view(reinterpret_cast<const char*>(bytes.data()) + *offset, *length);
    };
    MoCatalogue catalogue;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto original = text(*originals, i);
        const auto translation = text(*translations, i);
        // Texts are UTF-8, the translations' plural forms each ended by a 0.
        if (!original || !translation || !IsUtf8(*original) || !IsUtf8(*translation)) {
            return std::nullopt;
        }
        // A plural text keeps its English plural after a 0: the key is the singular.
        const std::string_view key = original->substr(0, original->find('\0'));
        // Keys and translations are views into bytes, which is why the caller's buffer must
        // outlive the catalogue.
        catalogue.entries_.push_back({key, *translation});
    }
    // Lookup relies on lower_bound, so an unsorted table would miss entries; it is refused
    // instead.
    if (!std::is_sorted(catalogue.entries_.begin(), catalogue.entries_.end(),
                        [](const Entry& a, const Entry& b) { return a.key < b.key; })) {
        return std::nullopt;
    }
    // The header, the translation of the empty text, names the plural rule.
    catalogue.plural_ = "n != 1";
    // Without a header or a Plural-Forms line, the defaults stay: rule "n != 1" and two forms.
    if (const Entry* header = catalogue.Lookup({}, {})) {
        const std::string_view lines = header->translation;
        const std::size_t at = lines.find("Plural-Forms:");
        if (at != std::string_view::npos) {
            // 13 is the length of "Plural-Forms:"; only the rest of that line is read.
            std::string_view forms = lines.substr(at + 13);
            forms = forms.substr(0, forms.find('\n'));
            const std::size_t count_at = forms.find("nplurals=");
            // The rule is searched after "nplurals=" (9 characters) so the count's own text is not
            // taken for it.
            const std::size_t rule_at =
                forms.find("plural=", count_at == std::string_view::npos ? 0 : count_at + 9);
            if (count_at == std::string_view::npos || rule_at == std::string_view::npos) {
                return std::nullopt;
            }
            // The count is itself read as an expression; "nplurals=2; plural=(n > 1);" gives 2 and
            // the rule "(n > 1)".
            const auto forms_count = EvaluatePlural(
                Trimmed(forms.substr(count_at + 9, forms.find(';', count_at) - count_at - 9)), 0);
            std::string_view rule = forms.substr(rule_at + 7);
            rule = Trimmed(rule.substr(0, rule.find(';')));
            // Evaluating the rule for n = 1 proves it parses, so later failures in PluralIndex
            // come only from values such as a division by zero.
            if (!forms_count || *forms_count == 0 || *forms_count > 6 || !EvaluatePlural(rule, 1)) {
                return std::nullopt;
            }
            catalogue.forms_ = *forms_count;
            catalogue.plural_ = std::string(rule);
        }
    }
    return catalogue;
}

const MoCatalogue::Entry* MoCatalogue::Lookup(std::string_view context,
                                              std::string_view english) const {
    const std::string key = Key(context, english);
    const auto found =
        std::lower_bound(entries_.begin(), entries_.end(), key,
                         [](const Entry& e, const std::string& k) { return e.key < k; });
    // lower_bound gives the first key not below the wanted one; only an exact match counts.
    return found != entries_.end() && found->key == key ? &*found : nullptr;
}

std::optional<std::string_view> MoCatalogue::Find(std::string_view context,
                                                  std::string_view english) const {
    const Entry* entry = Lookup(context, english);
    // An empty translation means untranslated, so callers fall back to the English; for a plural
    // entry only the first form is returned.
    if (entry == nullptr || entry->translation.empty()) {
        return std::nullopt;
    }
    return entry->translation.substr(0, entry->translation.find('\0'));
}

unsigned long MoCatalogue::PluralIndex(unsigned long n) const {
    // If the rule fails for this n, English's choice is used: 0 for one, 1 otherwise.
    const unsigned long index = EvaluatePlural(plural_, n).value_or(n == 1 ? 0 : 1);
    // An index past the last form is clamped to it: with two forms, a rule giving 2 yields 1.
    return index < forms_ ? index : forms_ - 1;
}

std::optional<std::string_view>
MoCatalogue::FindPlural(std::string_view context, std::string_view english, unsigned long n) const {
    const Entry* entry = Lookup(context, english);
    if (entry == nullptr) {
        return std::nullopt;
    }
    std::string_view forms = entry->translation;
    // Skips one 0-ended form per step: for index 2 the text after the second 0 is used.
    for (unsigned long i = PluralIndex(n); i > 0; --i) {
        const std::size_t end = forms.find('\0');
        if (end == std::string_view::npos) {
            return std::nullopt; // fewer forms than the rule asks for
        }
        forms.remove_prefix(end + 1);
    }
    forms = forms.substr(0, forms.find('\0'));
    // An empty form counts as untranslated, so the caller's English is used.
    if (forms.empty()) {
        return std::nullopt;
    }
    return forms;
}

std::vector<std::string> LanguagesFromList(std::string_view list, char separator) {
    std::vector<std::string> languages;
    while (!list.empty()) {
        const std::size_t end = list.find(separator);
        // Empty pieces and "C" or "POSIX" give an empty code and are dropped.
        const std::string code = Code(list.substr(0, end));
        if (!code.empty()) {
            languages.push_back(code);
        }
        // After the last separator the list is emptied, ending the loop.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    return languages;
}

std::vector<std::string> LanguagesFromEnvironment(const char* language, const char* lcAll,
                                                  const char* lcMessages, const char* lang) {
    std::vector<std::string> languages;
    // LANGUAGE comes first and may add several codes; an empty value adds none.
    if (language != nullptr) {
        languages = LanguagesFromList(language, ':');
    }
    // Only the first non-empty of LC_ALL, LC_MESSAGES and LANG is used, appended after LANGUAGE's
    // codes.
    for (const char* locale : {lcAll, lcMessages, lang}) {
        if (locale != nullptr && *locale != '\0') {
            for (const std::string& code : LanguagesFromList(locale, ':')) {
                languages.push_back(code);
            }
            break; // the first of the three that is set is the locale
        }
    }
    return languages;
}

} // namespace pylons
