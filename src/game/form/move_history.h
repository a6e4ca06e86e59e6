#pragma once

#include "board/move.h"

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace pylons {

// The moves of a level, for Undo and Redo: the list of moves made and a place in it. The moves
// before the place can be taken back, those after it made again; a new move drops those after it.
// Undo and Redo hand back the move to make, and move the place; the game makes it as a drag would.
class MoveHistory {
public:
    void Clear() {
        moves_.clear();
        place_ = 0;
    }
    // A move the player (or the solver) made.
    void Played(const Move& move) {
        moves_.resize(place_);
        moves_.push_back(move);
        place_ = moves_.size();
    }
    // The move that takes the last one back: its ring returns to the pole it came from.
    std::optional<Move> Undo() {
        if (!CanUndo()) {
            return std::nullopt;
        }
        const Move& last = moves_[--place_];
        return Move{last.ring, last.to, last.from};
    }
    // The move taken back last, made again.
    std::optional<Move> Redo() {
        if (!CanRedo()) {
            return std::nullopt;
        }
        return moves_[place_++];
    }
    // The moves and the place, to keep and to take back up.
    const std::vector<Move>& Moves() const { return moves_; }
    std::size_t Place() const { return place_; }
    void Restore(std::vector<Move> moves, std::size_t place) {
        moves_ = std::move(moves);
        place_ = place <= moves_.size() ? place : moves_.size();
    }
    bool CanUndo() const { return place_ > 0; }
    bool CanRedo() const { return place_ < moves_.size(); }

private:
    std::vector<Move> moves_;
    std::size_t place_ = 0;
};

} // namespace pylons
