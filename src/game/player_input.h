#pragma once

#include "game/frm_main.h"
#include "game/texts.h"

#include <cstdint>
#include <optional>

namespace pylons {

// The keys the game knows; a frontend maps its own key codes to these (the digits 1 to 4 of the
// main keyboard and of the number pad are the pole keys) and every other key to Other.
enum class GameKey { Pole1 = 1, Pole2, Pole3, Pole4, Escape, Other };

// What pressed: a mouse, or a pen, which points as exactly, takes only the top ring under it; a
// finger takes a pole's top ring from anywhere in that pole's column.
enum class Pointer { Mouse, Pen, Finger };

// What a point of the main window's client area lies on, in window units.
struct Hit {
    enum class Kind { Outside, Surface, Ring, StatusBar };
    Kind kind = Kind::Outside;
    int ring = 0; // for a ring: 1 to 9
    friend bool operator==(const Hit&, const Hit&) = default;
};

// Everything a frontend hands the game, in the terms every frontend has, and everything it
// needs to draw what follows. The frontend passes on what the player did: the mouse at a point
// of the window (in window units), a key, a menu's command, a menu opened, the focus lost or
// regained, and a wake-up when the time the game asked for has come. Then it draws the game's
// controls (frmMain), Lifted(), which commands are Enabled(), answers the question Waiting(),
// and starts one timer for MsUntilWake(). It decides no rule itself.
class PlayerInput {
public:
    explicit PlayerInput(frmMain& game) : game_(game) {}
    PlayerInput(const PlayerInput&) = delete;
    PlayerInput& operator=(const PlayerInput&) = delete;

    static constexpr int kSolveStepMs = 500; // Solve makes a move this often

    // The ring in the player's hand, and where its outline stands (window units).
    struct Lift {
        int ring;  // 1 to 9
        int pole;  // where it was lifted from
        bool held; // it waits above its pole for a pole's key or a tap, rather than following
                   // the pointer
        // A held ring shows just above its pole's stack, as a drag would show it; a carried
        // one follows the pointer, at the place it was taken by.
        double OutlineLeft;
        double OutlineTop;
    };
    const std::optional<Lift>& Lifted() const { return lift_; }

    // What lies at a point of the client area: the status bar, a ring's picture (the higher
    // number on top where two meet), or the window's own surface (the board, the poles and the
    // small buttons above them), which is where a ring may be dropped.
    Hit HitTest(double x, double y) const;
    // The client area's width in window units, for a frontend whose window width takes in the
    // system's frame (the Windows game): a point past the client area, over the frame or beyond
    // it, is outside. Without it the client area is the whole window width.
    void SetClientWidth(double width) { clientWidth_ = width; }

    // The mouse, a pen or a finger pressed at a point. Any press stops Solve.
    // - A mouse or a pen lifts the top ring of a pole when it presses that ring; a held ring is
    //   put back first, the mouse taking over.
    // - A finger lifts the top ring of the pole whose column it presses (the board above the
    //   status bar, in the columns the drop goes by). Where a ring is held, the finger's tap
    //   puts it down instead, when the finger comes up.
    void PointerDown(double x, double y, Pointer pointer = Pointer::Mouse);
    // The pointer moved; `buttonHeld` says whether its button is still down, and a drag whose
    // button came up unseen ends there, dropping nothing.
    void PointerMove(double x, double y, bool buttonHeld);
    // The pointer let go.
    // - A mouse or a pen over the window surface drops the ring in that pole's column; anywhere
    //   else (a ring, the status bar, outside the window) the ring goes back and counts nothing.
    // - A finger drops the ring in the column it lets go in, over the rings too. Let go in the
    //   ring's own column, the ring stays held for a tap on the pole to put it on. A tap puts a
    //   held ring down on its pole, as the pole's key does; a tap on the ring's own pole, or
    //   beside every column, puts it back.
    void PointerUp(double x, double y);

    // The system took the pointer away (another window captured the mouse, the browser took a
    // touch for a gesture of its own): a ring the pointer carried, or that a tap was putting
    // down, goes back, with no move.
    void PointerLost();

    // A key pressed; false when it is not the game's, for the frontend to pass on. A pole's key
    // lifts that pole's top ring, or puts a ring lifted by its key down there (false when the
    // level has no such pole); Escape puts back a lifted ring, however it was lifted. Any key
    // stops Solve.
    bool Key(GameKey key);

    // A menu item, or its shortcut.
    void Run(texts::Command command);
    // A saved game the desktop opened with the game (named on its command line).
    void Open(const std::filesystem::path& file) { game_.LoadFile(file); }
    // Whether a menu item can be chosen now.
    bool Enabled(texts::Command command) const;
    // A menu opened: Solve stops where it is.
    void MenuOpened();

    // The window lost the focus: a lifted ring goes back, with no move.
    void FocusLost();
    // The window gained the focus: a player coming back to the game hears the board (not when
    // the focus comes back from the game's own dialog).
    void FocusGained();

    // The time the game asked for has come: the clock counts the seconds that passed, an old
    // hint goes, Solve makes its next move.
    void Wake();
    // How long until the game wants to be woken, in milliseconds; nothing while it has nothing
    // to do by itself.
    std::optional<int> MsUntilWake() const;

    bool Solving() const { return solving_; }
    // The question the game waits for, to show as a dialog; nothing when none waits.
    const Question* Waiting() const { return game_.Waiting(); }
    // The player's answer to it, when the Desktop could not answer at once.
    void Answer(const pylons::Answer& answer) { game_.Answered(answer); }

private:
    std::optional<Lift> TopRingOf(int pole) const;
    // The pole whose column a finger touches at a point: 0 beside every column.
    int FingerColumn(double x, double y) const;
    void Hold(Lift lift);
    bool PoleKey(int pole);
    void PutBack();
    void Drop(int pole);
    void StartSolving();
    void SolveStep();

    frmMain& game_;
    std::optional<Lift> lift_;
    Pointer pointer_ = Pointer::Mouse; // what carries the lifted ring, or taps
    bool tapping_ = false;             // a finger is down to put a held ring down
    std::optional<double> clientWidth_;
    double pressX_ = 0; // where the mouse took the lifted ring, and the ring's picture then
    double pressY_ = 0;
    double pictureLeft_ = 0;
    double pictureTop_ = 0;
    bool solving_ = false;
    std::int64_t nextStepAt_ = 0;
};

} // namespace pylons
