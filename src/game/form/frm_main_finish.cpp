// A finished level: the clock stops, the result is offered to the high scores and the player
// is told.

#include "game/form/frm_main.h"

#include "game/texts/texts.h"
#include "storage/utf8.h"

namespace pylons {

void frmMain::CheckFinished(int, std::size_t) {
    // The goal pole's check, the last step of its AddRing: the rules have already said whether
    // the move it shows finishes the level. Setting a level up or loading a game finishes none.
    if (finishing_) {
        FinishLevel();
    }
}

void frmMain::FinishLevel() {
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
    stage_ = KeptGame::Stage::Told;
    if (level == 9) {
        Ask(MessageQuestion{texts::AllDone(), MsgStyle::YesNo}, [this](const Answer& answer) {
            stage_ = KeptGame::Stage::Playing; // the last level stays on its board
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
    // Another game may have stored results since this one started: the place is told against
    // the file as it is now.
    HiScores = hiScoreKeeper_.Reread();
    const int place = HiScores.PlaceFor(level, Moves(), stbStatusBar.Panels(3).Tag);
    if (place == 0) {
        then();
        return;
    }
    stage_ = KeptGame::Stage::Place;
    Ask(MessageQuestion{std::string(texts::kPlaces[static_cast<std::size_t>(place - 1)]),
                        MsgStyle::Information},
        [this, then = std::move(then)](const Answer&) { AskName(then); });
}

void frmMain::AskName(std::function<void()> then) {
    // The clock stopped with the level, and nothing moves while a question waits.
    const int level = Level();
    const double moves = Moves();
    const Panel& clock = stbStatusBar.Panels(3);
    const double seconds = clock.Tag;
    const std::string shown = clock.Text;
    stage_ = KeptGame::Stage::Name;
    Ask(NameQuestion{std::string(texts::kNamePrompt), std::string(texts::kNameTitle),
                     OfferedName()},
        [=, this](const Answer& answer) {
            // A cancelled prompt gives the empty name.
            lastTyped_ = answer.name.value_or(std::u32string());
            const std::string name = EncodeUtf8(lastTyped_);
            HiScoreRecord record;
            record.Name.Assign(name);
            record.Time.Assign(shown);
            record.Moves = moves;
            LastHiScoreName = name;
            HiScores = hiScoreKeeper_.Add(level, record, seconds);
            then();
        });
}

std::u32string frmMain::OfferedName() const {
    // The name the player typed, exactly, wherever the game offers the name it entered.
    if (!lastTyped_.empty() && EncodeUtf8(lastTyped_) == LastHiScoreName) {
        return lastTyped_;
    }
    return Utf8Letters(LastHiScoreName);
}

} // namespace pylons
