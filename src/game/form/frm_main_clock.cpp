// The clock: it starts with a level's first ring lifted, counts the whole seconds that pass,
// however late the frontend wakes the game, and stops with the level.

#include "game/form/frm_main.h"

#include "game/texts/number_text.h"

#include <algorithm>

namespace pylons {

void frmMain::StartTheClock() {
    if (!timElapsed.Enabled) {
        timElapsed.Enabled = true;
        StartClock();
    }
}

void frmMain::timElapsed_Timer() {
    Panel& clock = stbStatusBar.Panels(3);
    clock.Tag = clock.Tag + 1;
    // The clock shows one second more than it has counted.
    clock.Text = TimeText(clock.Tag + 1);
}

void frmMain::StartClock(std::int64_t msIntoSecond) {
    clockFrom_ = desktop_.Milliseconds() - msIntoSecond;
    clockTicks_ = 0;
    clockCounting_ = true;
}

int frmMain::MsIntoSecond() const {
    if (!timElapsed.Enabled || !clockCounting_) {
        return 0;
    }
    const std::int64_t into =
        desktop_.Milliseconds() - clockFrom_ - clockTicks_ * timElapsed.Interval;
    return static_cast<int>(std::clamp<std::int64_t>(into, 0, timElapsed.Interval - 1));
}

void frmMain::TimePassed() {
    const std::int64_t now = desktop_.Milliseconds();
    if (!timElapsed.Enabled) {
        clockCounting_ = false; // a tick after the clock stopped counts nothing
    } else if (!clockCounting_) {
        StartClock();
    } else {
        // However late the frontend wakes the game, every whole second that passed counts.
        while (now - clockFrom_ >= (clockTicks_ + 1) * timElapsed.Interval) {
            ++clockTicks_;
            timElapsed_Timer();
        }
    }
    if (ShownHint && now >= hintUntil_) {
        ShownHint.reset();
    }
}

std::optional<std::int64_t> frmMain::NextTimeAt() const {
    std::optional<std::int64_t> next;
    if (timElapsed.Enabled) {
        next = clockCounting_ ? clockFrom_ + (clockTicks_ + 1) * timElapsed.Interval
                              : desktop_.Milliseconds();
    }
    if (ShownHint && (!next || hintUntil_ < *next)) {
        next = hintUntil_;
    }
    return next;
}

} // namespace pylons
