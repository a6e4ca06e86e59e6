#include "game/form/kept_game.h"

#include "board/rules.h"
#include "storage/bytes.h"
#include "storage/utf8.h"

#include <array>
#include <string_view>

namespace pylons {
namespace {

// The record's first bytes; the last byte is its version, which changes with its layout.
constexpr std::string_view kSignature = "Pylons kept game\x01";
constexpr std::size_t kMostMoves = 0xFFFF;
constexpr std::size_t kLongestText = 0xFF;

// FNV-1a over the bytes: a record damaged anywhere ends in the wrong number.
std::uint32_t Check(std::span<const std::uint8_t> bytes) {
    std::uint32_t hash = 2166136261u;
    for (const std::uint8_t byte : bytes) {
        hash = (hash ^ byte) * 16777619u;
    }
    return hash;
}

class Writer {
public:
    void U8(std::size_t value) { bytes_.push_back(static_cast<std::uint8_t>(value)); }
    void U16(std::size_t value) {
        U8(value & 0xFFu);
        U8((value >> 8) & 0xFFu);
    }
    void U32(std::uint32_t value) {
        U16(value & 0xFFFFu);
        U16(value >> 16);
    }
    void Double(double value) {
        std::array<std::uint8_t, 8> out{};
        PutDouble(out, value);
        bytes_.insert(bytes_.end(), out.begin(), out.end());
    }
    void Text(std::string_view text) {
        U8(text.size());
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Reads the record's fields in turn; past its end, every read fails and gives 0.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool Ok() const { return ok_; }
    bool AtEnd() const { return at_ == bytes_.size(); }
    std::span<const std::uint8_t> Take(std::size_t count) {
        if (!ok_ || bytes_.size() - at_ < count) {
            ok_ = false;
            return {};
        }
        const auto taken = bytes_.subspan(at_, count);
        at_ += count;
        return taken;
    }
    std::size_t U8() {
        const auto byte = Take(1);
        return byte.empty() ? 0 : byte[0];
    }
    std::size_t U16() {
        const std::size_t low = U8();
        return low | (U8() << 8);
    }
    std::uint32_t U32() {
        const auto low = static_cast<std::uint32_t>(U16());
        return low | (static_cast<std::uint32_t>(U16()) << 16);
    }
    double Double() {
        const auto bytes = Take(8);
        return bytes.empty() ? 0 : GetDouble(bytes.first<8>());
    }
    std::string Text() {
        const auto bytes = Take(U8());
        return std::string(bytes.begin(), bytes.end());
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// Every ring of the level on one of its poles, and no other ring on any.
bool IsBoard(const Position& position) {
    if (position.Poles() == 0) {
        return false;
    }
    for (int ring = 1; ring <= 9; ++ring) {
        const int pole = position.ringPoles[static_cast<std::size_t>(ring - 1)];
        if (ring <= position.level ? pole < 1 || pole > position.Poles() : pole != 0) {
            return false;
        }
    }
    return true;
}

// The moves before the place, taken back from the board in turn, and all of them made again
// from where that leaves it: each must be a move the rules allow.
bool IsHistoryOf(const KeptGame& game) {
    if (game.historyPlace > game.history.size()) {
        return false;
    }
    Position position = game.position;
    for (std::size_t i = game.historyPlace; i-- > 0;) {
        const Move& move = game.history[i];
        if (move.from == move.to || rules::PoleOf(position, move.ring) != move.to ||
            rules::Apply(position, {move.ring, move.to, move.from}) == rules::Outcome::Refused) {
            return false;
        }
    }
    for (const Move& move : game.history) {
        if (move.from == move.to || rules::PoleOf(position, move.ring) != move.from ||
            rules::Apply(position, move) == rules::Outcome::Refused) {
            return false;
        }
    }
    return true;
}

bool IsClockText(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789:") == std::string_view::npos;
}

bool IsTyped(std::u32string_view typed) {
    for (const char32_t code : typed) {
        if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
    }
    return true;
}

// What the game could have been in: a finished level's questions wait only behind a finished
// board, one the solver helped to finish earns no place, and only the last level stays on its
// finished board.
bool IsPlayable(const KeptGame& game) {
    const Position& position = game.position;
    if (!IsBoard(position) || !IsCountable(position.moves) || !IsCountable(position.elapsed) ||
        !IsClockText(game.clockText) || game.clockMs < 0 || game.clockMs > 999 ||
        game.aimedAt < 1 || game.aimedAt > position.Poles() || !IsHistoryOf(game) ||
        !IsTyped(game.lastTyped) || !IsUtf8(game.lastName)) {
        return false;
    }
    const bool finished = position.Finished();
    switch (game.stage) {
    case KeptGame::Stage::Playing:
        return !finished || position.level == 9;
    case KeptGame::Stage::Place:
    case KeptGame::Stage::Name:
        return finished && !position.solverHelped;
    case KeptGame::Stage::Told:
        return finished;
    }
    return false;
}

} // namespace

std::vector<std::uint8_t> KeptGame::Encode() const {
    Writer out;
    for (const char c : kSignature) {
        out.U8(static_cast<unsigned char>(c));
    }
    out.U8(position.level);
    for (const std::uint8_t pole : position.ringPoles) {
        out.U8(pole);
    }
    out.Double(position.moves);
    out.Double(position.elapsed);
    out.U8(position.solverHelped ? 1 : 0);
    out.Text(clockText.substr(0, kLongestText));
    out.U16(static_cast<std::size_t>(clockMs));
    out.U8(clockRuns ? 1 : 0);
    out.U8(dropped ? 1 : 0);
    out.U8(static_cast<std::size_t>(aimedAt));
    out.Text(fastest.substr(0, kLongestText));
    out.U8(static_cast<std::size_t>(stage));
    // A history longer than the record holds keeps its last moves, and those before are lost
    // to Undo; the place moves with them.
    const std::size_t from = history.size() > kMostMoves ? history.size() - kMostMoves : 0;
    out.U16(history.size() - from);
    out.U16(historyPlace > from ? historyPlace - from : 0);
    for (std::size_t i = from; i < history.size(); ++i) {
        out.U8(static_cast<std::size_t>(history[i].ring));
        out.U8(static_cast<std::size_t>(history[i].from));
        out.U8(static_cast<std::size_t>(history[i].to));
    }
    out.Text(Utf8Prefix(lastName, kLongestText));
    // A name typed too long to keep is offered, next time, as the high scores hold it.
    const std::u32string typed = lastTyped.size() <= kLongestText ? lastTyped : std::u32string();
    out.U8(typed.size());
    for (const char32_t code : typed) {
        out.U32(static_cast<std::uint32_t>(code));
    }
    std::vector<std::uint8_t>& bytes = out.Bytes();
    out.U32(Check(bytes));
    return std::move(bytes);
}

std::optional<KeptGame> KeptGame::Decode(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kSignature.size() + 4 ||
        Check(bytes.first(bytes.size() - 4)) != Reader(bytes.last(4)).U32()) {
        return std::nullopt;
    }
    Reader in(bytes.first(bytes.size() - 4));
    for (const char c : kSignature) {
        if (in.U8() != static_cast<unsigned char>(c)) {
            return std::nullopt;
        }
    }
    KeptGame game;
    game.position.level = static_cast<std::uint8_t>(in.U8());
    for (std::uint8_t& pole : game.position.ringPoles) {
        pole = static_cast<std::uint8_t>(in.U8());
    }
    game.position.moves = in.Double();
    game.position.elapsed = in.Double();
    const std::size_t helped = in.U8();
    game.position.solverHelped = helped == 1;
    game.clockText = in.Text();
    game.clockMs = static_cast<int>(in.U16());
    const std::size_t runs = in.U8();
    const std::size_t dropped = in.U8();
    game.aimedAt = static_cast<int>(in.U8());
    game.fastest = in.Text();
    const std::size_t stage = in.U8();
    game.clockRuns = runs == 1;
    game.dropped = dropped == 1;
    game.stage = static_cast<Stage>(stage);
    const std::size_t moves = in.U16();
    game.historyPlace = in.U16();
    for (std::size_t i = 0; i < moves && in.Ok(); ++i) {
        const int ring = static_cast<int>(in.U8());
        const int from = static_cast<int>(in.U8());
        const int to = static_cast<int>(in.U8());
        game.history.push_back({ring, from, to});
    }
    game.lastName = in.Text();
    const std::size_t typed = in.U8();
    for (std::size_t i = 0; i < typed && in.Ok(); ++i) {
        game.lastTyped.push_back(static_cast<char32_t>(in.U32()));
    }
    if (!in.Ok() || !in.AtEnd() || helped > 1 || runs > 1 || dropped > 1 ||
        stage > static_cast<std::size_t>(Stage::Told) || !IsPlayable(game)) {
        return std::nullopt;
    }
    return game;
}

} // namespace pylons
