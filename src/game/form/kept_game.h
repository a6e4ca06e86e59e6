#pragma once

#include "board/move.h"
#include "board/position.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pylons {

// The game in progress as a frontend keeps it where it may be taken away without the player's
// word (a page the browser discards, a tab it reloads): the board, the counts, the clock, the
// level's moves for Undo and Redo, the name last typed, and how far the level's end has come.
// Its bytes are the game's own, never a file the player handles; a damaged, foreign or older
// record decodes to nothing.
struct KeptGame {
    // Where a finished level's questions stand: each is asked again when the game comes back.
    enum class Stage : std::uint8_t {
        Playing, // no question of the level's end waits
        Place,   // the result earns a place: the place's message waits
        Name,    // the name prompt waits, the result not yet entered
        Told,    // the result entered (or none earned): the level's message, or the last
                 // level's question, waits
    };

    Position position;      // level, rings, moves, the clock's counted seconds, solver's help
    std::string clockText;  // what the clock shows
    int clockMs = 0;        // milliseconds into the clock's next second, 0 to 999
    bool clockRuns = false; // the clock counts (the level's first ring has been lifted)
    bool dropped = false;   // a drop was counted since the level began (how the moves read)
    int aimedAt = 1;        // the pole whose button is selected, where the last ring went
    std::string fastest;    // the level's fastest time as its panel shows it (from the level's
                            // start: a result entered since shows from the next level on)
    Stage stage = Stage::Playing;
    std::vector<Move> history;    // the level's moves, for Undo and Redo
    std::size_t historyPlace = 0; // the moves before it can be taken back
    std::string lastName;         // the name last entered, as the high scores hold it
    std::u32string lastTyped;     // and as it was typed

    std::vector<std::uint8_t> Encode() const;
    static std::optional<KeptGame> Decode(std::span<const std::uint8_t> bytes);

    friend bool operator==(const KeptGame&, const KeptGame&) = default;
};

} // namespace pylons
