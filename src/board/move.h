#pragma once

namespace pylons {

// One move of a ring from one pole to another: ring 1 is the narrowest, poles are numbered from
// 1. What the solver plans, and what Undo and Redo keep.
struct Move {
    int ring;
    int from;
    int to;
    friend bool operator==(const Move&, const Move&) = default;
};

} // namespace pylons
