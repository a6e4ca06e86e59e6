// The browser game: the same core, run by the page (page.js). The page hands on what the player
// did through the functions below and draws what pylons_state() says; the game's questions wait
// until the page's own dialogs are answered.

#include "game/form/frm_main.h"
#include "game/form/layout.h"
#include "game/player/player_input.h"
#include "game/texts/catalogue.h"
#include "game/texts/texts.h"
#include "storage/file_io.h"
#include "storage/utf8.h"
#include "web/json.h"
#include "web/page_json.h"
#include "web/system_colours.h"

#include <emscripten.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pylons::web {
namespace {

constexpr char kScoreFile[] = "/scores/HiScore.Dat";
// The game in progress, kept beside HiScore.Dat: the browser may take the page away without the
// player's word, and the page opened again goes on from it.
constexpr char kKeptFile[] = "/scores/Session.Dat";
constexpr std::size_t kMostKeptBytes = 1 << 20;

// The page as the game's desktop: it cannot wait inside a move, so every question is answered
// later; an address to open waits for the page to take it with the frame.
class PageDesktop final : public Desktop {
public:
    std::optional<Answer> Ask(const Question&) override { return std::nullopt; }
    void ShellOpen(std::string_view target) override { opened_.emplace_back(target); }

    std::vector<std::string> opened_;
};

// Writes the file where it stands. The page's files live in memory until the page stores them,
// so no write is ever seen half done; a new file renamed over this one would leave the old one
// to come back when this one is removed (the browser build's file system remembers both names).
bool WriteInPlace(const char* path, const std::vector<std::uint8_t>& bytes) {
    const int file = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0) {
        return false;
    }
    const bool written =
        ::write(file, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    return ::close(file) == 0 && written;
}

struct Game {
    PageDesktop desktop;
    PlayerInput input{desktop, kScoreFile};
    KeptGame kept;       // what the kept file holds, its clock left out
    bool keepDue = true; // the game changed since (a clock's second alone is no change)
    bool ended = false;  // the player ended the game, and nothing is kept
};

// The game kept, its clock left out: what must be kept again when it changes.
KeptGame Unclocked(KeptGame kept) {
    kept.position.elapsed = 0;
    kept.clockText.clear();
    kept.clockMs = 0;
    return kept;
}
std::unique_ptr<Game> game;
std::string reply; // the last text handed to the page

// Each ring, pole, option button or panel of a list, with only what changed of it: its box, its
// look (what `look` writes), whether it shows, its name (a panel's text); null for one that did
// not change; nothing when none did.
template <typename Item, std::size_t N, typename Look>
void List(Json& json, std::string_view key, const std::array<Item, N>& items,
          const std::array<Frame::Change, N>& changes, Look look) {
    bool any = false;
    for (const Frame::Change& change : changes) {
        any = any || change.Any();
    }
    if (!any) {
        return;
    }
    json.Key(key).Begin('[');
    for (std::size_t i = 0; i < N; ++i) {
        const Frame::Change& change = changes[i];
        const Item& item = items[i];
        if (!change.Any()) {
            json.Null();
            continue;
        }
        json.Begin('{');
        if (change.box) {
            Place(json, "box", item.box);
        }
        if (change.look) {
            look(json, item);
        }
        if constexpr (requires { item.visible; }) {
            if (change.shown) {
                json.Key("visible").Bool(item.visible);
            }
        }
        if constexpr (requires { item.name; }) {
            if (change.name) {
                json.Key("name").Text(item.name);
            }
        } else {
            if (change.name) {
                json.Key("text").Text(item.text);
            }
        }
        json.End('}');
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

// Starts the game once the page has HiScore.Dat's folder in place: where the game was kept, or
// at level 3 when nothing was kept or what was kept is damaged, foreign or from another version.
EMSCRIPTEN_KEEPALIVE void pylons_start() {
    game = std::make_unique<Game>();
    const FileHead file = ReadFileHead(kKeptFile, kMostKeptBytes);
    game->input.Start({}, layout::kClientHeight,
                      file.status == ReadStatus::Read ? KeptGame::Decode(file.bytes)
                                                      : std::nullopt);
}

// Keeps the game in progress in its file when it changed since it was kept (the frame said so:
// `keep`), or when the page asks for it (`always`: the page is being hidden or left, and its
// clock is kept too); 1 when the file changed, for the page to store it. The clock comes back as
// it stood when the game was last kept. A game the player ended has nothing to keep, and a new
// visit starts at level 3.
EMSCRIPTEN_KEEPALIVE int pylons_keep(int always) {
    if (game->input.Game().Unloaded) {
        if (game->ended) {
            return 0;
        }
        game->ended = true;
        return ::unlink(kKeptFile) == 0 ? 1 : 0;
    }
    if (!game->keepDue && always == 0) {
        return 0;
    }
    const KeptGame kept = game->input.Kept();
    if (!WriteInPlace(kKeptFile, kept.Encode())) {
        return 0;
    }
    game->kept = Unclocked(kept);
    game->keepDue = false;
    return 1;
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

// The scheme the browser asks for: dark (1) or light (0), and under forced colours (a
// high-contrast theme) the system's colours, by look::SystemColour, as "r,g,b" each, joined by
// ";"; null where none are forced.
EMSCRIPTEN_KEEPALIVE void pylons_scheme(int dark, const char* system) {
    game->input.SetScheme(dark != 0 ? look::Scheme::Dark : look::Scheme::Light,
                          system != nullptr ? SystemColoursFrom(system) : std::nullopt);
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
        answer.name = Utf8Letters(name);
    }
    if (file != nullptr) {
        answer.file = std::filesystem::path(file);
    }
    game->input.Answer(answer);
}

// The game's frame as JSON: what changed since the page was last handed one, which is what the
// page draws. Of the rings, poles, option buttons and panels only those that changed are sent
// (the others as null), each with only what changed of it: a gliding ring's frame carries
// little more than that ring's box. What happened since the last frame (words for screen
// readers, beeps, addresses to open, HiScore.Dat written) is handed over once.
EMSCRIPTEN_KEEPALIVE const char* pylons_state() {
    const Frame frame = game->input.TakeFrame();
    const Frame::Changes& changed = frame.changed;
    Json json;
    json.Begin('{');
    if (changed.scheme) {
        json.Key("dark").Bool(frame.scheme == look::Scheme::Dark).Key("palette");
        WritePalette(json, frame.palette);
    }
    if (changed.caption) {
        json.Key("caption").Text(frame.caption);
    }
    if (changed.size) {
        json.Key("width").Number(frame.width).Key("height").Number(frame.height);
    }
    if (changed.board) {
        // A screen reader waits for the rings to land before it reads the board again.
        json.Key("board").Text(frame.board).Key("busy").Bool(frame.Gliding());
    }
    List(json, "rings", frame.rings, changed.rings, [](Json& out, const Frame::Ring& ring) {
        out.Key("colour").Text(Colour(ring.colour)).Key("light").Text(Colour(ring.light));
        out.Key("dark").Text(Colour(ring.dark)).Key("frame").Text(Colour(ring.frame));
        out.Key("hinted").Bool(ring.hinted);
    });
    List(json, "poles", frame.poles, changed.poles,
         [](Json& out, const Frame::Pole& pole) { out.Key("hinted").Bool(pole.hinted); });
    List(json, "options", frame.options, changed.options,
         [](Json& out, const Frame::Option& option) { out.Key("selected").Bool(option.selected); });
    if (changed.statusBar) {
        json.Key("statusBar");
        Edges(json, frame.statusBar);
    }
    List(json, "panels", frame.panels, changed.panels, [](Json&, const Frame::Panel&) {});
    if (changed.hint.Any()) {
        json.Key("hint");
        if (frame.hint) {
            json.Begin('{');
            if (changed.hint.name) {
                json.Key("words").Text(frame.hint->words);
            }
            if (changed.hint.box) {
                Place(json, "box", frame.hint->box);
            }
            json.End('}');
        } else {
            json.Null();
        }
    }
    if (changed.outline.Any()) {
        json.Key("lift");
        if (frame.outline) {
            json.Begin('{');
            if (changed.outline.box) {
                Place(json, "box", frame.outline->box);
            }
            if (changed.outline.look) {
                json.Key("ring").Number(frame.outline->ring).Key("held").Bool(frame.outline->held);
            }
            if (changed.outline.name) {
                json.Key("name").Text(frame.outline->name);
            }
            json.End('}');
        } else {
            json.Null();
        }
    }
    if (changed.enabled) {
        json.Key("enabled").Begin('[');
        for (const bool on : frame.enabled) {
            json.Bool(on);
        }
        json.End(']');
    }
    // A question once, when it is asked, and null once when it was answered.
    if (changed.question) {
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
    // -1: never; 0: the screen's next frame, while a ring glides; else in so many milliseconds.
    json.Key("wake").Number(frame.wakeMs ? *frame.wakeMs : -1);
    json.Key("unloaded").Bool(frame.unloaded);
    json.Key("scoresWritten").Bool(frame.scoresWritten);
    // The game to keep again: it changed since it was kept, or the player ended it.
    game->keepDue = game->keepDue || !(Unclocked(game->input.Kept()) == game->kept);
    json.Key("keep").Bool(frame.unloaded ? !game->ended : game->keepDue);
    json.End('}');
    reply = json.Str();
    return reply.c_str();
}

// What never changes: the menus, the fixed texts, the board's colours, the small windows.
EMSCRIPTEN_KEEPALIVE const char* pylons_static() {
    reply = StaticJson();
    return reply.c_str();
}

} // extern "C"
