/*
 * Writes the parts of the page's JSON that are not the board itself. Each helper appends to a
 * caller's Json. Edges, Place and Texts write one value or a key and value, and WriteQuestion and
 * WritePalette each write a whole object. StaticJson builds its own Json and returns the finished
 * text. Keys appear in the order of the calls, so a helper that writes a key must be called inside
 * an open object.
 */
#include "web/page_json.h"

#include "game/form/layout.h"
#include "game/form/small_windows.h"
#include "game/texts/texts.h"
#include "storage/utf8.h"

namespace pylons::web {

// Each channel becomes two lowercase hex digits, high nibble first: red 255, green 128, blue 0
// gives "#ff8000". The masks keep each index within the sixteen digits.
std::string Colour(Rgb colour) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text = "#";
    for (const int part : {colour.red, colour.green, colour.blue}) {
        text += kHex[(part >> 4) & 0xF];
        text += kHex[part & 0xF];
    }
    return text;
}

// Whole box values come out without a fraction, so a box of 10, 20, 300, 40 twips is written
// [10,20,300,40].
void Edges(Json& json, const Box& box) {
    json.Begin('[').Number(box.left).Number(box.top).Number(box.width).Number(box.height).End(']');
}

// Writes a key, so it belongs inside an open object.
void Place(Json& json, std::string_view key, const Box& box) {
    json.Key(key);
    Edges(json, box);
}

// An empty list is written as [].
void Texts(Json& json, std::string_view key, const std::vector<std::string>& texts) {
    json.Key(key).Begin('[');
    for (const std::string& text : texts) {
        json.Text(text);
    }
    json.End(']');
}

// Picks the question's alternative in turn; any alternative not tested, the About window, ends up
// as just its kind.
void WriteQuestion(Json& json, const Question& question) {
    json.Begin('{');
    if (const auto* message = std::get_if<MessageQuestion>(&question)) {
        // Indexed by the style's integer value, so these names follow the order of MsgStyle's
        // values.
        const char* styles[] = {"information", "critical", "yesno"};
        json.Key("kind").Text("message").Key("text").Text(message->text);
        json.Key("style").Text(styles[static_cast<int>(message->style)]);
    } else if (const auto* name = std::get_if<NameQuestion>(&question)) {
        // The offered name is kept as code points; Text takes UTF-8, so it is encoded first.
        std::string offered;
        for (const char32_t code : name->offered) {
            AppendUtf8(offered, code);
        }
        json.Key("kind").Text("name").Key("prompt").Text(name->prompt);
        json.Key("title").Text(name->title).Key("offered").Text(offered);
    } else if (const auto* file = std::get_if<FileQuestion>(&question)) {
        json.Key("kind").Text("file");
        json.Key("mode").Text(file->mode == FileDialogMode::Save ? "save" : "open");
        json.Key("title").Text(file->settings.DialogTitle);
        json.Key("filterName").Text(file->settings.FilterName());
        json.Key("filterPattern").Text(file->settings.FilterPattern());
        json.Key("extension").Text(file->settings.DefaultExt);
        // Only the file's own name goes to the page, without its folder.
        json.Key("fileName").Text(file->settings.FileName.filename().string());
    } else if (const auto* window = std::get_if<HiScoreWindow>(&question)) {
        // One array per level position in HiScoreLevelItems, each holding one [name, time, moves]
        // array per row.
        json.Key("kind").Text("hiscore").Key("rows").Begin('[');
        for (int position = 0; position < static_cast<int>(HiScoreLevelItems().size());
             ++position) {
            json.Begin('[');
            for (const HiScoreRow& row : HiScoreRows(window->scores, position)) {
                json.Begin('[').Text(row.name).Text(row.time).Text(row.moves).End(']');
            }
            json.End(']');
        }
        json.End(']');
    } else {
        json.Key("kind").Text("about");
    }
    json.End('}');
}

// Each key is the role's name as the page reads it, each value a "#rrggbb" text; adding a role to
// look::Palette sends nothing until it is listed here.
void WritePalette(Json& json, const look::Palette& palette) {
    const std::pair<const char*, Rgb> roles[] = {
        {"window", palette.window},
        {"text", palette.text},
        {"dimText", palette.dimText},
        {"field", palette.field},
        {"band", palette.band},
        {"line", palette.line},
        {"selected", palette.selected},
        {"selectedText", palette.selectedText},
        {"pole", palette.pole},
        {"poleEdge", palette.poleEdge},
        {"hintPole", palette.hintPole},
        {"rim", palette.rim},
        {"hintText", palette.hintText},
        {"hintBack", palette.hintBack},
        {"hintLine", palette.hintLine},
        {"outline", palette.outline},
        {"outlineInside", palette.outlineInside},
        {"option", palette.option},
        {"optionDot", palette.optionDot},
        {"link", palette.link},
        {"information", palette.information},
        {"critical", palette.critical},
    };
    json.Begin('{');
    for (const auto& [role, colour] : roles) {
        json.Key(role).Text(Colour(colour));
    }
    json.End('}');
}

// One object with "menus", "texts", "links", "layout" and "look"; every Begin here must meet its
// End, since Json itself does not check the nesting.
std::string StaticJson() {
    Json json;
    json.Begin('{').Key("menus").Begin('[');
    for (const texts::Menu& menu : texts::Menus()) {
        json.Begin('{').Key("name").Text(menu.name).Key("caption").Text(menu.caption);
        json.Key("items").Begin('[');
        for (const texts::MenuItem& item : menu.items) {
            json.Begin('{').Key("name").Text(item.name).Key("caption").Text(item.caption);
            // The command goes as its integer value, which the page hands back to pylons_run.
            json.Key("command").Number(static_cast<int>(item.command));
            json.Key("shortcut").Text(item.shortcut);
            json.Key("shortcutShown").Text(texts::ShortcutShown(item.shortcut));
            json.Key("separatorBefore").Bool(item.separatorBefore);
            json.End('}');
        }
        json.End(']').End('}');
    }
    json.End(']');
    json.Key("texts").Begin('{').Key("title").Text(texts::kTitle).Key("ok").Text(texts::kOk);
    json.Key("cancel").Text(texts::kCancel).Key("yes").Text(texts::kYes).Key("no").Text(texts::kNo);
    json.Key("statusBar").Text(texts::kStatusBarName);
    json.Key("hiscoreCaption").Text(texts::kHiScoreCaption).Key("level").Text(texts::kLevelLabel);
    // Three column headings, copied into strings because Texts takes a vector of them.
    Texts(json, "columns",
          {std::string(texts::kHiScoreColumns[0]), std::string(texts::kHiScoreColumns[1]),
           std::string(texts::kHiScoreColumns[2])});
    Texts(json, "levels", HiScoreLevelItems());
    json.Key("aboutCaption").Text(texts::kAboutCaption).Key("theme").Text(texts::AboutTheme());
    json.Key("author").Text(texts::kAboutAuthor).End('}');
    json.Key("links").Begin('[');
    for (const AboutLink& link : AboutLinks()) {
        json.Begin('{').Key("name").Text(link.name).Key("text").Text(link.text);
        json.Key("target").Text(link.target).End('}');
    }
    json.End(']');
    json.Key("layout").Begin('{');
    json.Key("hiscore").Begin('{').Key("width").Number(layout::hiscore::kWidth);
    json.Key("height").Number(layout::hiscore::kHeight);
    Place(json, "label", layout::hiscore::kLabel);
    Place(json, "levels", layout::hiscore::kLevels);
    Place(json, "list", layout::hiscore::kList);
    Place(json, "ok", layout::hiscore::kOk);
    json.Key("columns").Begin('[');
    // The list's column widths, in the same units as the boxes.
    for (const int width : layout::hiscore::kColumnWidths) {
        json.Number(width);
    }
    json.End(']').End('}');
    json.Key("about").Begin('{').Key("width").Number(layout::about::kWidth);
    json.Key("height").Number(layout::about::kHeight);
    Place(json, "theme", layout::about::kTheme);
    json.Key("themePoints").Number(layout::about::kThemePoints);
    Place(json, "author", layout::about::kVersion);
    Place(json, "site", layout::about::kWebSite);
    Place(json, "mail", layout::about::kEmail);
    Place(json, "ok", layout::about::kOk);
    // Closes the About object and then the layout object.
    json.End('}').End('}');
    json.Key("look").Begin('{').Key("hintFrameWidth").Number(look::kHintFrameWidth);
    // Closes the look object and then the whole text.
    json.End('}').End('}');
    return json.Str();
}

} // namespace pylons::web
