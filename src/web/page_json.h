#pragma once

#include "game/form/look.h"
#include "game/player/box.h"
#include "game/player/desktop.h"
#include "web/json.h"

#include <string>
#include <string_view>
#include <vector>

// The page's JSON for what the game hands it besides the board: colours, boxes, lists of texts,
// a question to show as a dialog, and what never changes (the menus, the fixed texts, the
// board's colours, the small windows' layout).
namespace pylons::web {

// A colour as the page's CSS writes it: "#rrggbb".
std::string Colour(Rgb colour);
// A box as [left, top, width, height].
void Edges(Json& json, const Box& box);
void Place(Json& json, std::string_view key, const Box& box);
void Texts(Json& json, std::string_view key, const std::vector<std::string>& texts);
// The question that waits, as the page's dialogs take it.
void WriteQuestion(Json& json, const Question& question);
// The colour of each role of a scheme, by the role's name.
void WritePalette(Json& json, const look::Palette& palette);
// What never changes while the page runs, in the language the game speaks.
std::string StaticJson();

} // namespace pylons::web
