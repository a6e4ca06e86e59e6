#include "game/player/player_input.h"

#include "game/texts/texts.h"

#include <algorithm>

namespace pylons {

CodePage Desktop::FilesCodePage() {
    return CodePageOfLanguage(texts::Language());
}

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
    CodePage FilesCodePage() override { return desktop_.FilesCodePage(); }

    void Take(Frame& frame, bool shows) {
        if (shows) {
            frame.said = std::move(said_);
            said_.clear();
        }
        frame.beeps = beeps_;
        beeps_ = 0;
    }

private:
    Desktop& desktop_;
    std::string said_;
    int beeps_ = 0;
};

PlayerInput::PlayerInput(Desktop& desktop, std::filesystem::path hiScoreFile)
    : relay_(std::make_unique<Relay>(desktop)),
      own_(std::make_unique<frmMain>(*relay_, std::move(hiScoreFile))), game_(*own_) {}

PlayerInput::PlayerInput(frmMain& game) : game_(game) {}

PlayerInput::~PlayerInput() = default;

void PlayerInput::TakeRelayed(Frame& frame, bool shows) {
    if (relay_) {
        relay_->Take(frame, shows);
    }
}

void PlayerInput::Start(ScreenSize screen, double windowHeight,
                        const std::optional<KeptGame>& kept) {
    game_.Screen = screen;
    game_.Window.Height = windowHeight;
    game_.Form_Load(kept);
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

} // namespace pylons
