#pragma once

#include "board/move.h"
#include "board/position.h"
#include "board/stacking.h"

#include <cstddef>

// The rules of the game as small pure functions over where the rings stand: which ring may be
// lifted, what a move does, whether the level is finished. The poles, the rings and their
// pictures show what these decide.
namespace pylons::rules {

// The ring on top of a pole, the narrowest on it: 0 for an empty pole or one the level lacks.
inline int TopRing(const Position& position, int pole) {
    if (pole < 1 || pole > position.Poles()) {
        return 0;
    }
    for (int ring = 1; ring <= position.level && ring <= 9; ++ring) {
        if (position.ringPoles[static_cast<std::size_t>(ring - 1)] == pole) {
            return ring;
        }
    }
    return 0;
}

// The pole a ring of the level stands on: 0 for a ring the level does not have.
inline int PoleOf(const Position& position, int ring) {
    if (ring < 1 || ring > position.level || ring > 9) {
        return 0;
    }
    return position.ringPoles[static_cast<std::size_t>(ring - 1)];
}

// Only the top ring of a pole can be lifted; the rings beneath it are fixed in place.
inline bool MayLift(const Position& position, int ring) {
    const int pole = PoleOf(position, ring);
    return pole != 0 && TopRing(position, pole) == ring;
}

// Whether every ring of the level stands on its goal pole, the last pole in play.
inline bool IsFinished(const Position& position) {
    return position.Finished();
}

// What a move does:
// - refused: the ring is no top ring of the level's, the pole is none of the level's, or a
//   narrower ring tops the pole; nothing changes;
// - stayed: the ring was put back onto its own pole;
// - made: the ring stands on its new pole;
// - finished: made, or stayed, and the level's whole tower stands on its goal pole.
enum class Outcome { Refused, Stayed, Made, Finished };

inline Outcome Apply(Position& position, const Move& move) {
    if (!MayLift(position, move.ring) || move.to < 1 || move.to > position.Poles()) {
        return Outcome::Refused;
    }
    const int from = PoleOf(position, move.ring);
    if (move.to != from && !PastErOp(move.ring, TopRing(position, move.to))) {
        return Outcome::Refused;
    }
    position.ringPoles[static_cast<std::size_t>(move.ring - 1)] =
        static_cast<std::uint8_t>(move.to);
    if (move.to == position.Poles() && IsFinished(position)) {
        return Outcome::Finished;
    }
    return move.to == from ? Outcome::Stayed : Outcome::Made;
}

} // namespace pylons::rules
