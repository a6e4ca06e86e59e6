// The play aids of the main window's game: Undo, Redo, Restart, Hint and Solve.

#include "game/form/frm_main.h"

#include "game/texts/texts.h"

namespace pylons {

bool frmMain::PlayAid(const Move& move, bool remember) {
    StartTheClock();
    return DropRing(RingObject(move.ring), move.to, remember, false);
}

void frmMain::mnuUndo_Click() {
    Handle([&] {
        // The move is replayed with remember false, so the history is not recorded again and its
        // place only shifts.
        if (const auto back = history_.Undo()) {
            PlayAid(*back, false);
        }
    });
}

void frmMain::mnuRedo_Click() {
    Handle([&] {
        if (const auto again = history_.Redo()) {
            PlayAid(*again, false);
        }
    });
}

void frmMain::mnuRestart_Click() {
    timElapsed.Enabled = false;
    // The pictures are copied before StartLevel resets them, so each glide starts where its ring
    // stood.
    RingPictures was = picRing;
    StartLevel(Level());
    // Every ring that stood elsewhere glides home.
    for (int n = 1; n <= Level(); ++n) {
        RecordGlide(n, was[static_cast<std::size_t>(n - 1)]);
    }
    SayBoard();
}

const Solver& frmMain::LevelSolver() {
    // The level fixes the number of poles too.
    if (!solver_ || solver_->Rings() != Level()) {
        solver_ = std::make_unique<Solver>(Level(), Position::PolesOf(Level()));
    }
    return *solver_;
}

std::optional<Move> frmMain::BestMove() {
    // Outside levels 3 to 9 no move is offered, so Hint clears the shown hint and SolveStep stops.
    if (Level() < 3 || Level() > 9) {
        return std::nullopt;
    }
    return LevelSolver().BestMove(CurrentPosition().RingPoles());
}

bool frmMain::CanSolve() const {
    const Position position = CurrentPosition();
    return position.Poles() != 0 && !position.Finished();
}

void frmMain::mnuHint_Click() {
    const auto move = BestMove();
    if (!move) {
        ShownHint.reset();
        return;
    }
    ShownHint = Hint{move->ring, move->to, *LevelSolver().Distance(CurrentPosition().RingPoles())};
    hintUntil_ = desktop_.Milliseconds() + kHintShowsMs;
    Say(HintText());
}

std::string frmMain::HintText() const {
    return ShownHint ? texts::HintWords(ShownHint->ring, ShownHint->pole, ShownHint->movesLeft)
                     : std::string();
}

bool frmMain::SolveStep() {
    const auto move = BestMove();
    if (!move) {
        return false;
    }
    // Any step taken marks the level, so finishing it later skips the high scores.
    solverHelped_ = true;
    bool finished = false;
    Handle([&] { finished = PlayAid(*move, true); });
    // Solving continues only while this move did not finish the level, the board is still
    // unfinished and the form stays loaded.
    return !finished && CanSolve() && !Unloaded;
}

} // namespace pylons
