/*
 * Works out which parts of a frame differ from the frame drawn before it, so that a frontend
 * redraws only those. Each part's comparison yields a Change of four flags: its box, its look, its
 * name or words, and whether it shows. Optional parts and fixed arrays of parts are compared part
 * by part, and ChangesBetween gathers every part's flags into one Changes.
 */
#include "game/player/frame.h"

namespace pylons {

namespace {

// Every flag set: what a part gets when it appears, and what every part gets when the whole frame
// must be drawn again.
constexpr Frame::Change kAll{true, true, true, true};

// A ring's look flag gathers its colour, both edges and whether it is hinted.
Frame::Change Between(const Frame::Ring& before, const Frame::Ring& now) {
    return {before.box != now.box,
            before.colour != now.colour || before.light != now.light || before.dark != now.dark ||
                before.hinted != now.hinted,
            before.name != now.name, before.visible != now.visible};
}

Frame::Change Between(const Frame::Pole& before, const Frame::Pole& now) {
    return {before.box != now.box, before.hinted != now.hinted, before.name != now.name,
            before.visible != now.visible};
}

Frame::Change Between(const Frame::Option& before, const Frame::Option& now) {
    return {before.box != now.box, before.selected != now.selected, before.name != now.name,
            before.visible != now.visible};
}

Frame::Change Between(const Frame::Panel& before, const Frame::Panel& now) {
    // A panel has no look or visibility of its own to compare, so its second and fourth flags stay
    // false; the hint below works the same way.
    return {before.box != now.box, false, before.text != now.text, false};
}

Frame::Change Between(const Frame::Hint& before, const Frame::Hint& now) {
    return {before.box != now.box, false, before.words != now.words, false};
}

Frame::Change Between(const Frame::Outline& before, const Frame::Outline& now) {
    return {before.box != now.box, before.held != now.held || before.ring != now.ring,
            before.name != now.name, false};
}

// A part that may be missing: all of it changes when it comes, and only that it shows when it
// goes.
template <typename Part>
Frame::Change Between(const std::optional<Part>& before, const std::optional<Part>& now) {
    // A hint missing before and present now gives kAll; present before and missing now gives only
    // the fourth flag; missing in both gives no change.
    if (before && now) {
        return Between(*before, *now);
    }
    if (before.has_value() == now.has_value()) {
        return {};
    }
    return now ? kAll : Frame::Change{false, false, false, true};
}

template <typename Part, std::size_t N>
std::array<Frame::Change, N> Between(const std::array<Part, N>& before,
                                     const std::array<Part, N>& now) {
    std::array<Frame::Change, N> changes{};
    for (std::size_t i = 0; i < N; ++i) {
        changes[i] = Between(before[i], now[i]);
    }
    return changes;
}

// A frame without a question reads as 0, so the question flag is raised when a question comes,
// goes, or gives way to one with another id.
int AskedId(const Frame& frame) {
    return frame.question ? frame.question->id : 0;
}

} // namespace

Frame::Changes Frame::Changes::All() {
    Changes all;
    all.scheme = all.caption = all.size = all.board = all.statusBar = all.enabled = all.question =
        true;
    all.rings.fill(kAll);
    all.poles.fill(kAll);
    all.options.fill(kAll);
    all.panels.fill(kAll);
    all.hint = kAll;
    all.outline = kAll;
    return all;
}

Frame::Changes ChangesBetween(const Frame* before, const Frame& now) {
    // With no earlier frame there is nothing to compare, so everything is drawn.
    if (before == nullptr) {
        return Frame::Changes::All();
    }
    // A new scheme or palette recolours every part, so nothing can be kept.
    if (before->scheme != now.scheme || before->palette != now.palette) {
        return Frame::Changes::All();
    }
    Frame::Changes changes;
    changes.caption = before->caption != now.caption;
    changes.size = before->width != now.width || before->height != now.height ||
                   before->window.width != now.window.width ||
                   before->window.height != now.window.height;
    // The board is also redrawn when the value of Gliding() differs, even when the board itself
    // does not.
    changes.board = before->board != now.board || before->Gliding() != now.Gliding();
    changes.rings = Between(before->rings, now.rings);
    changes.poles = Between(before->poles, now.poles);
    changes.options = Between(before->options, now.options);
    changes.statusBar = before->statusBar != now.statusBar;
    changes.panels = Between(before->panels, now.panels);
    changes.hint = Between(before->hint, now.hint);
    changes.outline = Between(before->outline, now.outline);
    changes.enabled = before->enabled != now.enabled;
    changes.question = AskedId(*before) != AskedId(now);
    return changes;
}

} // namespace pylons
