#include "win32/main_window.h"

#include "game/form/layout.h"
#include "game/texts/texts.h"
#include "win32/menus.h"
#include "win32/system_look.h"
#include "win32/twips.h"
#include "win32/wide_text.h"
#include "win32/window_classes.h"

#include <windowsx.h>

#include <algorithm>

namespace pylons {
namespace {

constexpr UINT_PTR kWakeTimer = 1;
constexpr UINT kFrameMs = 16;
// DWMWA_USE_IMMERSIVE_DARK_MODE, which older headers do not name.
constexpr DWORD kUseImmersiveDarkMode = 20; // a gliding ring's frames, at about 60 a second
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The game's key for a key code; the digits of the number pad are pole keys too.
GameKey KeyOf(WPARAM key) {
    const bool plain = GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
    if (key == VK_ESCAPE) {
        return GameKey::Escape;
    }
    if (plain && key >= '1' && key <= '4') {
        return static_cast<GameKey>(key - '0');
    }
    if (plain && key >= VK_NUMPAD1 && key <= VK_NUMPAD4) {
        return static_cast<GameKey>(key - VK_NUMPAD1 + 1);
    }
    return GameKey::Other;
}

} // namespace

Win32MainWindow::Win32MainWindow(HINSTANCE instance, const std::filesystem::path& hiScoreFile)
    : input_(desktop_, hiScoreFile), instance_(instance) {
    RegisterWindowClasses(instance, WindowProc);
    window_ = CreateWindowExW(0, kMainClass, FromGameText(texts::kTitle).c_str(), kStyle,
                              CW_USEDEFAULT, CW_USEDEFAULT, 400, 300, nullptr,
                              BuildMenuBar(&accelerators_), instance, this);
    dpi_ = GetDpiForWindow(window_);
    if (dpi_ != GetDpiForSystem()) {
        icons_.SetFor(window_, instance_, dpi_);
    }
    desktop_.SetOwner(window_);
    desktop_.BeforeDialogs([this] { Refresh(); });
    board_.Create(window_, instance_);
    liveRegion_.Create(window_, instance_);
    drag_.Create(window_, instance_);
    created_ = true;

    const RECT work = WorkArea(window_);
    RECT outer{0, 0, 100, TwipsToPixels(layout::kClientHeight, dpi_)};
    AdjustWindowRectExForDpi(&outer, kStyle, TRUE, 0, dpi_);
    input_.SetFrameWidth(BoardView::FrameTwips(dpi_));
    ReadMotionSetting();
    ReadScheme();
    input_.Start(
        {PixelsToTwips(work.right - work.left, dpi_), PixelsToTwips(work.bottom - work.top, dpi_)},
        PixelsToTwips(outer.bottom - outer.top, dpi_));
    screenRead_ = true; // read just now, for the start
    Refresh();
}

void Win32MainWindow::Open(const std::filesystem::path& file) {
    input_.Open(file);
    Refresh();
}

double Win32MainWindow::Twips(int pixels) const {
    // The middle of the pixel: the game's edges fall between pixels.
    return PixelsToTwips(pixels + 0.5, dpi_);
}

void Win32MainWindow::ReadMotionSetting() {
    BOOL animate = TRUE;
    if (SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0) != FALSE) {
        input_.SetLessMotion(animate == FALSE);
    }
}

void Win32MainWindow::ReadScheme() {
    const bool dark = AppsUseDarkTheme();
    // High contrast goes before the player's scheme: every role in the theme's own colours. A
    // set of system colours with a dark face (a classic high-contrast scheme, set by its colours
    // alone, as wine sets one) is taken as one too.
    std::optional<look::SystemColours> system;
    const look::SystemColours colours = SystemColoursNow();
    const Rgb face = colours[static_cast<std::size_t>(look::SystemColour::ButtonFace)];
    if (HighContrast() || look::Luminance(face) < 0.2) {
        system = colours;
    }
    input_.SetScheme(dark ? look::Scheme::Dark : look::Scheme::Light, system);
    // The title bar follows, where Windows can draw it dark. The window manager's library is
    // loaded only once a dark title is asked for, so that a light game starts as fast as ever.
    const bool darkTitle = dark && !system;
    if (darkTitle == titleDark_) {
        return;
    }
    titleDark_ = darkTitle;
    using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    if (HMODULE dwm = LoadLibraryW(L"dwmapi.dll")) {
        const auto set = reinterpret_cast<SetAttribute>(
            reinterpret_cast<void*>(GetProcAddress(dwm, "DwmSetWindowAttribute")));
        const BOOL on = darkTitle ? TRUE : FALSE;
        if (set != nullptr) {
            set(window_, kUseImmersiveDarkMode, &on, sizeof on);
        }
    }
}

void Win32MainWindow::ReadScreen() {
    if (!screenRead_) {
        // The screen the next level is centred on: the monitor the window stands on now.
        screenRead_ = true;
        const RECT work = WorkArea(window_);
        input_.SetScreen({PixelsToTwips(work.right - work.left, dpi_),
                          PixelsToTwips(work.bottom - work.top, dpi_)});
        input_.SetFrameWidth(BoardView::FrameTwips(dpi_));
    }
}

void Win32MainWindow::Refresh() {
    if (closing_) {
        return; // the window is on its way out: nothing more to draw
    }
    ReadScreen();
    const Frame frame = input_.TakeFrame(IsWindowVisible(window_) != FALSE);
    const Frame::Changes changed = board_.Show(window_, dpi_, frame);
    board_.LayOut(window_, changed);
    board_.Draw(window_, changed);
    drag_.Show(frame, changed.outline, dpi_);
    if (changed.enabled) {
        ShowEnabled(GetMenu(window_), frame);
    }
    for (int beep = 0; beep < frame.beeps; ++beep) {
        MessageBeep(MB_OK);
    }
    liveRegion_.Say(frame.said);
    if (frame.Gliding()) {
        // A ring glides: the next frames at about the screen's rate, until it lands.
        if (!frameTimer_) {
            SetTimer(window_, kWakeTimer, kFrameMs, nullptr);
            frameTimer_ = true;
        }
    } else if (frame.wakeMs) {
        SetTimer(window_, kWakeTimer, static_cast<UINT>(*frame.wakeMs), nullptr);
        frameTimer_ = false;
    } else {
        KillTimer(window_, kWakeTimer);
        frameTimer_ = false;
    }
    if (frame.unloaded) {
        closing_ = true;
        frameTimer_ = false;
        KillTimer(window_, kWakeTimer);
        DestroyWindow(window_);
    }
}

LRESULT Win32MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_TIMER:
        ReadScreen();
        break;
    default:
        break;
    }
    switch (message) {
    case WM_COMMAND:
        if (const auto command = CommandOf(wParam)) {
            input_.Run(*command);
            Refresh();
            return 0;
        }
        break;
    case WM_ENTERMENULOOP:
    case WM_INITMENUPOPUP:
        input_.MenuOpened();
        Refresh(); // the menu opens with its items as they are now Solve has stopped
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const bool ours = input_.Key(KeyOf(wParam));
        Refresh();
        if (ours) {
            return 0;
        }
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_PARENTNOTIFY:
        if (message == WM_LBUTTONDOWN || LOWORD(wParam) == WM_LBUTTONDOWN) {
            input_.PointerDown(Twips(GET_X_LPARAM(lParam)), Twips(GET_Y_LPARAM(lParam)));
            Refresh();
            return 0;
        }
        break;
    case WM_MOUSEMOVE:
        if (const auto& outline = board_.Shown().outline; outline && !outline->held) {
            input_.PointerMove(Twips(GET_X_LPARAM(lParam)), Twips(GET_Y_LPARAM(lParam)),
                               (wParam & MK_LBUTTON) != 0);
            Refresh();
        }
        return 0;
    case WM_LBUTTONUP:
        input_.PointerUp(Twips(GET_X_LPARAM(lParam)), Twips(GET_Y_LPARAM(lParam)));
        Refresh();
        return 0;
    case WM_CAPTURECHANGED:
    case WM_CANCELMODE:
        if (!drag_.Releasing()) {
            input_.PointerLost(); // the capture was taken away: a ring the mouse held goes back
            Refresh();
        }
        break;
    case WM_TIMER:
        if (wParam == kWakeTimer) {
            if (!frameTimer_) {
                KillTimer(window_, kWakeTimer); // the next wake is the game's to ask for
            }
            input_.Wake();
            Refresh();
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            input_.FocusLost();
        } else {
            input_.FocusGained();
        }
        Refresh();
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window_, &paint);
        board_.PaintPoles(dc, dpi_);
        EndPaint(window_, &paint);
#if defined(PYLONS_EXIT_ON_FIRST_PAINT)
        // The benchmark's build: the first whole frame, then out.
        RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        PostQuitMessage(0);
#endif
        return 0;
    }
    case WM_DRAWITEM:
        if (board_.DrawHint(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) {
            return TRUE;
        }
        break;
    case WM_MOVE:
    case WM_DISPLAYCHANGE:
        screenRead_ = false;
        break;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
        // A change of high contrast, of the apps' scheme ("ImmersiveColorSet") or of another
        // setting: each is read again, and the window drawn in what they say.
        screenRead_ = false;
        ReadMotionSetting();
        ReadScheme();
        board_.ColoursChanged(window_);
        Refresh();
        break;
    case WM_ERASEBKGND: {
        RECT area{};
        GetClientRect(window_, &area);
        board_.PaintGround(reinterpret_cast<HDC>(wParam), area);
        return TRUE;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
        // The pole's buttons on the board's ground; Windows draws their marks.
        SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(board_.GroundBrush());
    case WM_DPICHANGED: {
        dpi_ = HIWORD(wParam);
        screenRead_ = false;
        icons_.SetFor(window_, instance_, dpi_);
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        Refresh();
        return 0;
    }
    case WM_CLOSE:
        input_.Run(Command::Quit);
        Refresh();
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT CALLBACK Win32MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<Win32MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || !self->created_) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->OnMessage(message, wParam, lParam);
}

} // namespace pylons
