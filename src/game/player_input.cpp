#include "game/player_input.h"

#include "game/layout.h"

#include <algorithm>

namespace pylons {

using texts::Command;

Hit PlayerInput::HitTest(double x, double y) const {
    const double width = clientWidth_.value_or(game_.Window.Width);
    if (x < 0 || y < 0 || x >= width || y >= layout::kClientHeight) {
        return {};
    }
    if (y >= layout::kStatusBarTop) {
        return {Hit::Kind::StatusBar};
    }
    // The rings are drawn ring 1 first, so where two pictures meet the wider one lies on top.
    for (int n = 9; n >= 1; --n) {
        const PictureBox& picture = game_.picRing[static_cast<std::size_t>(n - 1)];
        if (picture.Visible && x >= picture.Left && x < picture.Left + picture.Width &&
            y >= picture.Top && y < picture.Top + picture.Height) {
            return {Hit::Kind::Ring, n};
        }
    }
    return {Hit::Kind::Surface};
}

std::optional<PlayerInput::Lift> PlayerInput::TopRingOf(int pole) const {
    if (pole < 1 || pole > Position::PolesOf(game_.Level())) {
        return std::nullopt;
    }
    const auto& stack = game_.PaalNr(pole).Ringen();
    if (stack.empty()) {
        return std::nullopt;
    }
    const PictureBox& picture = stack.back()->RingShape();
    // Only a pole's top ring is free; the rings beneath it are fixed in place.
    if (picture.DragMode != 1 || !picture.Visible) {
        return std::nullopt;
    }
    return Lift{RingNumber(*stack.back()), pole, false, picture.Left,
                PaalBase::SlotTop(stack.size() + 1)};
}

int PlayerInput::FingerColumn(double x, double y) const {
    const Hit hit = HitTest(x, y);
    if (hit.kind != Hit::Kind::Surface && hit.kind != Hit::Kind::Ring) {
        return 0;
    }
    return game_.ColumnAt(static_cast<float>(x));
}

void PlayerInput::PointerDown(double x, double y, Pointer pointer) {
    if (Waiting()) {
        return;
    }
    solving_ = false; // a click stops the solver where it is
    if (pointer == Pointer::Finger) {
        if (lift_ && lift_->held) {
            tapping_ = true; // the ring goes where the finger comes up
            return;
        }
        if (lift_) {
            return; // a second finger while the first carries a ring
        }
        const int pole = FingerColumn(x, y);
        if (const auto top = TopRingOf(pole)) {
            lift_ = top;
        }
    } else {
        const Hit hit = HitTest(x, y);
        if (hit.kind != Hit::Kind::Ring) {
            return;
        }
        if (lift_ && lift_->held) {
            lift_.reset(); // the mouse takes over from the keys
        }
        if (lift_) {
            return;
        }
        // Only the top ring of the pole the pressed ring stands on is lifted.
        const int pole = game_.CurrentPosition().ringPoles[static_cast<std::size_t>(hit.ring - 1)];
        const auto top = TopRingOf(pole);
        if (top && top->ring == hit.ring) {
            lift_ = top;
        }
    }
    if (!lift_) {
        return;
    }
    const PictureBox& picture = game_.picRing[static_cast<std::size_t>(lift_->ring - 1)];
    lift_->OutlineLeft = pictureLeft_ = picture.Left;
    lift_->OutlineTop = pictureTop_ = picture.Top;
    pressX_ = x;
    pressY_ = y;
    pointer_ = pointer;
}

void PlayerInput::PointerMove(double x, double y, bool buttonHeld) {
    if (!lift_ || lift_->held) {
        return;
    }
    if (!buttonHeld) {
        lift_.reset(); // the button came up where the frontend did not see it
        return;
    }
    lift_->OutlineLeft = pictureLeft_ + (x - pressX_);
    lift_->OutlineTop = pictureTop_ + (y - pressY_);
    // A mouse drags over the window surface only; a finger, which covers what it drags over,
    // anywhere in the columns.
    const bool overColumns = pointer_ == Pointer::Finger ? FingerColumn(x, y) != 0
                                                         : HitTest(x, y).kind == Hit::Kind::Surface;
    if (overColumns) {
        game_.Form_DragOver(static_cast<float>(x));
    }
}

void PlayerInput::PointerUp(double x, double y) {
    if (!lift_) {
        return;
    }
    if (lift_->held) {
        if (!tapping_) {
            return;
        }
        tapping_ = false;
        const int pole = FingerColumn(x, y);
        if (pole == 0 || pole == lift_->pole) {
            PutBack();
        } else {
            Drop(pole);
        }
        return;
    }
    lift_->OutlineLeft = pictureLeft_ + (x - pressX_);
    lift_->OutlineTop = pictureTop_ + (y - pressY_);
    if (pointer_ == Pointer::Finger) {
        const int pole = FingerColumn(x, y);
        if (pole == lift_->pole) {
            // A tap, or a drag brought back: the ring waits above its pole, for the pole to put
            // it on.
            Hold(*TopRingOf(pole));
        } else if (pole == 0) {
            lift_.reset();
        } else {
            Drop(pole);
        }
        return;
    }
    const PictureBox& dragged = game_.picRing[static_cast<std::size_t>(lift_->ring - 1)];
    // The lift is over before the drop runs: finishing a level asks its questions.
    lift_.reset();
    if (HitTest(x, y).kind == Hit::Kind::Surface) {
        game_.Form_DragOver(static_cast<float>(x));
        game_.Form_DragDrop(dragged);
    }
}

void PlayerInput::PointerLost() {
    if (lift_ && (!lift_->held || tapping_)) {
        lift_.reset();
    }
    tapping_ = false;
}

bool PlayerInput::Key(GameKey key) {
    if (Waiting()) {
        return false;
    }
    solving_ = false; // any key stops the solver where it is
    switch (key) {
    case GameKey::Pole1:
    case GameKey::Pole2:
    case GameKey::Pole3:
    case GameKey::Pole4:
        return PoleKey(static_cast<int>(key));
    case GameKey::Escape:
        if (!lift_) {
            return false;
        }
        // Back where it was, and no move; a carried ring drops nothing when let go.
        PutBack();
        return true;
    case GameKey::Other:
        break;
    }
    return false;
}

bool PlayerInput::PoleKey(int pole) {
    if (pole < 1 || pole > Position::PolesOf(game_.Level())) {
        return false;
    }
    if (!lift_) {
        if (auto top = TopRingOf(pole)) {
            Hold(*top);
        }
    } else if (lift_->held) {
        Drop(pole);
    }
    return true; // a ring carried by the pointer ignores the keys
}

void PlayerInput::Hold(Lift lift) {
    lift_ = lift;
    lift_->held = true;
    tapping_ = false;
    game_.Form_DragOver(game_.ColumnCentre(lift.pole)); // as a drag starts: the clock runs
    game_.Say(texts::Lifted(lift.ring, lift.pole));
}

void PlayerInput::Drop(int pole) {
    const int ring = lift_->ring;
    lift_.reset();
    tapping_ = false;
    game_.MoveRing(ring, pole);
}

void PlayerInput::PutBack() {
    game_.Say(texts::PutBack(lift_->ring, lift_->pole));
    lift_.reset();
    tapping_ = false;
}

bool PlayerInput::Enabled(Command command) const {
    if (Waiting()) {
        return false; // a question waits: only its answer goes on
    }
    switch (command) {
    case Command::Undo:
        return game_.CanUndo();
    case Command::Redo:
        return game_.CanRedo();
    case Command::Hint:
        return game_.CanSolve();
    case Command::Solve:
        return game_.CanSolve() && !solving_;
    default:
        return true;
    }
}

void PlayerInput::Run(Command command) {
    if (!Enabled(command)) {
        return;
    }
    // Whatever the player chooses stops Solve; all but a hint put a lifted ring back first.
    solving_ = false;
    if (command != Command::Hint) {
        lift_.reset();
        tapping_ = false;
    }
    switch (command) {
    case Command::Save:
        game_.mnuSave_Click();
        break;
    case Command::Load:
        game_.mnuLoad_Click();
        break;
    case Command::HiScore:
        game_.mnuHiScore_Click();
        break;
    case Command::Quit:
        game_.mnuQuit_Click();
        break;
    case Command::Undo:
        game_.mnuUndo_Click();
        break;
    case Command::Redo:
        game_.mnuRedo_Click();
        break;
    case Command::Restart:
        game_.mnuRestart_Click();
        break;
    case Command::Hint:
        game_.mnuHint_Click();
        break;
    case Command::Solve:
        StartSolving();
        break;
    case Command::HowToPlay:
        game_.mnuHowToPlay_Click();
        break;
    case Command::Web:
        game_.mnuWeb_Click();
        break;
    case Command::About:
        game_.mnuAbout_Click();
        break;
    }
}

void PlayerInput::MenuOpened() {
    solving_ = false;
}

void PlayerInput::FocusLost() {
    lift_.reset();
    tapping_ = false;
}

void PlayerInput::FocusGained() {
    if (!Waiting()) {
        game_.SayBoard();
    }
}

void PlayerInput::StartSolving() {
    solving_ = true;
    SolveStep(); // the first move at once
}

void PlayerInput::SolveStep() {
    // A finished level asks its questions inside the step, and the player may act in them.
    const bool more = game_.SolveStep();
    solving_ = more && solving_;
    nextStepAt_ = game_.Now() + kSolveStepMs;
}

void PlayerInput::Wake() {
    game_.TimePassed(); // the clock counts on, even while a dialog is open
    if (solving_ && !Waiting() && game_.Now() >= nextStepAt_) {
        SolveStep();
    }
}

std::optional<int> PlayerInput::MsUntilWake() const {
    std::optional<std::int64_t> at = game_.NextTimeAt();
    if (solving_ && !Waiting() && (!at || nextStepAt_ < *at)) {
        at = nextStepAt_;
    }
    if (!at) {
        return std::nullopt;
    }
    return static_cast<int>(std::clamp<std::int64_t>(*at - game_.Now(), 0, 24 * 3600 * 1000));
}

} // namespace pylons
