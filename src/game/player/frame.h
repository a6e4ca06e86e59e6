#pragma once

#include "board/picture_box.h"
#include "game/form/look.h"
#include "game/player/box.h"
#include "game/player/command.h"
#include "game/player/desktop.h"

#include <array>
#include <optional>
#include <string>

namespace pylons {

// Everything a frontend draws and says after a call on PlayerInput, as one plain value: it
// paints what `changed` says changed of what this holds, says what it says, and wakes the game
// when it asks. A frontend works out no box, no width, no flag of the game's and no difference
// from what it painted before for itself.
struct Frame {
    struct Ring {
        Box box; // where it is drawn now: gliding, somewhere between two places
        Rgb colour;
        Rgb light; // its raised edge, above and left
        Rgb dark;  // below and right
        Rgb frame; // the hint's frame around it, where it is hinted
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

    // The scheme the system asks for, and the colours of each role in it.
    look::Scheme scheme = look::Scheme::Light;
    look::Palette palette = look::kLight;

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

    // When to wake the game, in milliseconds from now; kNextFrame, at the screen's next frame,
    // while a ring glides; nothing when it has nothing to do by itself.
    static constexpr int kNextFrame = 0;
    std::optional<int> wakeMs;

    // The question that waits for the player; nothing when none does.
    std::optional<Asked> question;
    bool unloaded = false; // the game is over: the frontend closes

    // What one part of the frame changed since the frame handed before.
    struct Change {
        bool box = false;   // moved or resized
        bool look = false;  // its colours, its hint's frame or light, its mark, held or carried
        bool name = false;  // what a screen reader reads of it, or the words it shows
        bool shown = false; // shown or hidden
        bool Any() const { return box || look || name || shown; }
        friend bool operator==(const Change&, const Change&) = default;
    };
    // What the frame changed since the one handed before, part by part: a frontend touches
    // these and nothing else, since a toolkit's call costs a look at the window and every new
    // name is an event a screen reader may speak. The first frame changes everything, and so
    // does All(), for a frontend that must draw everything again (a new DPI, a new fit).
    struct Changes {
        bool scheme = false; // every colour: a frontend draws everything again
        bool caption = false;
        bool size = false;  // the client area, or the window's outside
        bool board = false; // the board's words, or whether rings glide
        std::array<Change, 9> rings{};
        std::array<Change, 4> poles{};
        std::array<Change, 4> options{};
        bool statusBar = false;
        std::array<Change, 3> panels{}; // a panel's box, or its text as its name
        Change hint;                    // its box, its words as its name
        Change outline;
        bool enabled = false;  // the menus' items
        bool question = false; // a question asked, or the one that waited answered
        static Changes All();
        friend bool operator==(const Changes&, const Changes&) = default;
    };
    Changes changed;

    // A ring glides: the game wakes at the screen's next frame.
    bool Gliding() const { return wakeMs == kNextFrame; }
};

// What changed from one frame to the next, everything where there was none before.
Frame::Changes ChangesBetween(const Frame* before, const Frame& now);

} // namespace pylons
