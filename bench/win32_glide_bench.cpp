// The Windows game's window measured from inside its process: how often it wakes while idle (the
// timer messages it gets in ten seconds with its clock stopped), and the cost of one frame of a
// gliding ring (the window woken, the game's frame worked out, the board drawn again), each
// timed on its own. Prints one line: idle timer wake-ups, then the frames' p50 and p99 in µs.

#include "game/player/player_input.h"
#include "win32/main_window.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

double Micros(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) * 1e6 /
           static_cast<double>(frequency.QuadPart);
}

void Key(HWND window, WPARAM key) {
    SendMessageW(window, WM_KEYDOWN, key, 0);
    SendMessageW(window, WM_KEYUP, key, 0);
}

} // namespace

int main() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      (L"pylons-glide-" + std::to_wstring(GetCurrentProcessId()));
    std::filesystem::create_directories(dir);
    int idleTimers = 0;
    std::vector<double> micros;
    {
        pylons::Win32MainWindow window(GetModuleHandleW(nullptr), dir / L"HiScore.Dat");
        HWND main = window.Handle();
        ShowWindow(main, SW_SHOWNORMAL);
        UpdateWindow(main);

        // Idle: every message that comes in ten seconds, the timer's counted.
        const ULONGLONG end = GetTickCount64() + 10000;
        for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now),
                                      QS_ALLINPUT);
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                idleTimers += message.message == WM_TIMER ? 1 : 0;
                DispatchMessageW(&message);
            }
        }

        // Glides: ring 1 to and fro between poles 1 and 3, each in frames 16 ms apart on the
        // game's clock, moved by hand; a frame is the wake-up the window's timer would send.
        std::int64_t clock = 1'000'000;
        window.SetClock([&clock] { return clock; });
        WPARAM from = '1';
        for (int glide = 0; glide < 400; ++glide) {
            clock += 250;
            Key(main, from);
            Key(main, from == '1' ? '3' : '1');
            from = from == '1' ? '3' : '1';
            for (int frame = 0; frame < 12; ++frame) {
                clock += 16;
                LARGE_INTEGER start;
                LARGE_INTEGER done;
                QueryPerformanceCounter(&start);
                SendMessageW(main, WM_TIMER, 1, 0);
                RedrawWindow(main, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
                QueryPerformanceCounter(&done);
                micros.push_back(Micros(start, done));
            }
        }
        window.SetClock({});
        DestroyWindow(main);
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&micros](double q) {
        return micros[std::min(micros.size() - 1,
                               static_cast<std::size_t>(q * static_cast<double>(micros.size())))];
    };
    std::printf("%d %.1f %.1f\n", idleTimers, at(0.50), at(0.99));
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
