#pragma once

#include "board/picture_box.h"
#include "game/player/box.h"
#include "game/player/command.h"
#include "game/player/desktop.h"

#include <array>
#include <optional>
#include <string>

namespace pylons {

// Everything a frontend draws and says after a call on PlayerInput, as one plain value: it
// paints what this holds, says what it says, and wakes the game when it asks. A frontend works
// out no box, no width and no flag of the game's for itself.
struct Frame {
    struct Ring {
        Box box; // where it is drawn now: gliding, somewhere between two places
        Rgb colour;
        Rgb light; // its raised edge, above and left
        Rgb dark;  // below and right
        bool visible = false;
        bool hinted = false; // the ring a hint names: framed
        std::string name;    // what a screen reader reads of it
        friend bool operator==(const Ring&, const Ring&) = default;
    };
    struct Pole {
        Box box;
        bool visible = false;
        bool hinted = false; // the pole a hint names: lit
        std::string name;
        friend bool operator==(const Pole&, const Pole&) = default;
    };
    // The small disabled buttons above the poles, the one over the pole under a drag selected.
    struct Option {
        Box box;
        bool visible = false;
        bool selected = false;
        std::string name;
        friend bool operator==(const Option&, const Option&) = default;
    };
    // The ring in the player's hand: its outline, where it is carried or held.
    struct Outline {
        int ring = 0;
        Box box;
        bool held = false; // waiting above its pole for a pole's key or a tap
        std::string name;
        friend bool operator==(const Outline&, const Outline&) = default;
    };
    struct Hint {
        Box box; // its least height; as tall as its words need where they take two lines
        std::string words;
        friend bool operator==(const Hint&, const Hint&) = default;
    };
    struct Panel {
        std::string text;
        Box box;
        friend bool operator==(const Panel&, const Panel&) = default;
    };
    // The window as the level sets it, its outside where a frontend counts its frame in (the
    // Windows game), and where it stands on its screen. Its place is worked out anew at every
    // level's start: `placed` says so once, in the next frame, and a frontend moves the window
    // only then; where the player puts it, it stays.
    struct Placement {
        double left = 0;
        double top = 0;
        double width = 0;
        double height = 0;
        bool placed = false;
    };
    // A question that waits for the player, to show as a dialog. Each question asked has an id
    // of its own: a frontend shows it once, and another question is another id, whatever it
    // says.
    struct Asked {
        int id = 0;
        Question question;
    };

    std::string caption;
    double width = 0; // the client area, the menu bar left out
    double height = 0;
    Placement window;
    std::string board; // the board as a screen reader reads it
    std::array<Ring, 9> rings;
    std::array<Pole, 4> poles;
    std::array<Option, 4> options;
    std::optional<Outline> outline;
    std::optional<Hint> hint;
    Box statusBar;
    std::array<Panel, 3> panels;
    std::array<bool, kCommands> enabled{}; // each menu item by its Command

    // What happened since the last frame: the words to say aloud, in order, joined, and the
    // beeps to sound.
    std::string said;
    int beeps = 0;
    // HiScore.Dat was written: a page, whose files live in memory, stores it in the browser.
    bool scoresWritten = false;

    // When to wake the game: at the screen's next frame while a ring glides, else after
    // `wakeMs`, else never.
    bool gliding = false;
    std::optional<int> wakeMs;

    // The question that waits for the player; nothing when none does.
    std::optional<Asked> question;
    bool unloaded = false; // the game is over: the frontend closes
};

} // namespace pylons
