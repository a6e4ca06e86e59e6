/*
 * Builds the game's menus and the English phrases it shows or says: the caption, status-bar
 * panels, hints, move reports and descriptions of poles, rings and the board. The menu tables are
 * fixed arrays that Menus() returns as a span. The phrase functions keep no state; they join words
 * with numbers through Number and NumberText and share two helpers that list numbers.
 * BoardDescription names each pole in turn, while BoardAloud gathers the empty poles into one
 * closing phrase.
 */
#include "game/texts.h"

#include "game/text.h"

namespace pylons::texts {
namespace {

constexpr MenuItem kFileItems[] = {
    {"mnuSave", "&Save", Command::Save, ""},
    {"mnuLoad", "&Open", Command::Load, ""},
    {"mnuHiScore", "&Hiscore", Command::HiScore, "", true},
    {"mnuQuit", "&Quit", Command::Quit, "", true},
};
constexpr MenuItem kGameItems[] = {
    {"mnuUndo", "&Undo", Command::Undo, "Ctrl+Z"},
    {"mnuRedo", "&Redo", Command::Redo, "Ctrl+Shift+Z"},
    {"mnuRestart", "Re&start level", Command::Restart, "", true},
    {"mnuHint", "H&int", Command::Hint, "H", true},
    {"mnuSolve", "S&olve", Command::Solve, ""},
};
constexpr MenuItem kHelpItems[] = {
    {"mnuWeb", "&Web site", Command::Web, ""},
    {"mnuAbout", "&About", Command::About, "", true},
};
constexpr Menu kMenus[] = {
    {"mnuFile", "&File", kFileItems},
    {"mnuGame", "&Game", kGameItems},
    {"mnuHelp", "&Help", kHelpItems},
};

// Ring, pole and level numbers are plain std::to_string; move counts go through NumberText
// instead.
std::string Number(int n) {
    return std::to_string(n);
}

// Comma-separated with no "and": {1, 3, 5} gives "1, 3, 5"; an empty list gives an empty string.
std::string Joined(const std::vector<int>& numbers) {
    std::string joined;
    for (const int n : numbers) {
        joined += (joined.empty() ? "" : ", ") + Number(n);
    }
    return joined;
}

// "2", "2 and 3", "2, 3 and 4".
std::string Listed(const std::vector<int>& numbers) {
    std::string listed;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // The last of two or more numbers takes " and ": for {2, 3, 4}, i=1 adds ", 3" and i=2,
        // the last, adds " and 4".
        listed += (i == 0 ? "" : i + 1 == numbers.size() ? " and " : ", ") + Number(numbers[i]);
    }
    return listed;
}

} // namespace

std::span<const Menu> Menus() {
    return kMenus;
}

std::string Caption(int level) {
    return std::string(kTitle) + " - Level " + Number(level);
}

std::string MovesPanel(double moves) {
    return "Moves " + NumberText(moves);
}

std::string MovedPanel(double moves) {
    return "Moves = " + NumberText(moves);
}

std::string FastestPanel(std::string_view time) {
    return "Fastest time " + std::string(time);
}

// Only exactly one move left is singular; 0 gives "0 moves".
std::string HintWords(int ring, int pole, int movesLeft) {
    return "Hint: ring " + Number(ring) + " to pole " + Number(pole) + ", " + Number(movesLeft) +
           (movesLeft == 1 ? " move" : " moves") + " to go";
}

std::string Moved(int ring, int pole) {
    return "Ring " + Number(ring) + " to pole " + Number(pole);
}

std::string Stayed(int ring, int from, int target, int narrowerTop) {
    std::string said = "Ring " + Number(ring) + " stays on pole " + Number(from);
    // narrowerTop is only read when the ring was aimed at another pole.
    if (target != from) {
        said += ": ring " + Number(narrowerTop) + " on pole " + Number(target) + " is narrower";
    }
    return said;
}

std::string Finished(int level, double moves) {
    // Exact comparison with 1, so only a count of exactly one is singular.
    return "Level " + Number(level) + " finished in " + NumberText(moves) +
           (moves == 1 ? " move" : " moves");
}

std::string Lifted(int ring, int pole) {
    return "Ring " + Number(ring) + " lifted from pole " + Number(pole);
}

std::string PutBack(int ring, int pole) {
    return "Ring " + Number(ring) + " put back on pole " + Number(pole);
}

std::string PoleName(int pole) {
    return "Pole " + Number(pole);
}

std::string PoleDescription(int pole, const std::vector<int>& rings) {
    return PoleName(pole) + (rings.empty() ? ": no rings" : ": rings " + Joined(rings));
}

std::string RingDescription(int ring, int pole, bool free) {
    return "Ring " + Number(ring) + " on pole " + Number(pole) + (free ? ", can be moved" : "");
}

std::string LiftedOutline(int ring) {
    return "Ring " + Number(ring) + " lifted";
}

std::string BoardDescription(const Position& position) {
    const PoleStacks stacks = position.Stacks();
    std::string said = Caption(position.level);
    // Only the level's own poles are named; stacks are indexed from 0, and the poles are named
    // from 1.
    for (std::size_t p = 0; p < static_cast<std::size_t>(position.Poles()); ++p) {
        said += ". " + PoleDescription(static_cast<int>(p) + 1, stacks[p]);
    }
    return said;
}

std::string BoardAloud(const Position& position) {
    const PoleStacks stacks = position.Stacks();
    std::string said = "Level " + Number(position.level);
    std::vector<int> empty;
    for (std::size_t p = 0; p < static_cast<std::size_t>(position.Poles()); ++p) {
        if (stacks[p].empty()) {
            empty.push_back(static_cast<int>(p) + 1);
        } else {
            said += ". " + PoleDescription(static_cast<int>(p) + 1, stacks[p]);
        }
    }
    // With poles 2 and 3 empty this adds ". Poles 2 and 3: no rings"; with only pole 2 empty, ".
    // Pole 2: no rings".
    if (!empty.empty()) {
        said += (empty.size() == 1 ? ". Pole " : ". Poles ") + Listed(empty) + ": no rings";
    }
    return said;
}

} // namespace pylons::texts
