// The browser game: the same core, run by the page (page.js). The page hands on what the player
// did through the functions below and draws what pylons_state() says; the game's questions wait
// until the page's own dialogs are answered.

#include "game/catalogue.h"
#include "game/frm_main.h"
#include "game/layout.h"
#include "game/links.h"
#include "game/look.h"
#include "game/player_input.h"
#include "game/small_windows.h"
#include "game/texts.h"
#include "web/json.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pylons::web {
namespace {

constexpr char kScoreFile[] = "/scores/HiScore.Dat";

// The page as the game's desktop: it cannot wait inside a move, so every question is answered
// later; what happens (a beep, an address to open, words for screen readers) waits for the page
// to take it with the state.
class PageDesktop final : public Desktop {
public:
    std::optional<Answer> Ask(const Question&) override { return std::nullopt; }
    void Beep() override { beeps_ += 1; }
    void ShellOpen(std::string_view target) override { opened_.emplace_back(target); }
    void Announce(std::string_view words) override { texts::AddSaid(said_, words); }

    int beeps_ = 0;
    std::vector<std::string> opened_;
    std::string said_;
};

struct Game {
    PageDesktop desktop;
    frmMain main{desktop, kScoreFile};
    PlayerInput input{main};
    std::string scores; // HiScore.Dat as the page last stored it
};
std::unique_ptr<Game> game;
std::string reply; // the last text handed to the page

std::string Colour(Rgb colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

// Plain C files: the page need not carry iostreams' locales for one small file.
std::string FileBytes(const char* path) {
    std::string bytes;
    if (std::FILE* file = std::fopen(path, "rb")) {
        char chunk[1024];
        std::size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            bytes.append(chunk, got);
        }
        std::fclose(file);
    }
    return bytes;
}

void Box(Json& json, std::string_view key, const layout::Box& box) {
    json.Key(key)
        .Begin('[')
        .Number(box.left)
        .Number(box.top)
        .Number(box.width)
        .Number(box.height)
        .End(']');
}

void Texts(Json& json, std::string_view key, const std::vector<std::string>& texts) {
    json.Key(key).Begin('[');
    for (const std::string& text : texts) {
        json.Text(text);
    }
    json.End(']');
}

void WriteQuestion(Json& json, const Question& question) {
    json.Begin('{');
    if (const auto* message = std::get_if<MessageQuestion>(&question)) {
        const char* styles[] = {"information", "critical", "yesno"};
        json.Key("kind").Utf8("message").Key("text").Text(message->text);
        json.Key("style").Utf8(styles[static_cast<int>(message->style)]);
    } else if (const auto* name = std::get_if<NameQuestion>(&question)) {
        std::string offered;
        for (const char32_t code : name->offered) {
            Json::AppendUtf8(offered, code);
        }
        json.Key("kind").Utf8("name").Key("prompt").Text(name->prompt);
        json.Key("title").Text(name->title).Key("offered").Utf8(offered);
    } else if (const auto* file = std::get_if<FileQuestion>(&question)) {
        json.Key("kind").Utf8("file");
        json.Key("mode").Utf8(file->mode == FileDialogMode::Save ? "save" : "open");
        json.Key("title").Text(file->settings.DialogTitle);
        json.Key("filterName").Text(file->settings.FilterName());
        json.Key("filterPattern").Text(file->settings.FilterPattern());
        json.Key("extension").Text(file->settings.DefaultExt);
        json.Key("fileName").Utf8(file->settings.FileName.filename().string());
    } else if (const auto* window = std::get_if<HiScoreWindow>(&question)) {
        json.Key("kind").Utf8("hiscore").Key("rows").Begin('[');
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
        json.Key("kind").Utf8("about");
    }
    json.End('}');
}

// After every call: HiScore.Dat written anew is for the page to make lasting.
bool ScoresWritten() {
    std::string now = FileBytes(kScoreFile);
    if (now == game->scores) {
        return false;
    }
    game->scores = std::move(now);
    return true;
}

} // namespace
} // namespace pylons::web

using namespace pylons;
using namespace pylons::web;

extern "C" {

// Speaks the first of the browser's languages ("fr-CA,de,en") that the game has; before the
// game starts.
EMSCRIPTEN_KEEPALIVE const char* pylons_languages(const char* list) {
    reply = texts::UseLanguage(LanguagesFromList(list != nullptr ? list : "", ','));
    return reply.c_str();
}

// Starts the game once the page has HiScore.Dat's folder in place.
EMSCRIPTEN_KEEPALIVE void pylons_start() {
    game = std::make_unique<Game>();
    game->scores = FileBytes(kScoreFile);
    game->main.Window.Height = layout::kClientHeight;
    game->main.Form_Load();
}

// The mouse, a pen or a finger: 0 pressed (`detail` says which: 0 a mouse, 1 a pen, 2 a finger),
// 1 moved (`detail`: whether the button is still down), 2 let go, 3 taken away by the browser;
// x and y in window units of the board.
EMSCRIPTEN_KEEPALIVE void pylons_pointer(int what, double x, double y, int detail) {
    if (what == 0) {
        const Pointer pointers[] = {Pointer::Mouse, Pointer::Pen, Pointer::Finger};
        game->input.PointerDown(x, y, pointers[detail >= 0 && detail <= 2 ? detail : 0]);
    } else if (what == 1) {
        game->input.PointerMove(x, y, detail != 0);
    } else if (what == 2) {
        game->input.PointerUp(x, y);
    } else {
        game->input.PointerLost();
    }
}

EMSCRIPTEN_KEEPALIVE int pylons_key(int key) {
    return game->input.Key(static_cast<GameKey>(key)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void pylons_run(int command) {
    if (command >= 0 && command < texts::kCommands) {
        game->input.Run(static_cast<texts::Command>(command));
    }
}

EMSCRIPTEN_KEEPALIVE void pylons_menu_opened() {
    game->input.MenuOpened();
}

EMSCRIPTEN_KEEPALIVE void pylons_focus(int gained) {
    if (gained != 0) {
        game->input.FocusGained();
    } else {
        game->input.FocusLost();
    }
}

EMSCRIPTEN_KEEPALIVE void pylons_wake() {
    game->input.Wake();
}

// The answer to the question that waits: the button (0 OK, 1 Yes, 2 No), the name typed (UTF-8;
// null when the prompt was cancelled) and the file chosen (null when none was).
EMSCRIPTEN_KEEPALIVE void pylons_answer(int button, const char* name, const char* file) {
    Answer answer;
    answer.button = button == 1 ? MsgResult::Yes : button == 2 ? MsgResult::No : MsgResult::Ok;
    if (name != nullptr) {
        answer.name = Json::Utf8Codes(name);
    }
    if (file != nullptr) {
        answer.file = std::filesystem::path(file);
    }
    game->input.Answer(answer);
}

// Everything the page draws and says now, as JSON; what happened since the last call (words
// for screen readers, beeps, addresses to open, HiScore.Dat written) is handed over once.
EMSCRIPTEN_KEEPALIVE const char* pylons_state() {
    frmMain& main = game->main;
    PlayerInput& input = game->input;
    Json json;
    json.Begin('{');
    json.Key("caption").Text(main.Window.Caption).Key("width").Number(main.Window.Width);
    json.Key("board").Text(main.BoardDescription());
    json.Key("rings").Begin('[');
    for (int n = 1; n <= 9; ++n) {
        const PictureBox& picture = main.picRing[static_cast<std::size_t>(n - 1)];
        const look::Edges edges = look::RingEdges(picture.BackColor);
        json.Begin('{').Key("left").Number(picture.Left).Key("top").Number(picture.Top);
        json.Key("width").Number(picture.Width).Key("height").Number(picture.Height);
        json.Key("colour").Utf8(Colour(picture.BackColor)).Key("light").Utf8(Colour(edges.light));
        json.Key("dark").Utf8(Colour(edges.dark)).Key("visible").Bool(picture.Visible);
        json.Key("name").Text(picture.Visible ? main.RingDescription(n) : std::string());
        json.Key("hinted").Bool(main.ShownHint && main.ShownHint->ring == n).End('}');
    }
    json.End(']').Key("poles").Begin('[');
    for (int p = 1; p <= 4; ++p) {
        json.Begin('{').Key("visible").Bool(main.shpPaal[static_cast<std::size_t>(p - 1)].Visible);
        json.Key("selected").Bool(main.optPaal[p].Value);
        json.Key("name").Text(main.PoleDescription(p));
        json.Key("hinted").Bool(main.ShownHint && main.ShownHint->pole == p).End('}');
    }
    json.End(']').Key("panels").Begin('[');
    for (const Panel& panel : main.stbStatusBar.panels) {
        json.Text(panel.Text);
    }
    json.End(']').Key("panelWidths").Begin('[');
    for (const int width : layout::PanelWidths(main.Window.Width)) {
        json.Number(width);
    }
    json.End(']');
    json.Key("hint").Text(main.HintText());
    Box(json, "hintBox", layout::HintBox(main.Window.Width));
    json.Key("lift");
    if (const auto& lift = input.Lifted()) {
        json.Begin('{').Key("ring").Number(lift->ring).Key("left").Number(lift->OutlineLeft);
        json.Key("top").Number(lift->OutlineTop).Key("held").Bool(lift->held);
        json.Key("name").Text(texts::LiftedOutline(lift->ring)).End('}');
    } else {
        json.Null();
    }
    json.Key("enabled").Begin('[');
    for (int c = 0; c < texts::kCommands; ++c) {
        json.Bool(input.Enabled(static_cast<texts::Command>(c)));
    }
    json.End(']').Key("solving").Bool(input.Solving()).Key("question");
    if (const Question* question = input.Waiting()) {
        WriteQuestion(json, *question);
    } else {
        json.Null();
    }
    json.Key("said").Text(game->desktop.said_);
    Texts(json, "opened", game->desktop.opened_);
    json.Key("beeps").Number(game->desktop.beeps_);
    game->desktop.said_.clear();
    game->desktop.opened_.clear();
    game->desktop.beeps_ = 0;
    const auto wake = input.MsUntilWake();
    json.Key("wake").Number(wake ? *wake : -1).Key("unloaded").Bool(main.Unloaded);
    json.Key("scoresWritten").Bool(ScoresWritten());
    json.End('}');
    reply = json.Str();
    return reply.c_str();
}

// What never changes: the menus, the fixed texts, the board's layout and colours, the small
// windows.
EMSCRIPTEN_KEEPALIVE const char* pylons_static() {
    Json json;
    json.Begin('{').Key("menus").Begin('[');
    for (const texts::Menu& menu : texts::Menus()) {
        json.Begin('{').Key("name").Text(menu.name).Key("caption").Text(menu.caption);
        json.Key("items").Begin('[');
        for (const texts::MenuItem& item : menu.items) {
            json.Begin('{').Key("name").Text(item.name).Key("caption").Text(item.caption);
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
    Texts(json, "columns",
          {std::string(texts::kHiScoreColumns[0]), std::string(texts::kHiScoreColumns[1]),
           std::string(texts::kHiScoreColumns[2])});
    Texts(json, "levels", HiScoreLevelItems());
    json.Key("aboutCaption").Text(texts::kAboutCaption).Key("theme").Text(texts::kAboutTheme);
    json.Key("author").Text(texts::kAboutAuthor);
    json.Key("poleNames").Begin('[');
    for (int p = 1; p <= 4; ++p) {
        json.Text(texts::PoleName(p));
    }
    json.End(']').End('}');
    json.Key("links").Begin('[');
    for (const AboutLink& link : AboutLinks()) {
        json.Begin('{').Key("name").Text(link.name).Key("text").Text(link.text);
        json.Key("target").Text(link.target).End('}');
    }
    json.End(']');
    json.Key("layout").Begin('{').Key("height").Number(layout::kClientHeight);
    json.Key("statusTop").Number(layout::kStatusBarTop);
    json.Key("statusHeight").Number(layout::kStatusBarHeight);
    json.Key("optionLefts").Begin('[');
    for (const int left : layout::kOptionLefts) {
        json.Number(left);
    }
    json.End(']').Key("optionTop").Number(layout::kOptionTop);
    json.Key("optionSize").Number(layout::kOptionSize).Key("poleLefts").Begin('[');
    for (const int left : layout::kPoleLefts) {
        json.Number(left);
    }
    json.End(']')
        .Key("poleTop")
        .Number(layout::kPoleTop)
        .Key("poleWidth")
        .Number(layout::kPoleWidth);
    json.Key("poleHeight").Number(layout::kPoleHeight);
    json.Key("hiscore").Begin('{').Key("width").Number(layout::hiscore::kWidth);
    json.Key("height").Number(layout::hiscore::kHeight);
    Box(json, "label", layout::hiscore::kLabel);
    Box(json, "levels", layout::hiscore::kLevels);
    Box(json, "list", layout::hiscore::kList);
    Box(json, "ok", layout::hiscore::kOk);
    json.Key("columns").Begin('[');
    for (const int width : layout::hiscore::kColumnWidths) {
        json.Number(width);
    }
    json.End(']').End('}');
    json.Key("about").Begin('{').Key("width").Number(layout::about::kWidth);
    json.Key("height").Number(layout::about::kHeight);
    Box(json, "theme", layout::about::kTheme);
    json.Key("themePoints").Number(layout::about::kThemePoints);
    Box(json, "author", layout::about::kVersion);
    Box(json, "site", layout::about::kWebSite);
    Box(json, "mail", layout::about::kEmail);
    Box(json, "ok", layout::about::kOk);
    json.End('}').End('}');
    json.Key("look").Begin('{').Key("pole").Utf8(Colour(look::kPole));
    json.Key("poleEdge")
        .Utf8(Colour(look::kPoleEdge))
        .Key("hintPole")
        .Utf8(Colour(look::kHintPole));
    json.Key("hintFrame").Utf8(Colour(look::kHintFrame));
    json.Key("hintFrameWidth").Number(look::kHintFrameWidth);
    json.Key("hintText")
        .Utf8(Colour(look::kHintText))
        .Key("hintBack")
        .Utf8(Colour(look::kHintBack));
    json.Key("outline").Utf8(Colour(look::kOutline));
    json.Key("outlineInside")
        .Utf8(Colour(look::kOutlineInside))
        .Key("link")
        .Utf8(Colour(look::kLink));
    json.End('}').End('}');
    reply = json.Str();
    return reply.c_str();
}

} // extern "C"
