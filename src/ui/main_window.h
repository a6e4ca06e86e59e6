#pragma once

#include "game/player/player_input.h"
#include "ui/qt_desktop.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QRadioButton;

namespace pylons {

class Announcer;
class DragOutline;
class PoleShape;
class RingPicture;

// frmMain's window. It hands the mouse, the keys, the menus, the focus and its one timer to the
// game (PlayerInput), draws the game's state after every event it hands on, and holds no game
// state of its own.
class MainWindow final : public QMainWindow {
    Q_OBJECT
public:
    // hiScoreFile is HiScore.Dat, wherever the program keeps it.
    explicit MainWindow(const std::filesystem::path& hiScoreFile);
    ~MainWindow() override;

    // The game's frame the window painted last: what a check reads of the game.
    const Frame& Shown() const { return shown_; }

    // A saved game the player opened the game with.
    void Open(const std::filesystem::path& file);
    // Draws every control as the game's frame says, says and beeps what it holds, and sets the
    // timer for the next wake-up.
    void Refresh();
    // Whether the desktop asked for less motion: no ring glides.
    bool LessMotion() const { return input_.LessMotion(); }
    // The desktop's scheme, dark or light, and whether its player asked for more contrast: the
    // window and its dialogs are drawn in it from the next frame on.
    void SetScheme(bool dark, bool moreContrast);
    // The time the game counts, from a clock a check moves by hand.
    void SetClock(std::function<std::int64_t()> now) { desktop_.SetClock(std::move(now)); }

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The mouse on the board, and the menu bar's keyboard mode.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // main_window_layout.cpp: the controls, built as the game describes them.
    void BuildMenus();
    void BuildBoard();
    // Asks the desktop whether its player wants less motion, a dark scheme or more contrast, and
    // listens for a change.
    void ReadDesktopSettings();
    // The colours of the frame's scheme, for the window, its dialogs and the board.
    void ShowScheme(const Frame& frame);
    // Draws the window, its widgets and the dialogs to come in these colours.
    void UsePalette(const look::Palette& palette);

    void Run(Command command);
    // A mouse event on the board, in window units; true when it was the board's.
    bool Mouse(QEvent* event);
    void ShowBoard(const Frame& frame);
    void ShowOutline(const Frame& frame);
    void ShowHint(const Frame& frame);

    QtDesktop desktop_;
    PlayerInput input_;
    QWidget* board_ = nullptr;
    std::array<QRadioButton*, 4> optPaal_{};
    std::array<PoleShape*, 4> shpPaal_{};
    std::array<RingPicture*, 9> picRing_{};
    DragOutline* outline_ = nullptr;
    QWidget* stbStatusBar_ = nullptr;
    std::array<QLabel*, 3> panels_{};
    QLabel* hintText_ = nullptr;
    Announcer* announcer_ = nullptr;
    std::map<Command, QAction*> actions_;
    QTimer wake_; // when the game asked to be woken: its clock, its hint, Solve, a glide
    // Owns the questions to the desktop about its settings. It goes before the window's own
    // parts, and its answers die with it: a gsettings still running when the window closes is
    // stopped, and its last word is not heard by a window half taken down.
    std::unique_ptr<QObject> settingsWatch_;
    bool dark_ = false;
    bool moreContrast_ = false;
    look::Palette palette_ = look::kLight; // what the board's widgets are drawn in
    Frame shown_;                          // the frame painted last
};

} // namespace pylons
