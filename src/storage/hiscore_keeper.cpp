/*
 * Keeps two things in step: fileRecords_, the records the file last gave, and newResults_, this
 * run's results not yet written. Every public call returns fileRecords_ with the pending results
 * ranked in by WithNewResults. Read decodes whatever whole records the file head holds into
 * fileRecords_. Store reads, merges and writes inside UpdateFileHead, and only after a successful
 * write folds the pending results into fileRecords_ and clears them.
 */
#include "storage/hiscore_keeper.h"

namespace pylons {

// Takes the table by value, so the caller's copy stays untouched; results go in in the order they
// were added, so a later result that only ties an earlier one ranks below it.
HiScoreTable HiScoreKeeper::WithNewResults(HiScoreTable table) const {
    for (const NewResult& result : newResults_) {
        table.Enter(result.level, result.record, result.seconds);
    }
    return table;
}

FileHead HiScoreKeeper::Read() {
    FileHead head = ReadFileHead(file_, HiScoreTable::kFileBytes);
    if (head.status == ReadStatus::Read) {
        fileRecords_.DecodeWhole(head.bytes, page_);
    }
    return head;
}

HiScoreTable HiScoreKeeper::Open(const HiScoreTable& table) {
    fileRecords_ = table;
    const FileHead head = Read();
    // Only a missing file, or one read with no bytes, gets the defaults (plus any pending results)
    // written; any other status returns what was read without writing.
    if (head.status == ReadStatus::Missing ||
        (head.status == ReadStatus::Read && head.bytes.empty())) {
        return Store();
    }
    return WithNewResults(fileRecords_);
}

HiScoreTable HiScoreKeeper::Reread() {
    Read();
    return WithNewResults(fileRecords_);
}

HiScoreTable HiScoreKeeper::Add(int level, const HiScoreRecord& record, double seconds) {
    // Round-trips name and time through the code page, so the held copy is exactly what Encode
    // will write and compares equal to the record later decoded from the file.
    HiScoreRecord held = record;
    held.Name.SetBytes(page_, held.Name.Bytes(page_));
    held.Time.SetBytes(page_, held.Time.Bytes(page_));
    newResults_.push_back({level, held, seconds});
    return Store();
}

HiScoreTable HiScoreKeeper::Store() {
    HiScoreTable written;
    const bool stored = UpdateFileHead(
        file_, HiScoreTable::kFileBytes,
        [&](std::span<const std::uint8_t> current) -> std::optional<std::vector<std::uint8_t>> {
            // The records the file holds now; where it holds none (a new or empty file), those
            // the table had.
            fileRecords_.DecodeWhole(current, page_);
            written = WithNewResults(fileRecords_);
            const auto bytes = written.Encode(page_);
            return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
        });
    // When the write fails, newResults_ stays, so the next Store offers those results again, while
    // the table returned still shows them ranked in.
    if (stored) {
        ++writes_;
        fileRecords_ = written;
        newResults_.clear();
    }
    return WithNewResults(fileRecords_);
}

} // namespace pylons
