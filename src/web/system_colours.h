#pragma once

#include "game/form/look.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace pylons::web {

// The system's colours as the page reads them: "r,g,b" for each look::SystemColour, in its
// order, joined by ";". Nothing unless all are there and each number is a byte.
inline std::optional<look::SystemColours> SystemColoursFrom(std::string_view text) {
    look::SystemColours colours{};
    std::size_t channel = 0;
    int value = -1;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            if (value > 255) {
                return std::nullopt;
            }
            continue;
        }
        if ((c != ',' && c != ';') || value < 0 || channel >= 3 * colours.size()) {
            return std::nullopt;
        }
        Rgb& colour = colours[channel / 3];
        const auto byte = static_cast<std::uint8_t>(value);
        (channel % 3 == 0 ? colour.red : channel % 3 == 1 ? colour.green : colour.blue) = byte;
        ++channel;
        value = -1;
    }
    if (value < 0 || channel != 3 * colours.size() - 1) {
        return std::nullopt;
    }
    colours.back().blue = static_cast<std::uint8_t>(value);
    return colours;
}

} // namespace pylons::web
