// A finished level: the clock stops, the result is offered to the high scores and the player
// is told; and how the game asks its questions, the level's end asking most of them.

#include "game/frm_main.h"

#include "game/texts.h"
#include "storage/cp1252.h"

namespace pylons {

void frmMain::CheckFinished(int pole, std::size_t ringCount) {
    if (rebuilding_) {
        return;
    }
    const int level = Level();
    const bool goal =
        (pole == 3 && level >= 3 && level <= 5) || (pole == 4 && level >= 6 && level <= 9);
    if (goal && ringCount == static_cast<std::size_t>(level)) {
        FinishLevel();
    }
}

void frmMain::FinishLevel() {
    ++finishes_;
    Say(texts::Finished(Level(), Moves()));
    timElapsed.Enabled = false;
    desktop_.Beep();
    const int level = Level();
    // A level the solver helped to finish is not the player's result.
    if (solverHelped_) {
        TellFinished(level);
    } else {
        EnterHiScore([this, level] { TellFinished(level); });
    }
}

void frmMain::TellFinished(int level) {
    if (level == 9) {
        Ask(MessageQuestion{texts::AllDone(), MsgStyle::YesNo}, [this](const Answer& answer) {
            if (answer.button == MsgResult::Yes) {
                mnuQuit_Click();
            }
        });
        return;
    }
    Ask(MessageQuestion{std::string(level <= 5 ? texts::kNextLevelSmall : texts::kNextLevelLarge),
                        MsgStyle::Information},
        [this, level](const Answer&) {
            Level(static_cast<std::uint8_t>(level + 1));
            StartLevel(Level());
            SayBoard();
        });
}

void frmMain::EnterHiScore(std::function<void()> then) {
    const int level = Level();
    const double moves = Moves();
    const Panel& clock = stbStatusBar.Panels(3);
    const double seconds = clock.Tag;
    const std::string shown = clock.Text;
    // Another game may have stored results since this one started: the place is told against
    // the file as it is now.
    HiScores = hiScoreKeeper_.Reread();
    const int place = HiScores.PlaceFor(level, moves, seconds);
    if (place == 0) {
        then();
        return;
    }
    Ask(MessageQuestion{std::string(texts::kPlaces[static_cast<std::size_t>(place - 1)]),
                        MsgStyle::Information},
        [=, this](const Answer&) {
            Ask(NameQuestion{std::string(texts::kNamePrompt), std::string(texts::kNameTitle),
                             OfferedName()},
                [=, this](const Answer& answer) {
                    // A cancelled prompt gives the empty name.
                    lastTyped_ = answer.name.value_or(std::u32string());
                    const std::string name = U32ToCp1252(lastTyped_);
                    HiScoreRecord record;
                    record.Name.Assign(name);
                    record.Time.Assign(shown);
                    record.Moves = moves;
                    LastHiScoreName = name;
                    HiScores = hiScoreKeeper_.Add(level, record, seconds);
                    then();
                });
        });
}

std::u32string frmMain::OfferedName() const {
    // The name the player typed, exactly, wherever the game offers its single-byte form (which
    // has lost what the file cannot hold).
    if (!lastTyped_.empty() && U32ToCp1252(lastTyped_) == LastHiScoreName) {
        return lastTyped_;
    }
    return Cp1252ToU32(LastHiScoreName);
}

void frmMain::Ask(Question question, Then then) {
    if (pending_) {
        return; // one question at a time: nothing can be done while one waits
    }
    pending_ = Pending{std::move(question), std::move(then)};
}

void frmMain::Settle() {
    // A modal dialog runs its own loop, in which the clock's timer still calls in.
    if (depth_ > 0 || settling_) {
        return;
    }
    settling_ = true;
    while (pending_ && !answerLater_) {
        const std::optional<Answer> answer = desktop_.Ask(pending_->question);
        if (!answer) {
            answerLater_ = true;
            break;
        }
        Resume(*answer);
    }
    settling_ = false;
}

void frmMain::Resume(const Answer& answer) {
    const Then then = std::move(pending_->then);
    pending_.reset();
    answerLater_ = false;
    ++depth_;
    then(answer);
    --depth_;
}

void frmMain::Answered(const Answer& answer) {
    if (!pending_ || !answerLater_) {
        return;
    }
    Resume(answer);
    Settle();
}

} // namespace pylons
