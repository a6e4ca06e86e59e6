#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace pylons {

// The rings on each of the four poles, bottom first: {{3, 2}, {}, {1}, {}}.
using PoleStacks = std::array<std::vector<int>, 4>;

// Where the game stands, as one small value: the level, the pole of every ring in play, the
// move counter, the clock's seconds and whether the solver moved a ring. A pole's rings always
// narrow upwards, so the pole of each ring says all there is to say of the board; the poles'
// stacks, a saved game, the solver's input and a screen reader's words are all made from it.
struct Position {
    std::uint8_t level = 3;
    std::array<std::uint8_t, 9> ringPoles{}; // ring n at index n - 1: its pole, 0 when not in play
    double moves = 0;
    double elapsed = 0;
    bool solverHelped = false;

    // Levels 3 to 5 are played on three poles, 6 to 9 on four; 0 for no such level.
    static int PolesOf(int level) { return level < 3 || level > 9 ? 0 : level <= 5 ? 3 : 4; }
    int Poles() const { return PolesOf(level); }

    // A position from the rings of each pole, bottom first; rings beyond the level are left out.
    static Position Of(int level, const PoleStacks& stacks) {
        Position position;
        position.level = static_cast<std::uint8_t>(level);
        for (std::size_t p = 0; p < stacks.size(); ++p) {
            for (const int ring : stacks[p]) {
                if (ring >= 1 && ring <= level && ring <= 9) {
                    position.ringPoles[static_cast<std::size_t>(ring - 1)] =
                        static_cast<std::uint8_t>(p + 1);
                }
            }
        }
        return position;
    }

    // The rings of every pole, bottom first: widest first, since they narrow upwards.
    PoleStacks Stacks() const {
        PoleStacks stacks;
        for (int ring = 9; ring >= 1; --ring) {
            const int pole = ringPoles[static_cast<std::size_t>(ring - 1)];
            if (pole >= 1 && pole <= 4) {
                stacks[static_cast<std::size_t>(pole - 1)].push_back(ring);
            }
        }
        return stacks;
    }
    std::vector<int> RingsOn(int pole) const {
        return Stacks().at(static_cast<std::size_t>(pole - 1));
    }

    // The pole of each ring of the level, ring 1 first: what the solver takes.
    std::span<const std::uint8_t> RingPoles() const {
        return std::span<const std::uint8_t>(ringPoles).first(level <= 9 ? level : 9);
    }

    // Every ring of the level on the goal pole, the last one in play.
    bool Finished() const {
        if (Poles() == 0) {
            return false;
        }
        for (const std::uint8_t pole : RingPoles()) {
            if (pole != Poles()) {
                return false;
            }
        }
        return true;
    }

    friend bool operator==(const Position&, const Position&) = default;
};

} // namespace pylons
