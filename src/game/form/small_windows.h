#pragma once

#include "storage/hiscore.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// What the high-score window and the About window show and do, for every frontend: the
// frontend builds the controls, and asks here what to put in them.

namespace pylons {

// frmHiscore's list of levels, "3" to "9": the item at position i is level i + 3.
std::vector<std::string> HiScoreLevelItems();

// One row of lsvHiScore: the record's name and time with every character of their fields, and
// its moves as the game writes a number.
struct HiScoreRow {
    std::string name;
    std::string time;
    std::string moves;
    friend bool operator==(const HiScoreRow&, const HiScoreRow&) = default;
};
// cmbLevels_Click: the first, second and third place of the level at `position` in the list;
// no rows when no level is chosen (-1) or there is no such position.
std::vector<HiScoreRow> HiScoreRows(const HiScoreTable& table, int position);

// A field as it is drawn: its trailing blanks belong to the data (the row keeps them), but drawn
// they would push a whole name past its column.
std::string_view WithoutTrailingBlanks(std::string_view field);

// frmAbout's two links: lblWebSite and lblEmail, their text and what the shell is asked to open.
struct AboutLink {
    std::string_view name;
    std::string_view text;
    std::string target;
};
std::array<AboutLink, 2> AboutLinks();

} // namespace pylons
