/*
 * Fills the high-score and About windows' controls: the list of levels, the three rows of one
 * level read from the table, a field trimmed for drawing, and the two links with what the shell is
 * asked to open.
 */
#include "game/form/small_windows.h"

#include "game/form/links.h"
#include "game/texts/number_text.h"

namespace pylons {

std::vector<std::string> HiScoreLevelItems() {
    std::vector<std::string> items;
    for (int level = 3; level <= 9; ++level) {
        items.push_back(std::to_string(level));
    }
    return items;
}

std::vector<HiScoreRow> HiScoreRows(const HiScoreTable& table, int position) {
    std::vector<HiScoreRow> rows;
    if (position < 0 || position >= 7) {
        return rows;
    }
    for (int place = 1; place <= 3; ++place) {
        // The table holds three records to a level, so position 0 reads records 1 to 3 and
        // position 6 reads records 19 to 21.
        const HiScoreRecord& record = table.Record(position * 3 + place);
        rows.push_back({record.Name.Str(), record.Time.Str(), NumberText(record.Moves)});
    }
    return rows;
}

std::string_view WithoutTrailingBlanks(std::string_view field) {
    const std::size_t end = field.find_last_not_of(' ');
    // A field of blanks only, or an empty one, draws as the empty view.
    return end == std::string_view::npos ? std::string_view() : field.substr(0, end + 1);
}

std::array<AboutLink, 2> AboutLinks() {
    return {{{"lblWebSite", kWebSiteAddress, std::string(kWebSiteAddress)},
             {"lblEmail", kEmailAddress, std::string(kMailtoPrefix) + std::string(kEmailAddress)}}};
}

} // namespace pylons
