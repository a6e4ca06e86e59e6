// The Windows game's main window driven from inside its own process, for what cannot be done to
// it from outside under wine: a move to a screen of another DPI (wine gives every screen the
// same one), the mouse capture taken away in the middle of a drag, and (window_play_test.cpp)
// what the live region says, every menu item's state and the name prompt's answers read as the
// player meets them. Run under wine on the end-to-end player's desktop.

#include "game/form/layout.h"
#include "game/texts/texts.h"
#include "win32/main_window.h"
#include "win32/menus.h"
#include "win32/system_look.h"
#include "win32/twips.h"
#include "win32/wide_text.h"
#include "windows/check.h"
#include "windows/imports.h"
#include "windows/window_board.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace pylons::testing;

// window_play_test.cpp: the menus' states, what stops Solve, the name prompt, all seven levels.
void PlayedFromInside(pylons::Win32MainWindow& window, const Board& board,
                      const std::wstring& scores);

namespace {

// The side of the window's big icon: its own, or its class's where it has none.
int IconSide(HWND window) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0));
    if (icon == nullptr) {
        icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICON));
    }
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) {
        return 0;
    }
    BITMAP bitmap{};
    GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

// The window's outside width, in pixels.
int OuterWidth(HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    return Width(outer);
}

// The hint's box: the static control that draws itself.
HWND HintControl(const Board& board) {
    HWND hint = nullptr;
    for (HWND control : Children(board.main, L"Static")) {
        if ((GetWindowLongPtrW(control, GWL_STYLE) & SS_TYPEMASK) == SS_OWNERDRAW) {
            hint = control;
        }
    }
    return hint;
}

// The height of the font a control draws its text in, in pixels; 0 without a font of its own.
int FontHeight(HWND control) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (handle == nullptr || GetObjectW(handle, sizeof font, &font) == 0) {
        return 0;
    }
    return std::abs(font.lfHeight);
}

// The hint shown for the board as it is: its words, in the font it is drawn in, wrapped at its
// width, take no more room than its box has, and the box lies within the window.
// Every letter of a text has a glyph in the font selected into `dc`: none drawn as a box.
bool AllDrawn(HDC dc, const std::wstring& text) {
    std::vector<WORD> glyphs(text.size());
    if (GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                         GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) {
        return false;
    }
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        if (glyphs[i] == 0xFFFF) {
            std::printf("  no glyph for U+%04X in %ls\n", static_cast<unsigned>(text[i]),
                        text.c_str());
            return false;
        }
    }
    return true;
}

void HintWhole(const Board& board) {
    SendMessageW(
        board.main, WM_COMMAND,
        static_cast<WPARAM>(pylons::kCommandBase + static_cast<int>(pylons::Command::Hint)), 0);
    HWND hint = HintControl(board);
    CHECK(hint != nullptr && IsWindowVisible(hint));
    if (hint == nullptr) {
        return;
    }
    const std::wstring words = TextOf(hint);
    CHECK(!words.empty());
    CHECK(!pylons::texts::Language().empty() || words.rfind(L"Hint: ring", 0) == 0);
    const RECT box = PlaceOf(hint);
    HDC dc = GetDC(hint);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hint, WM_GETFONT, 0, 0)));
    RECT needs{0, 0, Width(box) - 8, 0};
    DrawTextW(dc, words.c_str(), -1, &needs, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    CHECK(AllDrawn(dc, words));
    SelectObject(dc, old);
    ReleaseDC(hint, dc);
    if (Height(needs) > Height(box) || Width(needs) > Width(box) - 8) {
        std::printf("  the hint needs %dx%d of its %dx%d\n", Width(needs), Height(needs),
                    Width(box), Height(box));
    }
    CHECK(Height(needs) <= Height(box) && Width(needs) <= Width(box) - 8);
    const RECT client = board.Client();
    CHECK(box.left >= 0 && box.right <= client.right && box.bottom <= client.bottom);
}

// At twice the DPI every part of the window is laid out at twice its size and place, its icon
// is taken at the new size, its texts (the status bar's, the hint's) are drawn twice as tall,
// and back at the first DPI everything is as it was. The window's outside is as wide as the
// level says at either DPI (4005 window units: its frame comes off the board), and the hint is
// whole at both.
void MovedToAnotherDpi(const Board& board) {
    const int dpi = static_cast<int>(GetDpiForWindow(board.main));
    CHECK(OuterWidth(board.main) == pylons::TwipsToPixels(4005, static_cast<UINT>(dpi)));
    HintWhole(board);
    const RECT client = board.Client();
    const RECT ring = PlaceOf(board.rings.at(0));
    const RECT option = PlaceOf(board.options.at(0));
    const RECT status = PlaceOf(board.status);
    const int icon = IconSide(board.main);
    const int statusFont = FontHeight(board.status);
    const int hintFont = FontHeight(HintControl(board));
    CHECK(statusFont > 0 && hintFont > 0);

    // The window takes its new size when the window manager has given it: waited for.
    const auto moveTo = [&](int to) {
        RECT suggested{};
        GetWindowRect(board.main, &suggested);
        suggested.right = suggested.left + Width(suggested) * to / dpi;
        suggested.bottom = suggested.top + Height(suggested) * to / dpi;
        SendMessageW(board.main, WM_DPICHANGED, MAKEWPARAM(to, to),
                     reinterpret_cast<LPARAM>(&suggested));
        return WaitFor([&] {
            return OuterWidth(board.main) == pylons::TwipsToPixels(4005, static_cast<UINT>(to));
        });
    };
    CHECK(moveTo(2 * dpi));
    // Wine draws the frame at one size for every DPI, so the client may come out larger.
    CHECK(Width(board.Client()) >= 2 * Width(client) - 2);
    CHECK(Height(board.Client()) >= 2 * Height(client) - 2);
    HintWhole(board);
    const RECT bigRing = PlaceOf(board.rings.at(0));
    CHECK(Near(bigRing.left, 2 * ring.left, 1) && Near(bigRing.top, 2 * ring.top, 1));
    CHECK(Near(Width(bigRing), 2 * Width(ring), 1) && Near(Height(bigRing), 2 * Height(ring), 1));
    CHECK(Near(PlaceOf(board.options.at(0)).left, 2 * option.left, 1));
    CHECK(Near(PlaceOf(board.status).top, 2 * status.top, 1));
    CHECK(Near(Height(PlaceOf(board.status)), 2 * Height(status), 1));
    CHECK(IconSide(board.main) == GetSystemMetricsForDpi(SM_CXICON, static_cast<UINT>(2 * dpi)));
    CHECK(IconSide(board.main) > icon);
    if (!Near(FontHeight(board.status), 2 * statusFont, 1) ||
        !Near(FontHeight(HintControl(board)), 2 * hintFont, 1)) {
        std::printf("  at twice the DPI the status bar's font is %d px (%d before), the hint's %d "
                    "(%d before)\n",
                    FontHeight(board.status), statusFont, FontHeight(HintControl(board)), hintFont);
    }
    CHECK(Near(FontHeight(board.status), 2 * statusFont, 1));
    CHECK(Near(FontHeight(HintControl(board)), 2 * hintFont, 1));

    CHECK(moveTo(dpi));
    WaitFor([&] {
        const RECT now = board.Client();
        return EqualRect(&client, &now) != FALSE;
    });
    const RECT clientAgain = board.Client();
    CHECK(EqualRect(&client, &clientAgain));
    const RECT ringAgain = PlaceOf(board.rings.at(0));
    CHECK(EqualRect(&ring, &ringAgain));
    const RECT statusAgain = PlaceOf(board.status);
    CHECK(EqualRect(&status, &statusAgain));
    CHECK(IconSide(board.main) == icon);
    CHECK(FontHeight(board.status) == statusFont && FontHeight(HintControl(board)) == hintFont);
}

// A ring lifted and carried over pole 2, then the capture taken away (as another window that
// takes the mouse does): the ring is back at its place, its outline gone, nothing moved or
// counted, and the button's release later drops nothing. Carried the same way and released,
// it moves: the first half is not a drag that could never work.
void CaptureTakenAway(const Board& board) {
    HWND ring = board.FreeRing();
    CHECK(ring != nullptr);
    if (ring == nullptr) {
        return;
    }
    const RECT before = PlaceOf(ring);
    const std::wstring moves = board.Panel(0);
    const std::wstring name = TextOf(ring);

    SendMessageW(board.main, WM_LBUTTONDOWN, MK_LBUTTON, Board::On(ring));
    CHECK(GetCapture() == board.main);
    SendMessageW(board.main, WM_MOUSEMOVE, MK_LBUTTON, board.OverPole2());
    Pump();
    CHECK(IsWindowVisible(board.outline));

    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    SetCapture(other);
    Pump();
    CHECK(!IsWindowVisible(board.outline));
    const RECT after = PlaceOf(ring);
    CHECK(EqualRect(&before, &after));
    CHECK(TextOf(ring) == name);
    CHECK(board.Panel(0) == moves);
    ReleaseCapture();
    DestroyWindow(other);
    SendMessageW(board.main, WM_LBUTTONUP, 0, board.OverPole2());
    Pump();
    CHECK(board.Panel(0) == moves);
    CHECK(TextOf(ring) == name);

    SendMessageW(board.main, WM_LBUTTONDOWN, MK_LBUTTON, Board::On(ring));
    SendMessageW(board.main, WM_MOUSEMOVE, MK_LBUTTON, board.OverPole2());
    SendMessageW(board.main, WM_LBUTTONUP, 0, board.OverPole2());
    Pump();
    CHECK(board.Panel(0) != moves);
    CHECK(TextOf(ring).find(L"on pole 2") != std::wstring::npos);
    CHECK(GetCapture() == nullptr);
}

// A window the player moved stays where it was put, whatever the game draws next: a key's
// frame, the clock's second. Only a level's start places it anew.
void StaysWhereThePlayerPutIt(const Board& board) {
    RECT was{};
    GetWindowRect(board.main, &was);
    const auto at = [&](int left, int top) {
        RECT now{};
        GetWindowRect(board.main, &now);
        return now.left == left && now.top == top;
    };
    SetWindowPos(board.main, nullptr, was.left + 37, was.top + 23, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CHECK(WaitFor([&] { return at(was.left + 37, was.top + 23); }));
    const std::wstring clock = board.Panel(2);
    for (const WPARAM key : {WPARAM{'1'}, WPARAM{VK_ESCAPE}}) { // lifted, the clock started
        SendMessageW(board.main, WM_KEYDOWN, key, 0);
        SendMessageW(board.main, WM_KEYUP, key, 0);
    }
    CHECK(at(was.left + 37, was.top + 23));
    CHECK(WaitFor([&] { return board.Panel(2) != clock; }, 3000));
    CHECK(at(was.left + 37, was.top + 23));
    SetWindowPos(board.main, nullptr, was.left, was.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    WaitFor([&] { return at(was.left, was.top); });
}

// While a ring is carried, the button over the pole under it is the one selected, pole by pole;
// Escape then puts the ring back.
void ButtonsFollowADrag(const Board& board) {
    HWND ring = board.FreeRing();
    CHECK(ring != nullptr);
    if (ring == nullptr) {
        return;
    }
    const std::wstring moves = board.Panel(0);
    SendMessageW(board.main, WM_LBUTTONDOWN, MK_LBUTTON, Board::On(ring));
    for (const int pole : {2, 3, 1, 3}) {
        SendMessageW(board.main, WM_MOUSEMOVE, MK_LBUTTON, board.OverPole(pole));
        Pump();
        for (int p = 1; p <= 3; ++p) {
            const bool checked = SendMessageW(board.options.at(static_cast<std::size_t>(p - 1)),
                                              BM_GETCHECK, 0, 0) == BST_CHECKED;
            if (checked != (p == pole)) {
                std::printf("  over pole %d, the button of pole %d is %s\n", pole, p,
                            checked ? "selected" : "not selected");
            }
            CHECK(checked == (p == pole));
        }
    }
    SendMessageW(board.main, WM_KEYDOWN, VK_ESCAPE, 0);
    SendMessageW(board.main, WM_KEYUP, VK_ESCAPE, 0);
    SendMessageW(board.main, WM_LBUTTONUP, 0, board.OverPole(3));
    Pump();
    CHECK(board.Panel(0) == moves);
}

// The next level is centred on the monitor the window stands on, as it is then: after the
// display changed (a new resolution), and after the player moved the window (onto a monitor of
// another size). Wine has one screen: the test gives the window's monitor another work area.
void CentredOnTheMonitorItStandsOn(const Board& board) {
    const auto restart = [&] {
        SendMessageW(
            board.main, WM_COMMAND,
            static_cast<WPARAM>(pylons::kCommandBase + static_cast<int>(pylons::Command::Restart)),
            0);
        Pump();
    };
    char last[160] = "";
    const auto centredIn = [&](const RECT& work) {
        RECT outer{};
        GetWindowRect(board.main, &outer);
        const bool centred = Near(outer.left - work.left, (Width(work) - Width(outer)) / 2, 1) &&
                             Near(outer.top - work.top, (Height(work) - Height(outer)) / 2, 1);
        std::snprintf(last, sizeof last,
                      "  the window stands at %ld,%ld, %dx%d, in a work area at %ld,%ld, %dx%d\n",
                      outer.left, outer.top, Width(outer), Height(outer), work.left, work.top,
                      Width(work), Height(work));
        return centred;
    };
    // Waited for: the window manager moves the window after the game asks it to.
    const auto placedIn = [&](const RECT& work) {
        const bool placed = WaitFor([&] { return centredIn(work); });
        if (!placed) {
            std::printf("%s", last);
        }
        return placed;
    };
    CHECK(pylons::testing::ChangeMonitors());
    // Work areas that the window fits in at twice the DPI too, within wine's one screen, where
    // the window manager lets the window stand.
    pylons::testing::monitorWork = RECT{0, 0, 1000, 760};
    pylons::testing::monitorChanged = true;
    SendMessageW(board.main, WM_DISPLAYCHANGE, 32, MAKELPARAM(1000, 760));
    restart();
    CHECK(placedIn(pylons::testing::monitorWork));

    // The player moves the window onto a monitor of another size: Windows tells it it moved.
    pylons::testing::monitorWork = RECT{60, 40, 60 + 960, 40 + 720};
    SendMessageW(board.main, WM_MOVE, 0, MAKELPARAM(300, 200));
    restart();
    CHECK(placedIn(pylons::testing::monitorWork));

    pylons::testing::monitorChanged = false;
    SendMessageW(board.main, WM_DISPLAYCHANGE, 32, 0);
    restart();
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromWindow(board.main, MONITOR_DEFAULTTONEAREST), &info);
    CHECK(placedIn(info.rcWork));
}

// A ring put down by its keys glides there: half way at half its time (the game's clock is moved
// by hand, so that a busy machine shows the same), then where it goes. With Windows' animation
// of the client area turned off, the next one is there at once.
void RingsGlide(pylons::Win32MainWindow& window, const Board& board) {
    HWND main = board.main;
    std::int64_t now = 5'000'000;
    window.SetClock([&now] { return now; });
    SendMessageW(
        main, WM_COMMAND,
        static_cast<WPARAM>(pylons::kCommandBase + static_cast<int>(pylons::Command::Restart)), 0);
    HWND ring1 = GetDlgItem(main, 1);
    const UINT dpi = GetDpiForWindow(main);
    const auto px = [dpi](double twips) {
        return pylons::TwipsToPixels(twips, dpi);
    };
    const auto at = [&](double left, double top) {
        const RECT place = PlaceOf(ring1);
        return place.left == px(left) && place.top == px(top);
    };
    now += pylons::PlayerInput::kGlideMs; // every ring that moved is home again
    CHECK(WaitFor([&] { return at(477.5, 3000); }));
    for (const WPARAM key : {WPARAM{'1'}, WPARAM{'3'}}) {
        SendMessageW(main, WM_KEYDOWN, key, 0);
        SendMessageW(main, WM_KEYUP, key, 0);
    }
    CHECK(board.Panel(0) != L"Moves 0");
    now += pylons::PlayerInput::kGlideMs / 2;
    CHECK(WaitFor([&] { return at(2157.5, 105); }));
    now += pylons::PlayerInput::kGlideMs / 2;
    CHECK(WaitFor([&] { return at(3117.5, 3720); }));

    // Wine changes the setting but tells no window: the window is told as Windows tells it.
    CHECK(SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, nullptr, SPIF_SENDCHANGE) != FALSE);
    SendMessageW(main, WM_SETTINGCHANGE, SPI_SETCLIENTAREAANIMATION, 0);
    for (const WPARAM key : {WPARAM{'3'}, WPARAM{'2'}}) {
        SendMessageW(main, WM_KEYDOWN, key, 0);
        SendMessageW(main, WM_KEYUP, key, 0);
    }
    CHECK(at(1797.5, 3720));
    SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<PVOID>(TRUE),
                          SPIF_SENDCHANGE);
    SendMessageW(main, WM_SETTINGCHANGE, SPI_SETCLIENTAREAANIMATION, 0);
    window.SetClock({});
}

// Under high contrast every role of the board takes the theme's own colour for it: the ground,
// the poles' edges and the rims in its text colour, the lit pole and the hint in its highlight.
// (Wine has no high-contrast switch, so the choice is checked here rather than on the screen.)
void HighContrastColours() {
    const pylons::look::SystemColours system = pylons::SystemColoursNow();
    const pylons::look::Palette high = pylons::look::FromSystem(system);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    CHECK((high.window == pylons::Rgb{GetRValue(window), GetGValue(window), GetBValue(window)}));
    CHECK(high.poleEdge == high.text && high.rim == high.text);
    CHECK(high.pole == high.window); // hollow: its edge sets it off
    CHECK(high.hintPole == high.selected);
    CHECK(high.hintPole != high.pole);
}

// The apps' scheme switched to dark in Windows' settings while the game runs, and back: the next
// frame is drawn in it, read in the window's own pixels. The ground is the scheme's, and every
// ring's rim stands out from it.
void SchemeFollowsTheSetting(const pylons::Win32MainWindow& window, const Board& board) {
    HKEY key = nullptr;
    CHECK(RegCreateKeyExW(HKEY_CURRENT_USER,
                          L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0,
                          nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) == ERROR_SUCCESS);
    const auto colour = [](pylons::Rgb rgb) {
        return RGB(rgb.red, rgb.green, rgb.blue);
    };
    const auto rgb = [](COLORREF c) {
        return pylons::Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
    };
    for (const DWORD light : {DWORD{0}, DWORD{1}}) {
        RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD,
                       reinterpret_cast<const BYTE*>(&light), sizeof light);
        SendMessageW(board.main, WM_SETTINGCHANGE, 0,
                     reinterpret_cast<LPARAM>(L"ImmersiveColorSet"));
        RedrawWindow(board.main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        Pump();
        const pylons::look::Palette& palette = window.Shown().palette;
        CHECK(window.Shown().scheme ==
              (light == 0 ? pylons::look::Scheme::Dark : pylons::look::Scheme::Light));
        const RECT client = board.Client();
        HDC dc = GetDC(board.main);
        const COLORREF ground = GetPixel(dc, 2, client.bottom / 2);
        ReleaseDC(board.main, dc);
        if (ground != colour(palette.window)) {
            std::printf("  the ground is %06lx, not the scheme's %06lx\n",
                        static_cast<unsigned long>(ground),
                        static_cast<unsigned long>(colour(palette.window)));
        }
        CHECK(ground == colour(palette.window));
        for (HWND ring : board.rings) {
            if (!IsWindowVisible(ring)) {
                continue;
            }
            RECT area{};
            GetClientRect(ring, &area);
            HDC ringDc = GetDC(ring);
            const COLORREF rim = GetPixel(ringDc, 0, area.bottom / 2);
            ReleaseDC(ring, ringDc);
            CHECK(pylons::look::Contrast(rgb(rim), palette.window) >= 3);
        }
    }
    RegDeleteValueW(key, L"AppsUseLightTheme");
    RegCloseKey(key);
}

// A ring carried over pole 2 and let go just right of the client area, over the window's frame
// (the mouse capture still reports it, in client coordinates): it goes back and counts nothing,
// as anywhere else outside the board.
void ReleasedOverTheFrame(const Board& board) {
    HWND ring = board.FreeRing();
    CHECK(ring != nullptr);
    if (ring == nullptr) {
        return;
    }
    const std::wstring moves = board.Panel(0);
    const std::wstring name = TextOf(ring);
    const RECT client = board.Client();
    SendMessageW(board.main, WM_LBUTTONDOWN, MK_LBUTTON, Board::On(ring));
    SendMessageW(board.main, WM_MOUSEMOVE, MK_LBUTTON, board.OverPole2());
    const LPARAM frame = MAKELPARAM(client.right + 1, HIWORD(board.OverPole2()));
    SendMessageW(board.main, WM_MOUSEMOVE, MK_LBUTTON, frame);
    SendMessageW(board.main, WM_LBUTTONUP, 0, frame);
    Pump();
    CHECK(OuterWidth(board.main) > client.right + 1);
    CHECK(board.Panel(0) == moves);
    CHECK(TextOf(ring) == name);
    CHECK(!IsWindowVisible(board.outline));
    CHECK(GetCapture() == nullptr);
}

// In every language the game speaks, in the narrow window of three poles: the status bar's
// panels hold the widest they ever read (two-digit moves, a time of hours) in the status bar's
// own font, the menu bar keeps to one line, and the hint of the level's start fits its box.
void EveryLanguageFits(const fs::path& dir) {
    for (const std::string& language : pylons::texts::Languages()) {
        pylons::texts::UseLanguage({language});
        pylons::Win32MainWindow window(GetModuleHandleW(nullptr), dir / L"HiScore.Dat");
        ShowWindow(window.Handle(), SW_SHOWNORMAL);
        Pump();
        const Board board(window.Handle());
        const std::wstring widest[3] = {
            pylons::FromGameText(pylons::texts::MovesAfterDropPanel(88)),
            pylons::FromGameText(pylons::texts::FastestPanel("8:88:88")), L"8:88:88"};
        HDC dc = GetDC(board.status);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(board.status, WM_GETFONT, 0, 0)));
        for (int part = 0; part < 3; ++part) {
            RECT room{};
            SendMessageW(board.status, SB_GETRECT, static_cast<WPARAM>(part),
                         reinterpret_cast<LPARAM>(&room));
            SIZE needs{};
            GetTextExtentPoint32W(dc, widest[part].c_str(), static_cast<int>(widest[part].size()),
                                  &needs);
            if (needs.cx > Width(room) - 4) {
                std::printf("  %s: panel %d needs %ld px of %d for %ls\n", language.c_str(),
                            part + 1, needs.cx, Width(room) - 4, widest[part].c_str());
            }
            CHECK(needs.cx <= Width(room) - 4);
            CHECK(AllDrawn(dc, widest[part]));
        }
        SelectObject(dc, old);
        ReleaseDC(board.status, dc);
        // The menu bar keeps to one line: the board below it has all its height.
        CHECK(Height(board.Client()) ==
              pylons::TwipsToPixels(pylons::layout::kClientHeight, GetDpiForWindow(board.main)));
        HintWhole(board);
        DestroyWindow(window.Handle());
        Pump();
    }
    pylons::texts::UseLanguage({});
}

} // namespace

// With --at-this-dpi (a screen of another DPI already), no move to twice it: the rest as ever.
int main(int argc, char** argv) {
    const bool moveDpi = !(argc > 1 && std::string(argv[1]) == "--at-this-dpi");
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES |
                                                       ICC_LISTVIEW_CLASSES | ICC_LINK_CLASS};
    InitCommonControlsEx(&controls);
    CHECK(pylons::testing::CountBeeps());
    const fs::path dir =
        fs::temp_directory_path() / (L"pylons-window-" + std::to_wstring(GetCurrentProcessId()));
    fs::create_directories(dir);
    {
        pylons::Win32MainWindow window(GetModuleHandleW(nullptr), dir / L"HiScore.Dat");
        ShowWindow(window.Handle(), SW_SHOWNORMAL);
        UpdateWindow(window.Handle());
        Pump();
        const Board board(window.Handle());
        CHECK(board.rings.size() == 9 && board.options.size() == 4);
        if (moveDpi) {
            MovedToAnotherDpi(board);
        } else {
            CHECK(OuterWidth(board.main) ==
                  pylons::TwipsToPixels(4005, GetDpiForWindow(board.main)));
            HintWhole(board);
        }
        HighContrastColours();
        SchemeFollowsTheSetting(window, board);
        ReleasedOverTheFrame(board);
        CaptureTakenAway(board);
        ButtonsFollowADrag(board);
        CentredOnTheMonitorItStandsOn(board);
        StaysWhereThePlayerPutIt(board);
        RingsGlide(window, board);
        PlayedFromInside(window, board, (dir / L"HiScore.Dat").wstring());
        DestroyWindow(window.Handle());
        Pump();
    }
    EveryLanguageFits(dir);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return pylons::testing::Result();
}
