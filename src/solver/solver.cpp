/*
 * Builds a table of every position's distance from the goal and answers questions from it. A
 * position is coded as a number in base `poles`, with ring 1 as the lowest digit. The constructor
 * fills the table once, by a breadth-first search out from the goal code; after that, Distance and
 * BestMove only read it. BestMove tries the moves of LegalMoves in their order and returns the
 * first one that lowers the distance by one.
 */
#include "solver/solver.h"

#include "board/stacking.h"

#include <array>
#include <stdexcept>

namespace pylons {
namespace {

// Marks a code the search has not reached yet, so no real distance may ever equal it.
constexpr std::uint8_t kUnreached = 0xFF;

// The top ring of every pole (0: an empty pole), for a position given as a code. The number of
// poles is a constant here, so that taking the code apart costs no divisions.
template <std::uint32_t Poles> std::array<int, 4> Tops(std::uint32_t code, int rings) {
    std::array<int, 4> tops{};
    // Each digit of the code, lowest first, is the 0-based pole of ring 1, ring 2 and so on. With
    // 3 poles and 2 rings, code 8 gives pole 2 for both rings, so tops is {0, 0, 1, 0}.
    for (int ring = 1; ring <= rings; ++ring) {
        const std::size_t pole = code % Poles;
        code /= Poles;
        if (tops[pole] == 0) {
            tops[pole] = ring; // the narrowest ring of a pole is its top
        }
    }
    return tops;
}

// Every position's distance from the goal, the last code, by a breadth-first search from it.
template <std::uint32_t Poles>
void FillDistances(std::vector<std::uint8_t>& distance, int rings,
                   const std::vector<std::uint32_t>& weight) {
    const auto count = static_cast<std::uint32_t>(distance.size());
    std::vector<std::uint32_t> queue;
    queue.reserve(count);
    // The goal has every ring on the last pole, so every digit is Poles - 1, which makes it the
    // largest code, count - 1.
    queue.push_back(count - 1);
    distance[count - 1] = 0;
    // The queue grows while it is read, so codes come off it in order of distance, and the first
    // distance written to a code is its least.
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const std::uint32_t code = queue[next];
        const std::uint8_t d = distance[code];
        // A distance of 0xFF would read as unreached, so the search stops with an error before it
        // writes one.
        if (d + 1 >= kUnreached) {
            throw std::logic_error("a distance beyond what a byte holds");
        }
        const std::array<int, 4> tops = Tops<Poles>(code, rings);
        for (std::uint32_t from = 0; from < Poles; ++from) {
            const int ring = tops[from];
            if (ring == 0) {
                continue;
            }
            const std::uint32_t step = weight[static_cast<std::size_t>(ring) - 1];
            // Subtracting step * from takes the ring's digit out of the code, and adding step * to
            // puts the ring on the target pole. With 3 poles and 2 rings, from code 8 ring 1 (step
            // 1, index 2) gives lifted 6, then moved codes 6 and 7.
            const std::uint32_t lifted = code - step * from;
            for (std::uint32_t to = 0; to < Poles; ++to) {
                const int below = tops[to];
                // below is 0 for an empty pole; a move is followed only where PastErOp accepts the
                // ring on it.
                if (to == from || !PastErOp(ring, below)) {
                    continue;
                }
                const std::uint32_t moved = lifted + step * to;
                // Only the first visit sets a distance, so each code is queued once and the queue
                // never outgrows the count reserved.
                if (distance[moved] == kUnreached) {
                    distance[moved] = static_cast<std::uint8_t>(d + 1);
                    queue.push_back(moved);
                }
            }
        }
    }
}

} // namespace

Solver::Solver(int rings, int poles) : rings_(rings), poles_(poles) {
    // These bounds keep poles^rings within a uint32 and the pole indexes within Tops' four-entry
    // array.
    if (rings < 1 || rings > 9 || poles < 3 || poles > 4) {
        throw std::invalid_argument("no such level");
    }
    // weight[r] is poles^r. With 3 poles and 2 rings it is {1, 3, 9}, and the last entry is the
    // number of positions.
    std::vector<std::uint32_t> weight(static_cast<std::size_t>(rings) + 1, 1);
    for (std::size_t r = 1; r < weight.size(); ++r) {
        weight[r] = weight[r - 1] * static_cast<std::uint32_t>(poles);
    }
    distance_.assign(weight.back(), kUnreached);
    if (poles == 3) {
        FillDistances<3>(distance_, rings, weight);
    } else {
        FillDistances<4>(distance_, rings, weight);
    }
    distance_.shrink_to_fit();
}

std::optional<std::uint32_t> Solver::Code(std::span<const std::uint8_t> ringPoles) const {
    if (ringPoles.size() != static_cast<std::size_t>(rings_)) {
        return std::nullopt;
    }
    std::uint32_t code = 0;
    // Reading from the last ring down makes ring 1 the lowest digit. With 3 poles, {1, 3} gives 2,
    // then 2 * 3 + 0 = 6.
    for (std::size_t i = ringPoles.size(); i-- > 0;) {
        const int pole = ringPoles[i];
        // A pole outside 1 to poles_ means the list is no position of this level.
        if (pole < 1 || pole > poles_) {
            return std::nullopt;
        }
        code = code * static_cast<std::uint32_t>(poles_) + static_cast<std::uint32_t>(pole - 1);
    }
    return code;
}

std::optional<int> Solver::Distance(std::span<const std::uint8_t> ringPoles) const {
    const auto code = Code(ringPoles);
    if (!code) {
        return std::nullopt;
    }
    return distance_[*code];
}

std::vector<Move> Solver::LegalMoves(std::span<const std::uint8_t> ringPoles, int poles) {
    // Index 0 is left unused so that pole numbers index the array directly. at() throws
    // std::out_of_range for a pole number above 4, and poles above `poles` are recorded but never
    // moved from or to.
    std::array<int, 5> tops{}; // by pole number
    for (std::size_t i = 0; i < ringPoles.size(); ++i) {
        int& top = tops.at(ringPoles[i]);
        // Rings are seen from ring 1 upward, so the first ring met on a pole is its top.
        if (top == 0) {
            top = static_cast<int>(i) + 1;
        }
    }
    std::vector<Move> moves;
    // Moves come out ordered by source pole, then by target pole.
    for (int from = 1; from <= poles; ++from) {
        const int ring = tops[static_cast<std::size_t>(from)];
        for (int to = 1; to <= poles && ring != 0; ++to) {
            const int below = tops[static_cast<std::size_t>(to)];
            if (to != from && PastErOp(ring, below)) {
                moves.push_back({ring, from, to});
            }
        }
    }
    return moves;
}

std::optional<Move> Solver::BestMove(std::span<const std::uint8_t> ringPoles) const {
    const auto distance = Distance(ringPoles);
    if (!distance || *distance == 0) {
        return std::nullopt;
    }
    // A single copy is changed for each move and restored afterwards, rather than copied again for
    // every move.
    std::vector<std::uint8_t> after(ringPoles.begin(), ringPoles.end());
    for (const Move& move : LegalMoves(ringPoles, poles_)) {
        after[static_cast<std::size_t>(move.ring) - 1] = static_cast<std::uint8_t>(move.to);
        // The first move that brings the distance down by exactly one starts a shortest way; ties
        // go to the lowest source pole, then to the lowest target pole.
        if (Distance(after) == *distance - 1) {
            return move;
        }
        after[static_cast<std::size_t>(move.ring) - 1] = static_cast<std::uint8_t>(move.from);
    }
    return std::nullopt; // cannot happen: a position one move nearer is always there
}

} // namespace pylons
