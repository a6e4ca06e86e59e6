#pragma once

#include "board/paal.h"
#include "board/picture_box.h"
#include "board/position.h"
#include "board/ring.h"
#include "board/rules.h"
#include "game/form/controls.h"
#include "game/form/kept_game.h"
#include "game/form/move_history.h"
#include "game/player/box.h"
#include "game/player/desktop.h"
#include "game/texts/texts.h"
#include "solver/solver.h"
#include "storage/hiscore.h"
#include "storage/hiscore_keeper.h"
#include "storage/savegame.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pylons {

// The main window's game: its level, moves, poles and rings, the state of its controls, and
// every handler a player reaches by dragging, by the clock or by the menus. It opens no window
// itself: it puts its questions (messages, the name prompt, the file dialog, the small windows)
// to the Desktop once the handler that raised them is done, and goes on from the answer, which
// may come at once or later.
class frmMain final : private PaalOwner {
public:
    // hiScoreFile is HiScore.Dat, wherever the program keeps it.
    frmMain(Desktop& desktop, std::filesystem::path hiScoreFile);
    frmMain(const frmMain&) = delete;
    frmMain& operator=(const frmMain&) = delete;

    std::uint8_t Level() const { return level_; }
    void Level(std::uint8_t Waarde) { level_ = Waarde; }
    double Moves() const { return moves_; }
    void Moves(double Waarde) { moves_ = Waarde; }

    // The poles of the level being played; replaced at every level start.
    std::shared_ptr<clsPaal1> Paal1;
    std::shared_ptr<clsPaal2> Paal2;
    std::shared_ptr<clsPaal3> Paal3;
    std::shared_ptr<clsPaal4> Paal4;

    // The controls of the main window.
    RingPictures picRing; // picRing1 to picRing9
    OptionGroup optPaal;  // optPaal[1] to optPaal[4]
    std::array<Shape, 4> shpPaal;
    StatusBar stbStatusBar;
    Timer timElapsed;
    FileDialog cdbFilePic;
    FormWindow Window;
    ScreenSize Screen;
    bool Unloaded = false; // the main window was unloaded: the view closes it and the game ends

    // The high-score table and the name last typed for it, for the whole run.
    HiScoreTable HiScores;
    std::string LastHiScoreName;

    // Start-up: the high-score table, then level 3, or the game a frontend kept (a game that
    // could not have been is refused, and level 3 starts).
    void Form_Load(const std::optional<KeptGame>& kept = std::nullopt);
    // The game in progress, to keep. A ring in the player's hand, a glide, a hint and a window
    // the player opened are not kept: the game comes back with its rings on their poles.
    KeptGame Kept() const;
    void StartLevel(std::uint8_t level);

    // A ring is dragged over the window surface at X (window units).
    void Form_DragOver(float X);
    // A ring's picture, the dragged control, is released over the window surface: the release
    // counts, and the ring registered under the picture's name goes to the pole whose button is
    // selected.
    void Form_DragDrop(const PictureBox& Source);
    // A ring carried towards a pole, as a drag over its column carries it: the level's first
    // starts the clock, and the button over the pole is selected.
    void AimAt(int pole);
    // A ring lifted or moved, by any means: the level's first starts the clock.
    void StartTheClock();
    // Ring `ring` (1 to 9) moved onto pole `pole` as a drag over that pole's column and a drop
    // there would move it: it counts, starts the clock, obeys the stacking rule and can finish
    // the level. The pole keys, a finger and the play aids move rings this way; a ring a finger
    // carried there is `byHand`, any other glides there.
    void MoveRing(int ring, int pole, bool byHand = false);

    // A ring on its way from where it stood to where a move put it. A move the player did not
    // carry by hand records its glide as it is made; the frame draws it from the time that
    // passed since `start`.
    struct Glide {
        int ring;
        Box from;
        std::int64_t start;
    };
    const std::vector<Glide>& Glides() const { return glides_; }
    // Every gliding ring is where it goes: any input lands them first.
    void Land() { glides_.clear(); }
    // The glides begun at `before` or earlier are over.
    void GlidesOverBy(std::int64_t before);
    // The player asked for less motion: rings land at once.
    bool LessMotion = false;
    // One second of the clock.
    void timElapsed_Timer();
    // The clock counts the whole seconds that passed since it started, one timElapsed_Timer
    // each, and an old hint goes; the frontend's timer only wakes the game to look.
    void TimePassed();
    // When the clock or the hint next has something to do (Desktop::Milliseconds), if ever.
    std::optional<std::int64_t> NextTimeAt() const;

    void mnuSave_Click() { Save(); }
    void mnuLoad_Click() { Load(); }
    void mnuHiScore_Click();
    void mnuQuit_Click();
    void mnuWeb_Click();
    void mnuAbout_Click();
    // Help, How to play: the rules and the keys.
    void mnuHowToPlay_Click();
    // A saved game named at start (on the command line), loaded as Open loads it.
    void LoadFile(const std::filesystem::path& file);

    void Save();
    void Load();
    // Reads HiScore.Dat into the table, or creates it with the table when there is none.
    void LaadHiScore();
    // Stores the table: under the file's lock the records it holds now are read, this run's new
    // results are ranked among them, and that table is written back and kept in memory. A result
    // that the file could not take is kept in memory and offered to the file again next time.
    void SaveHiScore();

    // Play aids. Every ring they move goes the way of a drag (MoveRing), so it counts, starts
    // the clock, obeys the stacking rule and can finish the level.

    // Takes the last move back: its ring returns to the pole it came from.
    void mnuUndo_Click();
    // Makes a move taken back again.
    void mnuRedo_Click();
    // The level as at its start: tower on pole 1, no moves, the clock stopped at 0:00:00.
    void mnuRestart_Click();
    // Shows the first move of a shortest way to the goal (ShownHint); moves nothing.
    void mnuHint_Click();
    // Makes the next move of a shortest way to the goal; true while the level goes on with more
    // to solve. A level the solver moved a ring in enters no high score.
    bool SolveStep();
    void ClearHint() { ShownHint.reset(); }

    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }
    // Whether the tower still has a way to go (Hint and Solve have something to show).
    bool CanSolve() const;
    bool SolverHelped() const { return solverHelped_; }

    static constexpr int kHintShowsMs = 4000; // a hint goes after this long, or at the next move
    struct Hint {
        int ring;
        int pole;
        int movesLeft; // the fewest moves from the board to the goal
    };
    std::optional<Hint> ShownHint; // until the next move, or kHintShowsMs
    // The hint in words, for the board and for screen readers.
    std::string HintText() const;

    // The question the game waits for: put to the Desktop and not answered yet. Nothing else
    // can be done meanwhile, but the clock goes on.
    const Question* Waiting() const { return pending_ ? &pending_->question : nullptr; }
    // The waiting question's id, each question asked another: 0 when none waits.
    int WaitingId() const { return pending_ ? pending_->id : 0; }
    // The answer to the question the Desktop could not answer at once; the game goes on from it.
    void Answered(const Answer& answer);

    // How often HiScore.Dat has been written in this run.
    int HiScoreWrites() const { return hiScoreKeeper_.Writes(); }

    // Where the game stands now: where every ring is (the truth, which the poles, the rings and
    // their pictures show), the moves, the clock's seconds, whether the solver helped.
    Position CurrentPosition() const;

    // Tells a player who cannot see the board what happened, through the Desktop.
    void Say(std::string_view words);
    // Says the level and where its rings stand, unless that was the last thing said.
    void SayBoard();
    // What a screen reader reads of the board, its poles (1 to 4) and its rings (1 to 9).
    std::string BoardDescription() const;
    std::string PoleDescription(int pole) const;
    std::string RingDescription(int ring) const;

    // The Desktop's steady milliseconds.
    std::int64_t Now() const { return desktop_.Milliseconds(); }

    // The middle of a pole's column on the current level, in window units.
    float ColumnCentre(int pole) const;
    // The pole whose column holds X: the window is divided into equal columns, one per pole in
    // play, a point on a bound belonging to the column on its right, and the last column
    // having no right bound.
    int ColumnAt(float X) const;

    // The ring object registered under a picture's name, if the level has that ring.
    std::shared_ptr<infRing> RingByName(std::string_view name) const;
    // The ring object of ring 1 to 9, if the level has that ring.
    std::shared_ptr<infRing> RingObject(int ring) const;
    PaalBase& PaalNr(int number) override;

private:
    using Then = std::function<void(const Answer&)>;
    // Runs a handler; once the outermost one is done, its questions are put to the player.
    template <typename F> void Handle(F&& handler) {
        ++depth_;
        handler();
        --depth_;
        Settle();
    }
    // The question waits until the handler that asks it is done; `then` goes on from the answer.
    void Ask(Question question, Then then);
    // Puts the waiting questions to the Desktop for as long as it answers at once.
    void Settle();
    void Resume(const Answer& answer);

    void CheckFinished(int pole, std::size_t ringCount) override;
    void FinishLevel();
    // Offers the finished level's result to the table, then goes on with `then`.
    void EnterHiScore(std::function<void()> then);
    // The name prompt for the finished level's result, which goes in the table with the name.
    void AskName(std::function<void()> then);
    // The game as it was kept, and its waiting question asked again.
    void Resume(const KeptGame& kept);
    // The rings of each pole, bottom first, put in place as they stand: no move.
    void SetUpBoard(const PoleStacks& stacks);
    // The level's message, and what follows it.
    void TellFinished(int level);
    std::u32string OfferedName() const;
    void SaveTo(const std::optional<std::filesystem::path>& chosen);
    void LoadFrom(const std::optional<std::filesystem::path>& chosen);
    bool IsPlayable(const SaveGameRecord& record) const;
    void SettleRings();
    // The clock counts from now, `msIntoSecond` into its next second already.
    void StartClock(std::int64_t msIntoSecond = 0);
    // How far the clock is into its next second: 0 while it does not count.
    int MsIntoSecond() const;
    const Solver& LevelSolver();
    std::optional<Move> BestMove();
    // A ring dropped on a pole (none: the release only counts); a move the pole takes goes in
    // the history when `remember` says so (not when Undo or Redo replay one). True when the move
    // finished the level.
    bool DropRing(const std::shared_ptr<infRing>& ring, int target, bool remember, bool byHand);
    // Moves a ring as a drag would; true when that finished the level.
    bool PlayAid(const Move& move, bool remember);
    // The number of one of this level's ring objects: its place among them.
    int NumberOf(const infRing& ring) const;
    std::shared_ptr<PaalBase> PaalPtr(int number) const;

    Desktop& desktop_;
    HiScoreKeeper hiScoreKeeper_;
    std::string lastSaid_;
    std::uint8_t level_ = 0;
    double moves_ = 0;
    std::array<std::shared_ptr<infRing>, 9> ringObjects_; // Ring1 to Ring9
    std::map<std::string, std::shared_ptr<infRing>, std::less<>> Rings;
    Position position_;      // where every ring stands: what the rules decide on
    bool finishing_ = false; // the move being made finishes the level, as the rules found
    std::vector<Glide> glides_;
    // Ring `ring` glides from where `was` stood to where its picture stands now, unless the
    // player asked for less motion or it stays where it was.
    void RecordGlide(int ring, const PictureBox& was);

    MoveHistory history_; // the accepted moves of the level
    bool solverHelped_ = false;
    bool dropped_ = false;     // a drop counted since the level began: the moves read "Moves = n"
    std::string fastestShown_; // the level's fastest time when it began, as its panel shows it
    KeptGame::Stage stage_ = KeptGame::Stage::Playing; // how far the level's end has come
    std::u32string lastTyped_;                         // LastHiScoreName exactly as it was typed

    struct Pending {
        Question question;
        Then then;
        int id;
    };
    int questionsAsked_ = 0;
    std::optional<Pending> pending_;
    bool answerLater_ = false; // the Desktop could not answer at once
    bool settling_ = false;
    int depth_ = 0; // handlers running, one inside another

    // The clock: when it started and how many seconds it has counted since.
    std::int64_t clockFrom_ = 0;
    std::int64_t clockTicks_ = 0;
    bool clockCounting_ = false;
    std::int64_t hintUntil_ = 0;
    std::unique_ptr<Solver> solver_; // for the level being played, made when first needed
};

} // namespace pylons
