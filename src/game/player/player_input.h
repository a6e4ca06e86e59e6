#pragma once

#include "game/form/frm_main.h"
#include "game/player/frame.h"
#include "game/texts/texts.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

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

// The one layer every frontend talks to: everything a frontend hands the game, in the terms
// every frontend has, and one Frame of everything it draws and says in return. The frontend
// starts the game (Start), passes on what the player did (the mouse, a pen or a finger at a point
// of the window in window units, a key, a menu's command, a menu opened, the focus lost or
// regained) and wakes the game when the frame asks; after each call it paints TakeFrame() and
// answers the question the frame holds. It decides no rule and works out no place itself.
class PlayerInput {
public:
    // The game as a frontend plays it: its questions go to `desktop`, its high scores live in
    // `hiScoreFile`; what it says and beeps comes with the frames.
    PlayerInput(Desktop& desktop, std::filesystem::path hiScoreFile);
    // For checks on a game set up by hand: what it says and beeps goes to that game's Desktop.
    explicit PlayerInput(frmMain& game);
    ~PlayerInput();
    PlayerInput(const PlayerInput&) = delete;
    PlayerInput& operator=(const PlayerInput&) = delete;

    // Starts the game at level 3: `screen` is the work area the window is centred on,
    // `windowHeight` the window's outside height (its client area, menu bar and frame), which
    // only the frontend knows.
    // A game a frontend kept (KeptGame) starts where it was left instead; one that could not
    // have been is refused before, by its decoding.
    void Start(ScreenSize screen, double windowHeight,
               const std::optional<KeptGame>& kept = std::nullopt);
    // The game in progress, for a frontend that may be taken away without the player's word:
    // what it keeps comes back through Start.
    KeptGame Kept() const { return game_.Kept(); }
    // The window now stands on a screen of this size: the next level is centred on it.
    void SetScreen(ScreenSize screen);

    // Everything to draw and say now, and what changed since the frame taken before, which the
    // frontend has painted. What was said and beeped since then comes once; the words wait while
    // the frontend says its window does not show yet (`shows`): nobody could hear them then, and
    // they come, all in order, with the first frame that does.
    Frame TakeFrame(bool shows = true);
    // The game the frames are made from, for checks that read it.
    const frmMain& Game() const { return game_; }

    // A ring moved by anything but the player's own drag (a pole's key, two taps, Undo, Redo,
    // Restart, a step of Solve) glides from its old place to its new one over kGlideMs: up its
    // pole, across and down, at an even speed. The move itself (its count, the clock, what is
    // said, a level's end) is made at once; any input lands a gliding ring first.
    static constexpr int kGlideMs = 200;
    // The scheme the player's system asks for, light or dark, and its colours where a
    // high-contrast theme gives them: the next frame is drawn in them.
    void SetScheme(look::Scheme scheme, std::optional<look::SystemColours> system = {}) {
        scheme_ = scheme;
        system_ = system;
    }
    // The player asked the system for less motion: rings land at once.
    void SetLessMotion(bool less);
    bool LessMotion() const { return game_.LessMotion; }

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
    // The system's frame, left and right together, in window units, for a frontend that counts
    // the level's window width as the window's outside (the Windows game): the client area is
    // that much narrower, and a point past it, over the frame or beyond, is outside. Without it
    // the client area is the whole window width.
    void SetFrameWidth(double width) { frameWidth_ = width; }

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
    void Run(Command command);
    // A saved game the desktop opened with the game (named on its command line).
    void Open(const std::filesystem::path& file);
    // Whether a menu item can be chosen now.
    bool Enabled(Command command) const;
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
    void Answer(const pylons::Answer& answer);

private:
    class Relay;
    // What the game said (once the window shows) and how often it beeped since the last frame,
    // into `frame`.
    void TakeRelayed(Frame& frame, bool shows);
    double ClientWidth() const { return game_.Window.Width - frameWidth_; }
    // Every gliding ring lands where it goes.
    void Land() { game_.Land(); }
    std::optional<Lift> TopRingOf(int pole) const;
    // The pole whose column a finger touches at a point: 0 beside every column.
    int FingerColumn(double x, double y) const;
    void Hold(Lift lift);
    bool PoleKey(int pole);
    void PutBack();
    // The held or carried ring put on a pole; `glide` where no drag carried it there.
    void Drop(int pole, bool glide);
    void StartSolving();
    void SolveStep();

    std::unique_ptr<Relay> relay_;
    std::unique_ptr<frmMain> own_;
    frmMain& game_;
    std::optional<Lift> lift_;
    Pointer pointer_ = Pointer::Mouse; // what carries the lifted ring, or taps
    bool tapping_ = false;             // a finger is down to put a held ring down
    bool wandered_ = false;            // the carried ring has been over another pole
    int placingsShown_ = 0;            // the window's placings that frames have carried
    std::optional<Frame> handed_;      // the frame taken last, which the frontend painted
    double frameWidth_ = 0;
    look::Scheme scheme_ = look::Scheme::Light;
    std::optional<look::SystemColours> system_;
    // What screen readers read of the board, worked out again only when the rings moved.
    struct Described {
        Position position;
        std::string board;
        std::array<std::string, 4> poles;
        std::array<std::string, 9> rings;
    };
    std::optional<Described> described_;
    double pressX_ = 0; // where the mouse took the lifted ring, and the ring's picture then
    double pressY_ = 0;
    double pictureLeft_ = 0;
    double pictureTop_ = 0;
    bool solving_ = false;
    std::int64_t nextStepAt_ = 0;
    int scoreWritesShown_ = 0; // HiScore.Dat's writes the frames have told of
};

} // namespace pylons
