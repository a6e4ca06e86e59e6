/*
 * Builds each Frame from where the game stands: it first ends glides that have run their time,
 * then copies the colours, the window's placement, the rings (each drawn partway along its glide),
 * the poles, the option buttons, the lifted ring's outline, the hint, the status panels and the
 * menu items' states. Screen-reader words are cached in described_ and worked out again only when
 * the position changes. placingsShown_, scoreWritesShown_, the relay and handed_ remember what
 * earlier frames carried, so each call hands one-time news once and is compared with the frame
 * handed before.
 */
#include "game/player/player_input.h"

#include "game/form/layout.h"
#include "game/form/look.h"

#include <algorithm>
#include <cmath>

namespace pylons {

// The frame: everything a frontend draws and says, built from where the game stands.

namespace {

// Where a gliding ring is drawn, `done` of the way (0 to 1) from one place to another: up its
// pole until it clears the poles' tops, across, and down onto its new place, at an even speed.
// A ring that stays above the same pole goes straight.
Box Along(const Box& from, const Box& to, double done) {
    // The top a ring must rise to so that its bottom clears the poles' tops.
    const double clear = layout::kPoleTop - to.height;
    // Same column: a straight slide from one top to the other, with no lift over the poles.
    if (from.left == to.left) {
        return {to.left, from.top + (to.top - from.top) * done, to.width, to.height};
    }
    // A ring already above `clear` rises nothing. Example: from.top 100, clear 50, 60 across,
    // to.top 80 gives 50 + 60 + 30 = 140; at done 0.5 it has travelled 70, so it is 20 along the
    // crossing, at top 50.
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

} // namespace

Frame PlayerInput::TakeFrame(bool shows) {
    const std::int64_t now = game_.Now();
    // Glides begun more than kGlideMs ago have reached their end and are finished before anything
    // is read.
    game_.GlidesOverBy(now - kGlideMs);
    Frame frame;
    frame.scheme = scheme_;
    frame.palette = system_ ? look::FromSystem(*system_) : look::PaletteFor(scheme_);
    const double width = ClientWidth();
    frame.caption = game_.Window.Caption;
    frame.width = width;
    frame.height = layout::kClientHeight;
    frame.window = {game_.Window.Left, game_.Window.Top, game_.Window.Width, game_.Window.Height,
                    game_.Window.Centrings != placingsShown_};
    placingsShown_ = game_.Window.Centrings;
    const Position position = game_.CurrentPosition();
    // Rebuilt only when a ring has moved, since the board's, poles' and rings' words follow from
    // the position alone.
    if (!described_ || described_->position != position) {
        described_ = Described{position, game_.BoardDescription(), {}, {}};
        for (int p = 1; p <= 4; ++p) {
            described_->poles[static_cast<std::size_t>(p - 1)] = game_.PoleDescription(p);
        }
        for (int n = 1; n <= 9; ++n) {
            // Hidden rings keep an empty name.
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
                // The picture already stands at the ring's new place, so it is the glide's end;
                // `done` is the elapsed share, e.g. 100 ms into a 200 ms glide gives 0.5.
                ring.box =
                    Along(glide.from, ring.box, static_cast<double>(now - glide.start) / kGlideMs);
            }
        }
        const look::Edges edges = look::RingEdges(picture.BackColor);
        ring.colour = picture.BackColor;
        ring.light = edges.light;
        ring.dark = edges.dark;
        ring.frame = look::HintFrame(picture.BackColor);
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
        // The outline takes the lifted ring's picture size at the place the lift holds.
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
    // Panels sit side by side from the left, each starting where the one before ends.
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
    // Words are handed only once the window shows; beeps are handed and cleared every frame.
    TakeRelayed(frame, shows);
    // True in just the one frame after a new write of the high scores.
    frame.scoresWritten = game_.HiScoreWrites() != scoreWritesShown_;
    scoreWritesShown_ = game_.HiScoreWrites();
    // While anything glides the game wants the screen's next frame; otherwise its own next time,
    // at least 1 ms ahead.
    if (!game_.Glides().empty()) {
        frame.wakeMs = Frame::kNextFrame;
    } else if (const std::optional<int> ms = MsUntilWake()) {
        frame.wakeMs = std::max(1, *ms); // a time that has come is as soon as a timer can be
    }
    if (const Question* question = Waiting()) {
        frame.question = Frame::Asked{game_.WaitingId(), *question};
    }
    frame.unloaded = game_.Unloaded;
    // The first frame, with nothing before it, counts as changing everything; this frame becomes
    // the one the next is compared with.
    frame.changed = ChangesBetween(handed_ ? &*handed_ : nullptr, frame);
    handed_ = frame;
    return frame;
}

} // namespace pylons
