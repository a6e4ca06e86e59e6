// The browser game: the same core, run by the page (page.js). The page hands on what the player
// did through the functions below and draws what pylons_state() says; the game's questions wait
// until the page's own dialogs are answered.

#include "game/form/frm_main.h"
#include "game/form/layout.h"
#include "game/player/player_input.h"
#include "game/texts/catalogue.h"
#include "game/texts/texts.h"
#include "web/json.h"
#include "web/page_json.h"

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
// later; an address to open waits for the page to take it with the frame.
class PageDesktop final : public Desktop {
public:
    std::optional<Answer> Ask(const Question&) override { return std::nullopt; }
    void ShellOpen(std::string_view target) override { opened_.emplace_back(target); }

    std::vector<std::string> opened_;
};

struct Game {
    PageDesktop desktop;
    PlayerInput input{desktop, kScoreFile};
    std::optional<Frame> shown; // the frame the page was last handed
};
std::unique_ptr<Game> game;
std::string reply; // the last text handed to the page

// A part of the frame, sent when it is not what the page was last handed.
template <typename Value, typename Write>
void Part(Json& json, std::string_view key, const Value& now, const Value* before, Write write) {
    if (before == nullptr || !(now == *before)) {
        json.Key(key);
        write(json, now);
    }
}

// What the frame that the page was last handed held of `member`; nothing before the first.
template <typename Value> const Value* Before(const Value Frame::*member) {
    return game->shown ? &(*game->shown.*member) : nullptr;
}

// A list of the frame's: the items that changed, the others as null; nothing when none did.
template <typename Item, std::size_t N, typename Write>
void List(Json& json, std::string_view key, const std::array<Item, N>& now,
          const std::array<Item, N>* before, Write write) {
    if (before != nullptr && now == *before) {
        return;
    }
    json.Key(key).Begin('[');
    for (std::size_t i = 0; i < N; ++i) {
        if (before != nullptr && now[i] == (*before)[i]) {
            json.Null();
        } else {
            write(json, now[i]);
        }
    }
    json.End(']');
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
    game->input.Start({}, layout::kClientHeight);
}

// The player asked the browser for less motion (1) or not (0): rings glide or land at once.
EMSCRIPTEN_KEEPALIVE void pylons_less_motion(int less) {
    game->input.SetLessMotion(less != 0);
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
    if (command >= 0 && command < kCommands) {
        game->input.Run(static_cast<Command>(command));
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

// The game's frame as JSON: what the page draws and says now. A part the page already has is
// left out, and of the rings, poles, option buttons and panels only those that changed are sent
// (the others as null): a gliding ring's frame carries little more than that ring. What happened
// since the last frame (words for screen readers, beeps, addresses to open, HiScore.Dat
// written) is handed over once.
EMSCRIPTEN_KEEPALIVE const char* pylons_state() {
    const Frame frame = game->input.TakeFrame();
    const auto text = [](Json& out, const std::string& text) {
        out.Text(text);
    };
    const auto number = [](Json& out, double value) {
        out.Number(value);
    };
    Json json;
    json.Begin('{');
    Part(json, "caption", frame.caption, Before(&Frame::caption), text);
    Part(json, "width", frame.width, Before(&Frame::width), number);
    Part(json, "height", frame.height, Before(&Frame::height), number);
    Part(json, "board", frame.board, Before(&Frame::board), text);
    List(json, "rings", frame.rings, Before(&Frame::rings), [](Json& out, const Frame::Ring& ring) {
        out.Begin('{');
        Place(out, "box", ring.box);
        out.Key("colour").Utf8(Colour(ring.colour)).Key("light").Utf8(Colour(ring.light));
        out.Key("dark").Utf8(Colour(ring.dark)).Key("visible").Bool(ring.visible);
        out.Key("name").Text(ring.name).Key("hinted").Bool(ring.hinted).End('}');
    });
    List(json, "poles", frame.poles, Before(&Frame::poles), [](Json& out, const Frame::Pole& pole) {
        out.Begin('{');
        Place(out, "box", pole.box);
        out.Key("visible").Bool(pole.visible).Key("hinted").Bool(pole.hinted);
        out.Key("name").Text(pole.name).End('}');
    });
    List(json, "options", frame.options, Before(&Frame::options),
         [](Json& out, const Frame::Option& option) {
             out.Begin('{');
             Place(out, "box", option.box);
             out.Key("visible").Bool(option.visible).Key("selected").Bool(option.selected);
             out.Key("name").Text(option.name).End('}');
         });
    Part(json, "statusBar", frame.statusBar, Before(&Frame::statusBar), Edges);
    List(json, "panels", frame.panels, Before(&Frame::panels),
         [](Json& out, const Frame::Panel& panel) {
             out.Begin('{').Key("text").Text(panel.text);
             Place(out, "box", panel.box);
             out.End('}');
         });
    Part(json, "hint", frame.hint, Before(&Frame::hint),
         [](Json& out, const std::optional<Frame::Hint>& hint) {
             if (hint) {
                 out.Begin('{').Key("words").Text(hint->words);
                 Place(out, "box", hint->box);
                 out.End('}');
             } else {
                 out.Null();
             }
         });
    Part(json, "lift", frame.outline, Before(&Frame::outline),
         [](Json& out, const std::optional<Frame::Outline>& outline) {
             if (outline) {
                 out.Begin('{').Key("ring").Number(outline->ring);
                 Place(out, "box", outline->box);
                 out.Key("held").Bool(outline->held).Key("name").Text(outline->name);
                 out.End('}');
             } else {
                 out.Null();
             }
         });
    Part(json, "enabled", frame.enabled, Before(&Frame::enabled),
         [](Json& out, const std::array<bool, kCommands>& enabled) {
             out.Begin('[');
             for (const bool on : enabled) {
                 out.Bool(on);
             }
             out.End(']');
         });
    // A question once, when it is asked, and null once when it was answered.
    const auto asked = [](const Frame& shown) {
        return shown.question ? shown.question->id : 0;
    };
    if (!game->shown || asked(frame) != asked(*game->shown)) {
        json.Key("question");
        if (frame.question) {
            WriteQuestion(json, frame.question->question);
        } else {
            json.Null();
        }
    }
    json.Key("said").Text(frame.said).Key("beeps").Number(frame.beeps);
    Texts(json, "opened", game->desktop.opened_);
    game->desktop.opened_.clear();
    json.Key("gliding").Bool(frame.gliding);
    json.Key("wake").Number(frame.wakeMs ? *frame.wakeMs : -1);
    json.Key("unloaded").Bool(frame.unloaded);
    json.Key("scoresWritten").Bool(frame.scoresWritten);
    json.End('}');
    game->shown = frame;
    reply = json.Str();
    return reply.c_str();
}

// What never changes: the menus, the fixed texts, the board's colours, the small windows.
EMSCRIPTEN_KEEPALIVE const char* pylons_static() {
    reply = StaticJson();
    return reply.c_str();
}

} // extern "C"
