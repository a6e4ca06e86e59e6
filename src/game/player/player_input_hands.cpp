#include "game/player/player_input.h"

#include "game/form/layout.h"

namespace pylons {

// The pointer and the keys: what a press, a move, a release or a pole key means for the ring
// in hand, as a mouse, a finger and the keyboard each carry it.

Hit PlayerInput::HitTest(double x, double y) const {
    const double width = ClientWidth();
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
    // Only a pole's top ring is free; the rings beneath it are fixed in place.
    const Position position = game_.CurrentPosition();
    const int ring = rules::TopRing(position, pole);
    if (ring == 0) {
        return std::nullopt;
    }
    const PictureBox& picture = game_.picRing[static_cast<std::size_t>(ring - 1)];
    return Lift{ring, pole, false, picture.Left,
                PaalBase::SlotTop(position.RingsOn(pole).size() + 1)};
}

int PlayerInput::FingerColumn(double x, double y) const {
    const Hit hit = HitTest(x, y);
    if (hit.kind != Hit::Kind::Surface && hit.kind != Hit::Kind::Ring) {
        return 0;
    }
    return game_.ColumnAt(static_cast<float>(x));
}

void PlayerInput::PointerDown(double x, double y, Pointer pointer) {
    Land();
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
    wandered_ = false;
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
        wandered_ = wandered_ || game_.ColumnAt(static_cast<float>(x)) != lift_->pole;
    }
}

void PlayerInput::PointerUp(double x, double y) {
    Land();
    if (!lift_) {
        return;
    }
    if (lift_->held) {
        if (!tapping_) {
            return;
        }
        tapping_ = false;
        const int pole = FingerColumn(x, y);
        if (pole == 0) {
            PutBack();
        } else {
            // On its own pole too: put down there, a move counted as a drop there counts it.
            Drop(pole, true);
        }
        return;
    }
    lift_->OutlineLeft = pictureLeft_ + (x - pressX_);
    lift_->OutlineTop = pictureTop_ + (y - pressY_);
    if (pointer_ == Pointer::Finger) {
        const int pole = FingerColumn(x, y);
        if (pole == lift_->pole && wandered_) {
            // Carried over another pole and brought back: dropped on its own pole, which counts.
            Drop(pole, false);
        } else if (pole == lift_->pole) {
            // A tap: the ring waits above its pole, for the pole to put it on.
            Hold(*TopRingOf(pole));
        } else if (pole == 0) {
            lift_.reset();
        } else {
            Drop(pole, false);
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
    Land();
    if (lift_ && (!lift_->held || tapping_)) {
        lift_.reset();
    }
    tapping_ = false;
}

bool PlayerInput::Key(GameKey key) {
    Land();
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
        Drop(pole, true);
    }
    return true; // a ring carried by the pointer ignores the keys
}

void PlayerInput::Hold(Lift lift) {
    lift_ = lift;
    lift_->held = true;
    tapping_ = false;
    game_.StartTheClock(); // as a drag starts
    game_.Say(texts::Lifted(lift.ring, lift.pole));
}

void PlayerInput::Drop(int pole, bool glide) {
    const int ring = lift_->ring;
    lift_.reset();
    tapping_ = false;
    game_.MoveRing(ring, pole, !glide);
}

void PlayerInput::PutBack() {
    game_.Say(texts::PutBack(lift_->ring, lift_->pole));
    lift_.reset();
    tapping_ = false;
}

} // namespace pylons
