// The Windows game's window played from inside its process, through its own messages, reading
// what its player sees and hears: what the live region says, each menu item's state as the menu
// shows it, Solve stopped by opening a menu, by a key and by a click, the name prompt answered
// with Cancel, with Escape and with OK, all seven levels to the end of level 9, and the board
// behind a level's end.

#include "solver/solver.h"
#include "storage/savegame.h"
#include "win32/main_window.h"
#include "win32/menus.h"
#include "win32/twips.h"
#include "windows/check.h"
#include "windows/imports.h"
#include "windows/window_board.h"

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace pylons::testing;
using pylons::Command;

namespace {

// The game's dialogs, answered as they come: each step looks at the dialog in front (a message
// box or the name prompt) and answers it. A modal dialog runs its own loop, which runs the
// thread's timer, so the answers come from a timer.
std::deque<std::function<void(HWND)>> answers;
HWND owner = nullptr;

HWND FrontDialog() {
    HWND front = GetLastActivePopup(owner);
    return front != owner && IsWindowVisible(front) ? front : nullptr;
}

void CALLBACK Answer(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = FrontDialog();
    if (dialog == nullptr) {
        return;
    }
    if (answers.empty()) {
        CHECK(!"a dialog came that nobody expected");
        SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    const auto answer = std::move(answers.front());
    answers.pop_front();
    answer(dialog);
}

void Click(HWND dialog, int button) {
    SendMessageW(GetDlgItem(dialog, button), BM_CLICK, 0, 0);
}

constexpr int kNameField = 100;

bool IsNamePrompt(HWND dialog) {
    return GetDlgItem(dialog, kNameField) != nullptr;
}

// A message box, answered by its button.
std::function<void(HWND)> Press(int button) {
    return [button](HWND dialog) {
        CHECK(!IsNamePrompt(dialog));
        Click(dialog, button);
    };
}

// The name prompt: what it offers, then a name typed and the prompt left by `how`: the OK
// button, the Cancel button, or Escape pressed in the field.
enum class Leave { Ok, Cancel, Escape };
std::function<void(HWND)> Name(std::wstring offered, std::wstring typed, Leave how) {
    return [=](HWND dialog) {
        CHECK(IsNamePrompt(dialog));
        CHECK(TextOf(GetDlgItem(dialog, kNameField)) == offered);
        SetDlgItemTextW(dialog, kNameField, typed.c_str());
        switch (how) {
        case Leave::Ok:
            Click(dialog, IDOK);
            break;
        case Leave::Cancel:
            Click(dialog, IDCANCEL);
            break;
        case Leave::Escape:
            // Through the dialog's own loop, as a key the player presses.
            PostMessageW(GetDlgItem(dialog, kNameField), WM_KEYDOWN, VK_ESCAPE, 0);
            break;
        }
    };
}

// A menu item chosen.
void Choose(HWND window, Command command) {
    SendMessageW(window, WM_COMMAND,
                 static_cast<WPARAM>(pylons::kCommandBase + static_cast<int>(command)), 0);
}

void Key(HWND window, WPARAM key) {
    SendMessageW(window, WM_KEYDOWN, key, 0);
    SendMessageW(window, WM_KEYUP, key, 0);
}

// Every menu item greyed or not as the game says, and as this situation wants: `off` are the
// commands that cannot be chosen.
void MenusShow(const pylons::Win32MainWindow& window, const std::vector<Command>& off,
               const char* situation) {
    HMENU bar = GetMenu(window.Handle());
    for (int c = 0; c < pylons::kCommands; ++c) {
        const auto command = static_cast<Command>(c);
        const UINT state =
            GetMenuState(bar, static_cast<UINT>(pylons::kCommandBase + c), MF_BYCOMMAND);
        const bool greyed = state != static_cast<UINT>(-1) && (state & MF_GRAYED) != 0;
        bool expectedOff = false;
        for (const Command o : off) {
            expectedOff = expectedOff || o == command;
        }
        const bool enabled = window.Shown().enabled[static_cast<std::size_t>(c)];
        if (greyed != expectedOff || greyed == enabled) {
            std::printf("  %s: command %d is %s\n", situation, c, greyed ? "greyed" : "enabled");
        }
        CHECK(greyed == expectedOff);
        CHECK(greyed != enabled);
    }
}

// Solve runs while the frame drawn has it greyed and a hint still to be had.
bool Solving(const pylons::Win32MainWindow& window) {
    const auto& enabled = window.Shown().enabled;
    return enabled[static_cast<std::size_t>(Command::Hint)] &&
           !enabled[static_cast<std::size_t>(Command::Solve)];
}

// Solve started, then stopped by what the player does: the move it made at once stays the last,
// while the clock goes on for a whole second and more.
void SolveStopsBy(const pylons::Win32MainWindow& window, const Board& board,
                  const std::function<void()>& act, const char* what) {
    Choose(window.Handle(), Command::Solve);
    CHECK(Solving(window));
    MenusShow(window, {Command::Redo, Command::Solve}, "while Solve plays");
    act();
    if (Solving(window)) {
        std::printf("  Solve went on after %s\n", what);
    }
    CHECK(!Solving(window));
    MenusShow(window, {Command::Redo}, "after Solve stopped");
    // Two ticks of the clock: a whole second and more, two of Solve's steps, have passed.
    const std::wstring moves = board.Panel(0);
    for (int tick = 0; tick < 2; ++tick) {
        const std::wstring clock = board.Panel(2);
        CHECK(WaitFor([&] { return board.Panel(2) != clock; }, 3000));
    }
    CHECK(board.Panel(0) == moves);
}

// Plays a level the shortest way with the pole keys, from its tower on pole 1.
void PlayLevel(HWND window, int level) {
    const int poles = level <= 5 ? 3 : 4;
    const pylons::Solver solver(level, poles);
    std::vector<std::uint8_t> position(static_cast<std::size_t>(level), 1);
    while (const auto move = solver.BestMove(position)) {
        Key(window, static_cast<WPARAM>('0' + move->from));
        Key(window, static_cast<WPARAM>('0' + move->to));
        position[static_cast<std::size_t>(move->ring - 1)] = static_cast<std::uint8_t>(move->to);
    }
}

// The high-score window at a level's position in its list: every column at least as wide as
// its widest text, header and rows alike, in the list's own font.
void ListShowsNamesWhole(HWND window, int position, const std::wstring& name) {
    HWND levels = FindWindowExW(window, nullptr, L"ComboBox", nullptr);
    HWND list = FindWindowExW(window, nullptr, WC_LISTVIEWW, nullptr);
    CHECK(levels != nullptr && list != nullptr);
    if (levels == nullptr || list == nullptr) {
        SendMessageW(window, WM_COMMAND, IDOK, 0);
        return;
    }
    SendMessageW(levels, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(levels), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(levels));
    wchar_t text[64] = {};
    LVITEMW item{};
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(list, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
    if (std::wstring(text) != name) {
        std::printf("  the first row reads %ls\n", text);
    }
    CHECK(std::wstring(text) == name);
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int column = 0; column < 3; ++column) {
        const int width = static_cast<int>(
            SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
        for (int row = 0; row < count; ++row) {
            item.iSubItem = column;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row),
                         reinterpret_cast<LPARAM>(&item));
            const int needs = static_cast<int>(
                SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text)));
            if (needs + 8 > width) {
                std::printf("  column %d is %d wide for %ls (%d)\n", column, width, text, needs);
            }
            CHECK(needs + 8 <= width);
        }
    }
    SendMessageW(window, WM_COMMAND, IDOK, 0);
}

// The About window as Windows' own would be: its title in 12 point, and its two links the
// common controls' own, reached by Tab.
void AboutAsWindowsDraws(HWND window) {
    const UINT dpi = GetDpiForWindow(window);
    LOGFONTW title{};
    GetObjectW(reinterpret_cast<HFONT>(SendDlgItemMessageW(window, 0xFFFE, WM_GETFONT, 0, 0)),
               sizeof title, &title);
    CHECK(title.lfHeight == -MulDiv(12, static_cast<int>(dpi), 72));
    int links = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == WC_LINK) {
            ++links;
            CHECK((GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) != 0);
        }
    }
    CHECK(links == 2);
    SendMessageW(window, WM_COMMAND, IDOK, 0);
}

// What a screen reader hears: the live region's words, and its live-region events, counted as
// they come while the window's messages are pumped.
HWND liveRegion = nullptr;
int liveRegionEvents = 0;

void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (window == liveRegion && object == OBJID_CLIENT && child == CHILDID_SELF) {
        ++liveRegionEvents;
    }
}

// Each happening of the game by keys and menus is said through the live region as it happens:
// its words in the region, and a live-region event that tells a screen reader to say them.
void HeardThroughTheLiveRegion(HWND window) {
    for (HWND control : Children(window, L"Static")) {
        if ((GetWindowLongPtrW(control, GWL_STYLE) & SS_TYPEMASK) != SS_OWNERDRAW) {
            liveRegion = control; // the hint's box draws itself; the live region is the other
        }
    }
    CHECK(liveRegion != nullptr);
    const HWINEVENTHOOK hook =
        SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                        Heard, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    CHECK(hook != nullptr);
    struct Happening {
        const char* what;
        std::function<void()> act;
        std::wstring words;
    };
    const Happening happenings[] = {
        {"the level restarted", [&] { Choose(window, Command::Restart); },
         L"Level 3. Pole 1: rings 3, 2, 1. Poles 2 and 3: no rings"},
        {"pole 1's key", [&] { Key(window, '1'); }, L"Ring 1 lifted from pole 1"},
        {"Escape", [&] { Key(window, VK_ESCAPE); }, L"Ring 1 put back on pole 1"},
        {"a move by the keys",
         [&] {
             Key(window, '1');
             Key(window, '2');
         },
         L"Ring 1 to pole 2"},
        {"a refused drop",
         [&] {
             Key(window, '1');
             Key(window, '2');
         },
         L"Ring 2 stays on pole 1: ring 1 on pole 2 is narrower"},
    };
    for (const Happening& happening : happenings) {
        const int before = liveRegionEvents;
        happening.act();
        const bool said = WaitFor(
            [&] { return TextOf(liveRegion) == happening.words && liveRegionEvents > before; },
            3000);
        if (!said) {
            std::printf("  after %s the live region says \"%ls\" with %d new events\n",
                        happening.what, TextOf(liveRegion).c_str(), liveRegionEvents - before);
        }
        CHECK(said);
    }
    UnhookWinEvent(hook);
}

// A game of level 3 saved with the given rings on each pole, for the window to open.
std::filesystem::path SavedGame(const std::vector<std::vector<std::uint8_t>>& poles, double moves) {
    pylons::SaveGameRecord record;
    record.Level = 3;
    for (std::size_t p = 0; p < poles.size(); ++p) {
        for (std::size_t i = 0; i < poles[p].size(); ++i) {
            record.PaalRingen[p].at(i) = poles[p][i];
        }
    }
    record.Moves = moves;
    record.Elapsed = 1;
    const auto bytes = record.Encode();
    const auto file = std::filesystem::temp_directory_path() /
                      (L"pylons-near-" + std::to_wstring(GetCurrentProcessId()) + L".WIM");
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return file;
}

// What the window shows behind a dialog, each time one is about to be activated: before it
// takes the focus from the window, which draws the window again.
std::function<void()> onDialogActivated;

LRESULT CALLBACK DialogActivated(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && reinterpret_cast<HWND>(wParam) != owner && onDialogActivated) {
        onDialogActivated();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Behind every dialog of a level's end the window shows the board as it now stands, from the
// moment the dialog comes to its answer: the finishing move drawn (ring 1 named on pole 3, the
// seventh move counted) and no ring in the player's hand, its outline gone. Whether the level
// ended by a drag or by the pole keys.
void BoardBehindTheLevelsEnd(pylons::Win32MainWindow& window, const Board& board) {
    HWND main = window.Handle();
    const std::wstring finished = L"Moves = 7, Ring 1 on pole 3, can be moved, no outline";
    std::vector<std::wstring> seen;
    const auto behind = [&](const wchar_t* when) {
        seen.push_back(std::wstring(when) + board.Panel(0) + L", " + TextOf(board.rings.at(0)) +
                       (IsWindowVisible(board.outline) ? L", outline: " + TextOf(board.outline)
                                                       : L", no outline"));
    };
    onDialogActivated = [&] {
        behind(L"shown: ");
    };
    const HHOOK hook = SetWindowsHookExW(WH_CBT, DialogActivated, nullptr, GetCurrentThreadId());
    CHECK(hook != nullptr);
    for (const char* how : {"a drag", "the pole keys"}) {
        const auto file = SavedGame({{1}, {}, {3, 2}}, 6);
        window.Open(file);
        std::filesystem::remove(file);
        Pump();
        CHECK(TextOf(main) == L"Pylons - Level 3");
        seen.clear();
        // A place, the name prompt, then the level's message.
        answers.assign(3, [&](HWND dialog) {
            behind(L"open: ");
            Click(dialog, IDOK);
        });
        if (std::string(how) == "a drag") {
            const RECT option = PlaceOf(board.options.at(2));
            const LPARAM overPole3 =
                MAKELPARAM((option.left + option.right) / 2, option.bottom + 60);
            SendMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, Board::On(board.rings.at(0)));
            SendMessageW(main, WM_MOUSEMOVE, MK_LBUTTON, overPole3);
            SendMessageW(main, WM_LBUTTONUP, 0, overPole3);
        } else {
            Key(main, '1');
            Key(main, '3');
        }
        CHECK(WaitFor([&] { return TextOf(main) == L"Pylons - Level 4"; }, 8000));
        CHECK(answers.empty());
        CHECK(seen.size() == 6);
        for (const std::wstring& shown : seen) {
            const bool whole = shown.ends_with(L": " + finished);
            if (!whole) {
                std::printf("  %s: behind the level's end the window showed \"%ls\"\n", how,
                            shown.c_str());
            }
            CHECK(whole);
        }
        answers.clear();
    }
    UnhookWindowsHookEx(hook);
    onDialogActivated = nullptr;
}

std::string NameInFile(const std::wstring& file, int record) {
    std::ifstream in(std::filesystem::path(file), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.size() == 903 ? bytes.substr(static_cast<std::size_t>(record - 1) * 43, 25) : "";
}

} // namespace

void PlayedFromInside(pylons::Win32MainWindow& window, const Board& board,
                      const std::wstring& scores) {
    HWND main = window.Handle();
    owner = main;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, Answer);
    HeardThroughTheLiveRegion(main);
    Choose(main, Command::Restart);
    MenusShow(window, {Command::Undo, Command::Redo}, "a level's start");
    Key(main, '1');
    Key(main, '3');
    MenusShow(window, {Command::Redo}, "after a move");
    Choose(main, Command::Undo);
    MenusShow(window, {Command::Undo}, "after Undo back to the start");

    SolveStopsBy(
        window, board,
        [&] {
            SendMessageW(main, WM_INITMENUPOPUP,
                         reinterpret_cast<WPARAM>(GetSubMenu(GetMenu(main), 1)), 1);
        },
        "a menu opened");
    SolveStopsBy(
        window, board, [&] { Key(main, VK_SHIFT); }, "a key");
    SolveStopsBy(
        window, board,
        [&] {
            SendMessageW(main, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
            SendMessageW(main, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        },
        "a click");

    // Moves, glides, Solve and the clock's seconds sound nothing; each level's end one beep.
    CHECK(pylons::testing::beeps == 0);

    // The name prompt: Cancel and Escape store the empty name and offer it next, whatever name
    // the prompt offered; OK stores the name and offers it next.
    const std::string blank(25, ' ');
    Choose(main, Command::Restart);
    answers = {Press(IDOK), Name(L"", L"Zed", Leave::Cancel), Press(IDOK)};
    PlayLevel(main, 3);
    CHECK(answers.empty());
    CHECK(pylons::testing::beeps == 1);
    CHECK(NameInFile(scores, 1) == blank);
    answers = {Press(IDOK), Name(L"", L"Amy", Leave::Escape), Press(IDOK)};
    PlayLevel(main, 4);
    CHECK(answers.empty());
    CHECK(NameInFile(scores, 4) == blank);
    answers = {Press(IDOK), Name(L"", L"Bob", Leave::Ok), Press(IDOK)};
    PlayLevel(main, 5);
    CHECK(NameInFile(scores, 7) == "Bob" + std::string(22, ' '));
    // Level 6, the first of four poles: the window as wide outside as the level says, and a
    // name of all 25 characters.
    CHECK(pylons::TwipsToPixels(5340, GetDpiForWindow(main)) == [&] {
        RECT outer{};
        GetWindowRect(main, &outer);
        return outer.right - outer.left;
    }());
    const std::wstring longest = L"J\u00f6ns \u00e5ngstr\u00f6m Lindqvister";
    CHECK(longest.size() == 25);
    answers = {Press(IDOK), Name(L"Bob", longest, Leave::Ok), Press(IDOK)};
    PlayLevel(main, 6);
    CHECK(answers.empty());
    answers = {[&](HWND dialog) {
        ListShowsNamesWhole(dialog, 3, longest);
    }};
    Choose(main, Command::HiScore);
    CHECK(answers.empty());
    answers = {AboutAsWindowsDraws};
    Choose(main, Command::About);
    CHECK(answers.empty());
    answers = {Press(IDOK), Name(longest, L"Bob", Leave::Cancel), Press(IDOK)};
    PlayLevel(main, 7);
    CHECK(answers.empty());
    CHECK(NameInFile(scores, 13) == blank);
    answers = {Press(IDOK), Name(L"", L"Bob", Leave::Ok), Press(IDOK)};
    PlayLevel(main, 8);
    CHECK(answers.empty());
    CHECK(NameInFile(scores, 16) == "Bob" + std::string(22, ' '));
    CHECK(TextOf(main) == L"Pylons - Level 9");
    MenusShow(window, {Command::Undo, Command::Redo}, "the last level's start");
    answers = {Press(IDOK), Name(L"Bob", L"Cy", Leave::Escape), Press(IDNO)};
    PlayLevel(main, 9);
    CHECK(answers.empty());
    CHECK(pylons::testing::beeps == 7);
    CHECK(NameInFile(scores, 19) == blank);
    CHECK(IsWindow(main));
    MenusShow(window, {Command::Redo, Command::Hint, Command::Solve}, "the last level finished");
    BoardBehindTheLevelsEnd(window, board);
    KillTimer(nullptr, timer);
}
