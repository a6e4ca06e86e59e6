// How the game asks its questions (a message, the name prompt, a file, the small windows): a
// question is put once the event that raised it is handled, the desktop answers it at once from
// a modal dialog or later (a page cannot wait), and the game goes on from the answer.

#include "game/form/frm_main.h"

namespace pylons {

void frmMain::Ask(Question question, Then then) {
    if (pending_) {
        return; // one question at a time: nothing can be done while one waits
    }
    pending_ = Pending{std::move(question), std::move(then), ++questionsAsked_};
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
