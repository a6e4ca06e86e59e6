#pragma once

// What the tests that drive the Windows game's main window from inside its process see of it:
// its controls found by class, their places and texts, as a player's tools would see them.

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace pylons::testing {

inline std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
}

inline std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

inline std::vector<HWND> Children(HWND parent, const wchar_t* windowClass) {
    struct Search {
        const wchar_t* windowClass;
        std::vector<HWND> found;
    } search{windowClass, {}};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (ClassOf(child) == s->windowClass) {
                s->found.push_back(child);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A child's place in its parent's client area.
inline RECT PlaceOf(HWND child) {
    RECT place{};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

inline int Width(const RECT& r) {
    return r.right - r.left;
}
inline int Height(const RECT& r) {
    return r.bottom - r.top;
}
inline bool Near(int value, int expected, int slack) {
    return std::abs(value - expected) <= slack;
}

inline void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
}

struct Board {
    HWND main;
    std::vector<HWND> rings, options;
    HWND status;
    HWND outline;

    explicit Board(HWND window)
        : main(window), rings(Children(window, L"PylonsRing")),
          options(Children(window, L"Button")), status(Children(window, STATUSCLASSNAMEW).at(0)),
          outline(Children(window, L"PylonsOutline").at(0)) {}

    RECT Client() const {
        RECT client{};
        GetClientRect(main, &client);
        return client;
    }
    std::wstring Panel(int index) const {
        wchar_t text[128] = {};
        SendMessageW(status, SB_GETTEXTW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(text));
        return text;
    }
    // The ring a player can take now: the one whose name says so.
    HWND FreeRing() const {
        for (HWND ring : rings) {
            const std::wstring name = TextOf(ring);
            if (IsWindowVisible(ring) && name.ends_with(L"can be moved")) {
                return ring;
            }
        }
        return nullptr;
    }
    // A point over a pole (below its option button), in the window's client coordinates.
    LPARAM OverPole(int pole) const {
        const RECT option = PlaceOf(options.at(static_cast<std::size_t>(pole - 1)));
        return MAKELPARAM((option.left + option.right) / 2, option.bottom + 60);
    }
    LPARAM OverPole2() const { return OverPole(2); }
    // A point of a ring, in the window's client coordinates: the mouse passes through the ring's
    // own window to the main window, where the game finds the ring.
    static LPARAM On(HWND ring) {
        const RECT place = PlaceOf(ring);
        return MAKELPARAM(place.left + 4, place.top + 4);
    }
};

// Pumps the window's messages until the condition holds, for at most `ms` milliseconds: what the
// window does on a busy machine may take longer than on an idle one.
inline bool WaitFor(const std::function<bool()>& condition, int ms = 5000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace pylons::testing
