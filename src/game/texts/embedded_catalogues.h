#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pylons::texts {

// The compiled catalogues built into the program (from po/, at build time), one a language.
struct EmbeddedCatalogue {
    std::string_view language;
    std::span<const std::uint8_t> bytes;
};
std::span<const EmbeddedCatalogue> EmbeddedCatalogues();

} // namespace pylons::texts
