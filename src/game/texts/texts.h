#pragma once

#include "board/position.h"
#include "game/player/command.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Every word the player reads or hears, in one place: the messages, the captions and status
// texts, the menus, the small windows, the hint, the announcements and what a screen reader says
// of the board. Frontends take them from here unchanged (single-byte Windows-1252, like the
// game's files). Each text is written here in English, and read in the player's language when a
// catalogue of it is built in (po/, translated with gettext's tools): a sentence is always one
// text, with numbered places (%1, %2) for what goes in it, so that a translator can order it.

namespace pylons {
class MoCatalogue;
}

namespace pylons::texts {

// A text of the catalogue: its English words and, where the same English could need two
// translations, a context for the translator. Read, it gives the words in the language in use;
// the view stays valid for the whole run (the catalogues are built into the program).
class Msg {
public:
    constexpr explicit Msg(const char* english) : english_(english) {}
    constexpr Msg(const char* context, const char* english)
        : context_(context), english_(english) {}
    std::string_view View() const;
    operator std::string_view() const { return View(); }
    std::string Str() const { return std::string(View()); }
    constexpr const char* English() const { return english_; }
    constexpr const char* Context() const { return context_; }

private:
    const char* context_ = "";
    const char* english_;
};

// A text whose words follow a number: "%1 move to go", "%1 moves to go".
class Plural {
public:
    constexpr Plural(const char* one, const char* other) : one_(one), other_(other) {}
    std::string_view For(unsigned long n) const;
    constexpr const char* English() const { return one_; }

private:
    const char* one_;
    const char* other_;
};

// A text with its places filled: %1 by the first argument, %2 by the second, and so on.
std::string Format(std::string_view text, std::initializer_list<std::string> arguments);

// The languages the game speaks besides English ("cs", "de"... "uk").
std::vector<std::string> Languages();
// Speaks the first of the wanted languages ("de_AT" finds "de", "pt_PT" "pt_BR") that the game
// has, English when it has none of them; gives the language chosen, "" for English.
std::string UseLanguage(const std::vector<std::string>& wanted);
// The language in use, "" for English.
std::string_view Language();
// Speaks a catalogue of the caller's, which must outlive its use; nothing for English.
void UseCatalogue(const MoCatalogue* catalogue);

// Messages.
// TRANSLATORS: the game's name, the title of every message box. Keep it as it is unless the game
// is known by another name in your language.
inline constexpr Msg kTitle = Msg("Pylons");
// TRANSLATORS: a message box after levels 3 to 5, before the next level starts.
inline constexpr Msg kNextLevelSmall = Msg("Good, Next Level!");
// TRANSLATORS: a message box after levels 6 to 8, before the next level starts.
inline constexpr Msg kNextLevelLarge = Msg("Very good, next level");
// A message box after the last level, two lines ("\r\n" between them); Yes ends the game.
std::string AllDone();
// The message box when a finished level's result earns a place in the high scores.
inline constexpr std::array<Msg, 3> kPlaces = {
    // TRANSLATORS: a finished level's result earns the first of a level's three high scores.
    Msg("You score is good for FIRST place!"),
    // TRANSLATORS: a finished level's result earns the second of a level's three high scores.
    Msg("You score is good for SECOND place!"),
    // TRANSLATORS: a finished level's result earns the third of a level's three high scores.
    Msg("You score is good for THIRD place!"),
};
// TRANSLATORS: the prompt for the player's name after a high score.
inline constexpr Msg kNamePrompt = Msg("You name");
// TRANSLATORS: the title of the name prompt and of the high-score window.
inline constexpr Msg kNameTitle = Msg("Hiscore");
// TRANSLATORS: a message box when a file opened is not a saved game of Pylons.
inline constexpr Msg kNotASaveGame = Msg("Not A valid savegame");
// TRANSLATORS: a message box when the chosen file could not be written (a full disk, a folder
// the player may not write to).
inline constexpr Msg kNotSaved = Msg("The game could not be saved.");
// TRANSLATORS: a message box when a saved game could not be read at all.
inline constexpr Msg kNotLoaded = Msg("The game could not be loaded.");

// TRANSLATORS: printed where the game is started with no desktop to show its window on.
inline constexpr Msg kNoDisplay = Msg("Pylons needs a desktop to show its window: no display was "
                                      "found (neither DISPLAY nor WAYLAND_DISPLAY is set).");

// The buttons of the game's own dialogs (the name prompt, the small windows, a web page's
// messages); a desktop's message boxes carry the desktop's own.
// TRANSLATORS: the button that accepts a dialog, as your language's desktops call it.
inline constexpr Msg kOk = Msg("button", "OK");
// TRANSLATORS: the button that leaves a dialog without its answer.
inline constexpr Msg kCancel = Msg("button", "Cancel");
// TRANSLATORS: the buttons of the question after the last level (Yes ends the game).
inline constexpr Msg kYes = Msg("button", "Yes");
// TRANSLATORS: the buttons of the question after the last level (No plays on).
inline constexpr Msg kNo = Msg("button", "No");
// A file dialog given a folder that does not exist, three lines ("\r\n" between them); %1
// is the folder.
std::string FolderMissing();

// TRANSLATORS: the file dialog's filter: a description, "|", and the pattern of the saved
// games' files, which stays *.WIM.
inline constexpr Msg kFileFilter = Msg("Pylons games|*.WIM");
inline constexpr std::string_view kFileExtension = "WIM";

// The main window's menus, in order, each item naming the Command it chooses. The access key
// follows '&' (one to a menu, none the same within a menu); a shortcut is written as the
// desktop's key names ("Ctrl+Z"), empty for none.
struct MenuItem {
    std::string_view name; // the control's name, mnuSave to mnuAbout
    Msg caption;
    Command command;
    std::string_view shortcut; // the keys, as "Ctrl+Shift+Z"
    bool separatorBefore = false;
};
// A shortcut as a menu shows it, in the words of the player's language ("Strg+Umschalt+Z").
std::string ShortcutShown(std::string_view shortcut);
struct Menu {
    std::string_view name;
    Msg caption;
    std::span<const MenuItem> items;
};
std::span<const Menu> Menus();

// How to play: the rules, the mouse and the keys, several lines ("\r\n" between them).
std::string HowToPlay();

// The high-score window and the About window.
// The title of the high-score window: the name prompt's, translated once with it.
inline constexpr Msg kHiScoreCaption = kNameTitle;
// TRANSLATORS: the high-score window's label above its list of levels.
inline constexpr Msg kLevelLabel = Msg("Level");
// The high-score window's columns.
inline constexpr std::array<Msg, 3> kHiScoreColumns = {
    // TRANSLATORS: the high-score window's first column: the player's name.
    Msg("column", "Name"),
    // TRANSLATORS: the high-score window's second column: the time a level took.
    Msg("column", "Time"),
    // TRANSLATORS: the high-score window's third column: the moves a level took.
    Msg("column", "Moves"),
};
// TRANSLATORS: the title of the About window.
inline constexpr Msg kAboutCaption = Msg("About");
// The About window's title line, in large type: "Pylons Version 1.0".
std::string AboutTheme();
// TRANSLATORS: the About window, below its title line: who made the game.
inline constexpr Msg kAboutAuthor = Msg("by Wim Kolckenberger");

// The main window: its caption and the status panels.
std::string Caption(int level);                // "Pylons - Level 3"
std::string MovesAtStartPanel(double moves);   // "Moves 0", at a level's start or after loading
std::string MovesAfterDropPanel(double moves); // "Moves = 4", after a drop
std::string FastestPanel(std::string_view time);
// TRANSLATORS: what a screen reader calls the status bar.
inline constexpr Msg kStatusBarName = Msg("Status bar");

// The hint, on the board and aloud.
std::string HintWords(int ring, int pole, int movesLeft);

// Announcements: what a player who cannot see the board hears as it happens.
std::string Moved(int ring, int pole);
// A drop that left the ring where it was: on its own pole, or refused by a narrower top ring.
std::string Stayed(int ring, int from, int target, int narrowerTop);
std::string Finished(int level, double moves);
std::string Lifted(int ring, int pole);
std::string PutBack(int ring, int pole);
// What one event made the game say is said at once, in the order it came: each announcement is
// added to the words still to be said.
void AddSaid(std::string& toSay, std::string_view words);

// What a screen reader says of the board.
std::string PoleName(int pole);                                       // the pole's button: "Pole 2"
std::string PoleDescription(int pole, const std::vector<int>& rings); // "Pole 2: rings 5, 3"
std::string RingDescription(int ring, int pole, bool free); // "Ring 1 on pole 3, can be moved"
std::string LiftedOutline(int ring);                        // "Ring 1 lifted"
// The board's name: the caption, then every pole in play.
std::string BoardDescription(const Position& position);
// Said at a level's start and when the window gains the focus: "Level 4. Pole 1: rings 4, 3,
// 2, 1. Poles 2, 3 and 4: no rings".
std::string BoardAloud(const Position& position);

} // namespace pylons::texts
