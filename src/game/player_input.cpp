#include "game/player_input.h"

#include "game/layout.h"
#include "game/look.h"

#include <algorithm>
#include <cmath>

namespace pylons {

// The frontend's Desktop, as the game meets it through PlayerInput: questions, addresses and the
// time go on to the frontend; what the game says and beeps waits for the next frame.
class PlayerInput::Relay final : public Desktop {
public:
    explicit Relay(Desktop& desktop) : desktop_(desktop) {}
    std::optional<pylons::Answer> Ask(const Question& question) override {
        return desktop_.Ask(question);
    }
    void Beep() override { beeps_ += 1; }
    void ShellOpen(std::string_view target) override { desktop_.ShellOpen(target); }
    void Announce(std::string_view words) override { texts::AddSaid(said_, words); }
    std::int64_t Milliseconds() override { return desktop_.Milliseconds(); }

    void Take(Frame& frame) {
        frame.said = std::move(said_);
        frame.beeps = beeps_;
        said_.clear();
        beeps_ = 0;
    }

private:
    Desktop& desktop_;
    std::string said_;
    int beeps_ = 0;
};

namespace {

// Where a gliding ring is drawn, `done` of the way (0 to 1) from one place to another: up its
// pole until it clears the poles' tops, across, and down onto its new place, at an even speed.
// A ring that stays above the same pole goes straight.
Box Along(const Box& from, const Box& to, double done) {
    const double clear = layout::kPoleTop - to.height;
    if (from.left == to.left) {
        return {to.left, from.top + (to.top - from.top) * done, to.width, to.height};
    }
    const double up = std::max(0.0, from.top - clear);
    const double across = std::abs(to.left - from.left);
    const double down = std::max(0.0, to.top - clear);
    double travelled = done * (up + across + down);
    if (travelled <= up) {
        return {from.left, from.top - travelled, to.width, to.height};
    }
    travelled -= up;
    if (travelled <= across) {
        const double way = to.left > from.left ? 1.0 : -1.0;
        return {from.left + way * travelled, clear, to.width, to.height};
    }
    return {to.left, clear + (travelled - across), to.width, to.height};
}

Box BoxOf(const PictureBox& picture) {
    return {picture.Left, picture.Top, static_cast<double>(picture.Width),
            static_cast<double>(picture.Height)};
}

} // namespace

PlayerInput::PlayerInput(Desktop& desktop, std::filesystem::path hiScoreFile)
    : relay_(std::make_unique<Relay>(desktop)),
      own_(std::make_unique<frmMain>(*relay_, std::move(hiScoreFile))), game_(*own_) {}

PlayerInput::PlayerInput(frmMain& game) : game_(game) {}

PlayerInput::~PlayerInput() = default;

void PlayerInput::Start(ScreenSize screen, double windowHeight) {
    game_.Screen = screen;
    game_.Window.Height = windowHeight;
    game_.Form_Load();
}

void PlayerInput::SetScreen(ScreenSize screen) {
    game_.Screen = screen;
}

void PlayerInput::Open(const std::filesystem::path& file) {
    Land();
    game_.LoadFile(file);
}

void PlayerInput::Answer(const pylons::Answer& answer) {
    Land();
    game_.Answered(answer);
}

void PlayerInput::SetLessMotion(bool less) {
    game_.LessMotion = less;
    if (less) {
        Land();
    }
}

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
    Land();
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
    Land();
    solving_ = false;
}

void PlayerInput::FocusLost() {
    Land();
    lift_.reset();
    tapping_ = false;
}

void PlayerInput::FocusGained() {
    // Nothing lands here: a glide begun while the window was away goes on to its end.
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
    bool more = false;
    more = game_.SolveStep();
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

Frame PlayerInput::TakeFrame() {
    const std::int64_t now = game_.Now();
    game_.GlidesOverBy(now - kGlideMs);
    Frame frame;
    const double width = ClientWidth();
    frame.caption = game_.Window.Caption;
    frame.width = width;
    frame.height = layout::kClientHeight;
    frame.window = {game_.Window.Left, game_.Window.Top, game_.Window.Width, game_.Window.Height,
                    game_.Window.Centrings};
    const Position position = game_.CurrentPosition();
    if (!described_ || described_->position != position) {
        described_ = Described{position, game_.BoardDescription(), {}, {}};
        for (int p = 1; p <= 4; ++p) {
            described_->poles[static_cast<std::size_t>(p - 1)] = game_.PoleDescription(p);
        }
        for (int n = 1; n <= 9; ++n) {
            if (game_.picRing[static_cast<std::size_t>(n - 1)].Visible) {
                described_->rings[static_cast<std::size_t>(n - 1)] = game_.RingDescription(n);
            }
        }
    }
    frame.board = described_->board;
    const auto& hint = game_.ShownHint;
    for (int n = 1; n <= 9; ++n) {
        const PictureBox& picture = game_.picRing[static_cast<std::size_t>(n - 1)];
        Frame::Ring& ring = frame.rings[static_cast<std::size_t>(n - 1)];
        ring.box = BoxOf(picture);
        for (const frmMain::Glide& glide : game_.Glides()) {
            if (glide.ring == n) {
                ring.box =
                    Along(glide.from, ring.box, static_cast<double>(now - glide.start) / kGlideMs);
            }
        }
        const look::Edges edges = look::RingEdges(picture.BackColor);
        ring.colour = picture.BackColor;
        ring.light = edges.light;
        ring.dark = edges.dark;
        ring.visible = picture.Visible;
        ring.hinted = hint && hint->ring == n;
        if (picture.Visible) {
            ring.name = described_->rings[static_cast<std::size_t>(n - 1)];
        }
    }
    for (int p = 1; p <= 4; ++p) {
        const std::size_t i = static_cast<std::size_t>(p - 1);
        Frame::Pole& pole = frame.poles[i];
        pole.box = {double(layout::kPoleLefts[i]), double(layout::kPoleTop),
                    double(layout::kPoleWidth), double(layout::kPoleHeight)};
        pole.visible = game_.shpPaal[i].Visible;
        pole.hinted = hint && hint->pole == p;
        pole.name = described_->poles[i];
        Frame::Option& option = frame.options[i];
        option.box = {double(layout::kOptionLefts[i]), double(layout::kOptionTop),
                      double(layout::kOptionSize), double(layout::kOptionSize)};
        option.visible = game_.optPaal[p].Visible;
        option.selected = game_.optPaal[p].Value;
        option.name = texts::PoleName(p);
    }
    if (lift_) {
        const PictureBox& picture = game_.picRing[static_cast<std::size_t>(lift_->ring - 1)];
        frame.outline = Frame::Outline{
            lift_->ring,
            {lift_->OutlineLeft, lift_->OutlineTop, double(picture.Width), double(picture.Height)},
            lift_->held,
            texts::LiftedOutline(lift_->ring)};
    }
    if (hint) {
        frame.hint = Frame::Hint{layout::HintBox(width), game_.HintText()};
    }
    frame.statusBar = {0, double(layout::kStatusBarTop), width, double(layout::kStatusBarHeight)};
    double left = 0;
    const auto widths = layout::PanelWidths(width);
    for (std::size_t i = 0; i < frame.panels.size(); ++i) {
        frame.panels[i] = {game_.stbStatusBar.panels[i].Text,
                           {left, double(layout::kStatusBarTop), double(widths[i]),
                            double(layout::kStatusBarHeight)}};
        left += widths[i];
    }
    for (int c = 0; c < kCommands; ++c) {
        frame.enabled[static_cast<std::size_t>(c)] = Enabled(static_cast<Command>(c));
    }
    frame.solving = solving_;
    if (relay_) {
        relay_->Take(frame);
    }
    frame.scoresWritten = game_.HiScoreWrites() != scoreWritesShown_;
    scoreWritesShown_ = game_.HiScoreWrites();
    frame.gliding = !game_.Glides().empty();
    frame.wakeMs = MsUntilWake();
    frame.question = Waiting();
    frame.unloaded = game_.Unloaded;
    return frame;
}

} // namespace pylons
