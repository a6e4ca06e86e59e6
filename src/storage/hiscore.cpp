/*
 * Keeps the high scores, three places a level, ranked only for levels 3 to 9, and turns them into
 * a file's bytes and back. PlaceFor ranks a result by fewer moves first and, at equal moves, by
 * the shorter time as TimeTextSeconds reads the stored text. Enter then moves the lower places
 * down and writes the result. Encode and DecodeWhole lay out each record, one after another, as a
 * 25-byte name, a 10-byte time and a little-endian double of moves.
 */
#include "storage/hiscore.h"

#include "storage/bytes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pylons {

HiScoreRecord HiScoreRecord::Default() {
    HiScoreRecord record;
    record.Name.Assign("Wim Kolckenberger");
    record.Time.Assign("0:00:00");
    // Any result of fewer than 9999999 moves passes a default record.
    record.Moves = 9999999;
    return record;
}

// A cleared record has 0 moves and, because its time has no colon, an infinite time, so only a
// 0-move result with a finite time passes it.
void HiScoreRecord::Clear() {
    Name.Clear();
    Time.Clear();
    Moves = 0;
}

HiScoreTable::HiScoreTable() {
    FillDefaults();
}

void HiScoreTable::FillDefaults() {
    records_.fill(HiScoreRecord::Default());
}

int HiScoreTable::PlaceFor(int level, double moves, double seconds) const {
    if (level < 3 || level > 9) {
        return 0;
    }
    for (int place = 1; place <= 3; ++place) {
        const HiScoreRecord& record = Record(RecordNumber(level, place));
        // A record whose moves are not a number can be passed by any result.
        const double recordMoves = std::isnan(record.Moves) ? HUGE_VAL : record.Moves;
        // Suppose the places hold 10, 12 and 15 moves. A result of 12 moves in 50 seconds passes
        // second place if its time reads 0:01:00 (60 seconds), which gives 2. A time that cannot
        // be read counts as infinite, so any finite time passes it at equal moves.
        if (moves < recordMoves ||
            (moves == recordMoves && seconds < TimeTextSeconds(record.Time.View()))) {
            return place;
        }
    }
    return 0;
}

int HiScoreTable::Enter(int level, const HiScoreRecord& result, double seconds) {
    const int place = PlaceFor(level, result.Moves, seconds);
    if (place == 0) {
        return 0;
    }
    const int first = RecordNumber(level, 1);
    // Copying from the bottom up moves each lower place down before it is overwritten, and the
    // third place falls off. For place 2, place 2 is copied into 3, then the result is written at
    // 2. The level's places are taken as consecutive record numbers from its first.
    for (int p = 3; p > place; --p) {
        Record(first + p - 1) = Record(first + p - 2);
    }
    Record(first + place - 1) = result;
    return place;
}

std::array<std::uint8_t, HiScoreTable::kFileBytes> HiScoreTable::Encode(CodePage page) const {
    std::array<std::uint8_t, kFileBytes> bytes{};
    // out moves forward one record at a time, so the offsets 0, 25 and 35 fall within the current
    // record. Bytes that no record reaches stay zero.
    std::span<std::uint8_t> out(bytes);
    for (const HiScoreRecord& record : records_) {
        const auto name = record.Name.Bytes(page);
        std::copy(name.begin(), name.end(), out.begin());
        const auto time = record.Time.Bytes(page);
        std::copy(time.begin(), time.end(), out.begin() + 25);
        PutDouble(out.subspan<35, 8>(), record.Moves);
        out = out.subspan(kRecordBytes);
    }
    return bytes;
}

void HiScoreTable::DecodeWhole(std::span<const std::uint8_t> bytes, CodePage page) {
    for (HiScoreRecord& record : records_) {
        // Reading stops at the last whole record in the bytes, and the records after it keep what
        // they held.
        if (bytes.size() < kRecordBytes) {
            return;
        }
        record.Name.SetBytes(page, bytes.subspan<0, 25>());
        record.Time.SetBytes(page, bytes.subspan<25, 10>());
        record.Moves = GetDouble(bytes.subspan<35, 8>());
        bytes = bytes.subspan(kRecordBytes);
    }
}

std::filesystem::path HiScorePath(const std::filesystem::path& programDir) {
    // path's operator/ adds a separator only where the folder does not already end in one, so a
    // root folder gives its file name directly after the root.
    return programDir / "HiScore.Dat";
}

double TimeTextSeconds(std::string_view text) {
    constexpr double kSlowest = std::numeric_limits<double>::infinity();
    // Drops the spaces that a FixedText pads with.
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    // hours (any number of digits) ':' two-digit minutes ':' two-digit seconds
    const auto firstColon = text.find(':');
    // The hours take one to twelve digits, and the text must end exactly two digits after the
    // second colon. For example, "1:02:03" passes, with its colon at 1 and a length of 7.
    if (firstColon == std::string_view::npos || firstColon == 0 || firstColon > 12 ||
        text.size() != firstColon + 6 || text[firstColon + 3] != ':') {
        // An unreadable time counts as the slowest, so it loses every tie on moves.
        return kSlowest;
    }
    const auto digits = [](std::string_view s) {
        return !s.empty() &&
               std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view hours = text.substr(0, firstColon);
    const std::string_view minutes = text.substr(firstColon + 1, 2);
    const std::string_view seconds = text.substr(firstColon + 4, 2);
    if (!digits(hours) || !digits(minutes) || !digits(seconds)) {
        return kSlowest;
    }
    const auto value = [](std::string_view s) {
        double v = 0;
        for (const char c : s) {
            v = v * 10 + (c - '0');
        }
        return v;
    };
    const double m = value(minutes);
    const double s = value(seconds);
    // Minutes or seconds of 60 or more make the text unreadable. "1:02:03" gives 1 * 3600 + 2 * 60
    // + 3 = 3723.
    if (m >= 60 || s >= 60) {
        return kSlowest;
    }
    return value(hours) * 3600 + m * 60 + s;
}

} // namespace pylons
