// The Windows game's main window driven from inside its own process, for what cannot be done to
// it from outside under wine: a move to a screen of another DPI (wine gives every screen the
// same one), the mouse capture taken away in the middle of a drag, and (window_play_test.cpp)
// every menu item's state and the name prompt's answers read as the player meets them. Run
// under wine on the end-to-end player's desktop.

#include "win32/main_window.h"
#include "windows/check.h"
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
void PlayedFromInside(const pylons::Win32MainWindow& window, const Board& board,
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

// At twice the DPI every part of the window is laid out at twice its size and place, its icon
// is taken at the new size, and back at the first DPI everything is as it was.
void MovedToAnotherDpi(const Board& board) {
    const int dpi = static_cast<int>(GetDpiForWindow(board.main));
    const RECT client = board.Client();
    const RECT ring = PlaceOf(board.rings.at(0));
    const RECT option = PlaceOf(board.options.at(0));
    const RECT status = PlaceOf(board.status);
    const int icon = IconSide(board.main);

    // The window takes its new size when the window manager has given it: waited for.
    const auto moveTo = [&](int to, int clientWidth) {
        RECT suggested{};
        GetWindowRect(board.main, &suggested);
        suggested.right = suggested.left + Width(suggested) * to / dpi;
        suggested.bottom = suggested.top + Height(suggested) * to / dpi;
        SendMessageW(board.main, WM_DPICHANGED, MAKEWPARAM(to, to),
                     reinterpret_cast<LPARAM>(&suggested));
        return WaitFor([&] { return Near(Width(board.Client()), clientWidth, 2); });
    };
    CHECK(moveTo(2 * dpi, 2 * Width(client)));
    // Wine draws the frame at one size for every DPI, so the client may come out taller.
    CHECK(Height(board.Client()) >= 2 * Height(client) - 2);
    const RECT bigRing = PlaceOf(board.rings.at(0));
    CHECK(Near(bigRing.left, 2 * ring.left, 1) && Near(bigRing.top, 2 * ring.top, 1));
    CHECK(Near(Width(bigRing), 2 * Width(ring), 1) && Near(Height(bigRing), 2 * Height(ring), 1));
    CHECK(Near(PlaceOf(board.options.at(0)).left, 2 * option.left, 1));
    CHECK(Near(PlaceOf(board.status).top, 2 * status.top, 1));
    CHECK(Near(Height(PlaceOf(board.status)), 2 * Height(status), 1));
    CHECK(IconSide(board.main) == GetSystemMetricsForDpi(SM_CXICON, static_cast<UINT>(2 * dpi)));
    CHECK(IconSide(board.main) > icon);

    CHECK(moveTo(dpi, Width(client)));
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

} // namespace

int main() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES |
                                                       ICC_LISTVIEW_CLASSES | ICC_LINK_CLASS};
    InitCommonControlsEx(&controls);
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
        MovedToAnotherDpi(board);
        CaptureTakenAway(board);
        PlayedFromInside(window, board, (dir / L"HiScore.Dat").wstring());
        DestroyWindow(window.Handle());
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return pylons::testing::Result();
}
