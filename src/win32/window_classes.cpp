/*
 * Registers the game's three window classes from one zero-filled WNDCLASSEXW each; only the main
 * class gets a background brush and icons, sized for the system DPI, and only the outline class
 * has no cursor.
 */
#include "win32/window_classes.h"

#include "win32/board_view.h"
#include "win32/icons.h"
#include "win32/ring_drag.h"

namespace pylons {
namespace {

void Register(HINSTANCE instance, const wchar_t* name, WNDPROC proc, HCURSOR cursor,
              HBRUSH background = nullptr, HICON big = nullptr, HICON small = nullptr) {
    WNDCLASSEXW window{};
    window.cbSize = sizeof window;
    window.lpfnWndProc = proc;
    window.hInstance = instance;
    window.hCursor = cursor;
    window.hbrBackground = background;
    window.hIcon = big;
    window.hIconSm = small;
    window.lpszClassName = name;
    RegisterClassExW(&window);
}

} // namespace

void RegisterWindowClasses(HINSTANCE instance, WNDPROC mainProc) {
    HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    Register(instance, kMainClass, mainProc, arrow, GetSysColorBrush(COLOR_BTNFACE),
             IconAt(instance, SM_CXICON, GetDpiForSystem()),
             IconAt(instance, SM_CXSMICON, GetDpiForSystem()));
    Register(instance, kRingClass, RingProc, arrow);
    // A null class cursor means Windows sets no cursor shape when the pointer moves over an
    // outline window.
    Register(instance, kOutlineClass, OutlineProc, nullptr);
}

} // namespace pylons
