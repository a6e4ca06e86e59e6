#include "game/texts/texts.h"

#include "game/texts/catalogue.h"
#include "game/texts/embedded_catalogues.h"
#include "game/texts/number_text.h"
#include "pylons_version.h"

#include <algorithm>

namespace pylons::texts {
namespace {

// The menus and their items. The letter after "&" is the access key, one that no other item of
// the same menu has (and File, Game and Help three different ones).
constexpr MenuItem kFileItems[] = {
    // TRANSLATORS: File menu, saves the game; "&" marks its access key, unique in the menu.
    {"mnuSave", Msg("menu", "&Save"), Command::Save, ""},
    // TRANSLATORS: File menu, opens a saved game; "&" marks its access key, unique in the menu.
    {"mnuLoad", Msg("menu", "&Open"), Command::Load, ""},
    // TRANSLATORS: File menu, the high scores; "&" marks its access key, unique in the menu.
    {"mnuHiScore", Msg("menu", "&Hiscore"), Command::HiScore, "", true},
    // TRANSLATORS: File menu, ends the game; "&" marks its access key, unique in the menu.
    {"mnuQuit", Msg("menu", "&Quit"), Command::Quit, "", true},
};
constexpr MenuItem kGameItems[] = {
    // TRANSLATORS: Game menu, takes a move back; "&" marks its access key, unique in the menu.
    {"mnuUndo", Msg("menu", "&Undo"), Command::Undo, "Ctrl+Z"},
    // TRANSLATORS: Game menu, makes it again; "&" marks its access key, unique in the menu.
    {"mnuRedo", Msg("menu", "&Redo"), Command::Redo, "Ctrl+Shift+Z"},
    // TRANSLATORS: Game menu, the level anew; "&" marks its access key, unique in the menu.
    {"mnuRestart", Msg("menu", "Re&start level"), Command::Restart, "", true},
    // TRANSLATORS: Game menu, the best next move; "&" marks its access key, unique in the menu.
    {"mnuHint", Msg("menu", "H&int"), Command::Hint, "H", true},
    // TRANSLATORS: Game menu, the game plays on; "&" marks its access key, unique in the menu.
    {"mnuSolve", Msg("menu", "S&olve"), Command::Solve, ""},
};
constexpr MenuItem kHelpItems[] = {
    // TRANSLATORS: Help menu, rules and keys; "&" marks its access key, unique in the menu.
    {"mnuHowToPlay", Msg("menu", "How to &play"), Command::HowToPlay, "F1"},
    // TRANSLATORS: Help menu, opens the web site; "&" marks its access key, unique in the menu.
    {"mnuWeb", Msg("menu", "&Web site"), Command::Web, "", true},
    // TRANSLATORS: Help menu, the About window; "&" marks its access key, unique in the menu.
    {"mnuAbout", Msg("menu", "&About"), Command::About, "", true},
};
constexpr Menu kMenus[] = {
    // TRANSLATORS: a menu of the menu bar; "&" marks its access key, unique in the bar.
    {"mnuFile", Msg("menu", "&File"), kFileItems},
    // TRANSLATORS: a menu of the menu bar; "&" marks its access key, unique in the bar.
    {"mnuGame", Msg("menu", "&Game"), kGameItems},
    // TRANSLATORS: a menu of the menu bar; "&" marks its access key, unique in the bar.
    {"mnuHelp", Msg("menu", "&Help"), kHelpItems},
};

// The catalogue in use: nothing for English.
const MoCatalogue* current = nullptr;
std::string currentLanguage;
// The built-in catalogues, read once.
struct Built {
    std::string language;
    MoCatalogue catalogue;
};
const std::vector<Built>& BuiltIn() {
    static const std::vector<Built> built = [] {
        std::vector<Built> all;
        for (const EmbeddedCatalogue& embedded : EmbeddedCatalogues()) {
            if (auto catalogue = MoCatalogue::Read(embedded.bytes)) {
                all.push_back({std::string(embedded.language), std::move(*catalogue)});
            }
        }
        return all;
    }();
    return built;
}

std::string Number(int n) {
    return std::to_string(n);
}

} // namespace

std::string_view Msg::View() const {
    if (current != nullptr) {
        if (const auto translated = current->Find(context_, english_)) {
            return *translated;
        }
    }
    return english_;
}

std::string_view Plural::For(unsigned long n) const {
    if (current != nullptr) {
        if (const auto translated = current->FindPlural("", one_, n)) {
            return *translated;
        }
    }
    return n == 1 ? one_ : other_;
}

std::string Format(std::string_view text, std::initializer_list<std::string> arguments) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        const auto index = static_cast<std::size_t>(next - '1');
        if (text[i] == '%' && next >= '1' && next <= '9' && index < arguments.size()) {
            out += *(arguments.begin() + index);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> Languages() {
    std::vector<std::string> languages;
    for (const Built& built : BuiltIn()) {
        languages.push_back(built.language);
    }
    return languages;
}

std::string UseLanguage(const std::vector<std::string>& wanted) {
    for (const std::string& code : wanted) {
        const std::string base = code.substr(0, code.find('_'));
        if (base == "en") {
            break; // English is asked for before any catalogue
        }
        // The language of that country, the language alone, then the language of another
        // country ("pt_PT" finds "pt_BR").
        for (const std::string& tried : {code, base, base + "_"}) {
            for (const Built& built : BuiltIn()) {
                if (built.language == tried ||
                    (tried.ends_with('_') && built.language.starts_with(tried))) {
                    current = &built.catalogue;
                    currentLanguage = built.language;
                    return currentLanguage;
                }
            }
        }
    }
    current = nullptr;
    currentLanguage.clear();
    return currentLanguage;
}

std::string_view Language() {
    return currentLanguage;
}

void UseCatalogue(const MoCatalogue* catalogue) {
    current = catalogue;
    currentLanguage = catalogue != nullptr ? "test" : "";
}

std::span<const Menu> Menus() {
    return kMenus;
}

namespace {

// A text of several lines, its lines joined as the game's messages join them.
std::string Lines(std::string_view text) {
    std::string joined;
    for (const char c : text) {
        joined += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    return joined;
}

} // namespace

std::string AllDone() {
    // TRANSLATORS: a message box after the last level; Yes ends the game. Two lines.
    return Lines(Msg("Very good you have made it!\nQuit?"));
}

std::string HowToPlay() {
    // TRANSLATORS: the Help menu's How to play, in a message box: the rules, the mouse and the
    // keys. The key names (Escape, H, Ctrl+Z, Ctrl+Shift+Z) are the keyboard's.
    return Lines(Msg("Move the whole tower from pole 1 to the last pole, one ring at a time. A "
                     "ring may only rest on an empty pole or on a wider ring.\n\n"
                     "With the mouse: drag the top ring of a pole and let it go over another "
                     "pole.\n\n"
                     "With the keys: press the number of a pole (1 to 4) to lift its top ring, "
                     "then the number of the pole to put it on; Escape puts it back.\n\n"
                     "H gives a hint, Ctrl+Z takes a move back and Ctrl+Shift+Z makes it again."));
}

std::string FolderMissing() {
    return Lines(
        // TRANSLATORS: a message box when the folder typed into a file dialog does not exist;
        // %1 is that folder. Three lines.
        Msg("%1\nThe folder does not exist.\nPlease verify the correct folder was given."));
}

std::string AboutTheme() {
    // TRANSLATORS: the About window's title line, in large type: the game's name and its
    // version; %1 is the version, such as 1.0.
    return Format(Msg("Pylons Version %1"), {PYLONS_VERSION});
}

std::string Caption(int level) {
    // TRANSLATORS: the main window's title; %1 is the level, 3 to 9.
    return Format(Msg("Pylons - Level %1"), {Number(level)});
}

std::string MovesAtStartPanel(double moves) {
    // TRANSLATORS: the status bar's first panel at a level's start and after loading a game.
    return Format(Msg("Moves %1"), {NumberText(moves)});
}

std::string MovesAfterDropPanel(double moves) {
    // TRANSLATORS: the status bar's first panel after a move.
    return Format(Msg("Moves = %1"), {NumberText(moves)});
}

std::string FastestPanel(std::string_view time) {
    // TRANSLATORS: the status bar's second panel; %1 is the level's best time, as 0:00:00.
    return Format(Msg("Fastest time %1"), {std::string(time)});
}

std::string HintWords(int ring, int pole, int movesLeft) {
    // TRANSLATORS: the hint, shown on the board and said aloud: which ring to move to which
    // pole, and the fewest moves left to the goal.
    return Format(Plural("Hint: ring %1 to pole %2, %3 move to go",
                         "Hint: ring %1 to pole %2, %3 moves to go")
                      .For(static_cast<unsigned long>(movesLeft)),
                  {Number(ring), Number(pole), Number(movesLeft)});
}

std::string Moved(int ring, int pole) {
    // TRANSLATORS: said to a screen reader after a move.
    return Format(Msg("Ring %1 to pole %2"), {Number(ring), Number(pole)});
}

std::string Stayed(int ring, int from, int target, int narrowerTop) {
    if (target == from) {
        // TRANSLATORS: said after a ring was let go over its own pole.
        return Format(Msg("Ring %1 stays on pole %2"), {Number(ring), Number(from)});
    }
    // TRANSLATORS: said after a drop the target pole refused: ring %1 stays on pole %2, since
    // ring %3 on top of pole %4 is narrower.
    return Format(Msg("Ring %1 stays on pole %2: ring %3 on pole %4 is narrower"),
                  {Number(ring), Number(from), Number(narrowerTop), Number(target)});
}

std::string Finished(int level, double moves) {
    // TRANSLATORS: said when a level is finished; %2 is the moves it took.
    return Format(Plural("Level %1 finished in %2 move", "Level %1 finished in %2 moves")
                      .For(static_cast<unsigned long>(std::clamp(moves, 0.0, 1e9))),
                  {Number(level), NumberText(moves)});
}

std::string Lifted(int ring, int pole) {
    // TRANSLATORS: said when a ring is picked up with its pole's key.
    return Format(Msg("Ring %1 lifted from pole %2"), {Number(ring), Number(pole)});
}

std::string PutBack(int ring, int pole) {
    // TRANSLATORS: said when Escape puts a ring back on its pole.
    return Format(Msg("Ring %1 put back on pole %2"), {Number(ring), Number(pole)});
}

std::string ShortcutShown(std::string_view shortcut) {
    std::string shown;
    while (!shortcut.empty()) {
        const std::size_t plus = shortcut.find('+');
        const std::string_view key = shortcut.substr(0, plus);
        if (!shown.empty()) {
            shown += '+';
        }
        if (key == "Ctrl") {
            // TRANSLATORS: the Control key in a menu item's shortcut ("Ctrl+Z"), as your
            // language's desktops write it.
            shown += Msg("key", "Ctrl").View();
        } else if (key == "Shift") {
            // TRANSLATORS: the Shift key in a menu item's shortcut ("Ctrl+Shift+Z"), as your
            // language's desktops write it.
            shown += Msg("key", "Shift").View();
        } else {
            shown += key;
        }
        shortcut = plus == std::string_view::npos ? std::string_view() : shortcut.substr(plus + 1);
    }
    return shown;
}

void AddSaid(std::string& toSay, std::string_view words) {
    if (words.empty()) {
        return;
    }
    if (!toSay.empty()) {
        toSay += ". ";
    }
    toSay += words;
}

std::string PoleName(int pole) {
    // TRANSLATORS: the name of the small button above a pole, for screen readers.
    return Format(Msg("Pole %1"), {Number(pole)});
}

std::string PoleDescription(int pole, const std::vector<int>& rings) {
    if (rings.empty()) {
        // TRANSLATORS: what a screen reader says of an empty pole.
        return Format(Msg("Pole %1: no rings"), {Number(pole)});
    }
    std::string listed;
    for (const int ring : rings) {
        // TRANSLATORS: between the numbers of a list of rings, "5, 3, 1".
        listed += (listed.empty() ? std::string() : Msg("list", ", ").Str()) + Number(ring);
    }
    // TRANSLATORS: what a screen reader says of a pole; %2 is its rings' numbers, bottom first.
    return Format(Plural("Pole %1: rings %2", "Pole %1: rings %2")
                      .For(static_cast<unsigned long>(rings.size())),
                  {Number(pole), listed});
}

std::string RingDescription(int ring, int pole, bool free) {
    if (free) {
        // TRANSLATORS: what a screen reader says of a ring that can be picked up.
        return Format(Msg("Ring %1 on pole %2, can be moved"), {Number(ring), Number(pole)});
    }
    // TRANSLATORS: what a screen reader says of a ring beneath another.
    return Format(Msg("Ring %1 on pole %2"), {Number(ring), Number(pole)});
}

std::string LiftedOutline(int ring) {
    // TRANSLATORS: what a screen reader says of the outline of a ring in the player's hand.
    return Format(Msg("Ring %1 lifted"), {Number(ring)});
}

std::string BoardDescription(const Position& position) {
    const PoleStacks stacks = position.Stacks();
    std::string said = Caption(position.level);
    for (std::size_t p = 0; p < static_cast<std::size_t>(position.Poles()); ++p) {
        // TRANSLATORS: what joins two sentences said one after the other.
        said += Msg("sentences", ". ").Str() + PoleDescription(static_cast<int>(p) + 1, stacks[p]);
    }
    return said;
}

std::string BoardAloud(const Position& position) {
    const PoleStacks stacks = position.Stacks();
    // TRANSLATORS: the start of what is said at a level's start; %1 is the level.
    std::string said = Format(Msg("Level %1"), {Number(position.level)});
    const std::string between = Msg("sentences", ". ").Str();
    std::vector<std::string> empty;
    for (std::size_t p = 0; p < static_cast<std::size_t>(position.Poles()); ++p) {
        if (stacks[p].empty()) {
            empty.push_back(Number(static_cast<int>(p) + 1));
        } else {
            said += between + PoleDescription(static_cast<int>(p) + 1, stacks[p]);
        }
    }
    if (empty.size() == 1) {
        said += between + Format(Msg("Pole %1: no rings"), {empty[0]});
    } else if (empty.size() == 2) {
        // TRANSLATORS: two poles with no rings on them.
        said += between + Format(Msg("Poles %1 and %2: no rings"), {empty[0], empty[1]});
    } else if (empty.size() == 3) {
        said += between +
                // TRANSLATORS: three poles with no rings on them.
                Format(Msg("Poles %1, %2 and %3: no rings"), {empty[0], empty[1], empty[2]});
    }
    return said;
}

} // namespace pylons::texts
