/*
 * Shows a lifted ring as a child window of which only a two-pixel frame is visible, placed in
 * pixels from the frame's box in twips. It also takes the mouse capture for the main window while
 * a lift is shown whose held flag is clear. Create must run first: it stores this object in the
 * outline's window data, which OutlineProc reads to paint in the current colour. Show redoes only
 * what Frame::Change marks, so a drag that only moves costs a single SetWindowPos.
 */
#include "win32/ring_drag.h"

#include "game/texts/texts.h"
#include "win32/system_look.h"
#include "win32/twips.h"
#include "win32/wide_text.h"
#include "win32/window_classes.h"

namespace pylons {

LRESULT CALLBACK OutlineProc(HWND outline, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* drag = reinterpret_cast<const RingDrag*>(GetWindowLongPtrW(outline, GWLP_USERDATA));
    if (message == WM_PAINT && drag != nullptr) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(outline, &paint);
        RECT area{};
        GetClientRect(outline, &area);
        HBRUSH brush = CreateSolidBrush(drag->Colour());
        FillRect(dc, &area, brush);
        DeleteObject(brush);
        EndPaint(outline, &paint);
        return 0;
    }
    if (message == WM_NCHITTEST) {
        // HTTRANSPARENT sends the mouse to the window beneath, so the board under the outline
        // still gets its clicks.
        return HTTRANSPARENT;
    }
    return DefWindowProcW(outline, message, wParam, lParam);
}

void RingDrag::Create(HWND window, HINSTANCE instance) {
    window_ = window;
    outline_ = CreateWindowExW(WS_EX_TRANSPARENT, kOutlineClass, L"", WS_CHILD, 0, 0, 0, 0, window,
                               nullptr, instance, nullptr);
    SetWindowLongPtrW(outline_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void RingDrag::Show(const Frame& frame, const Frame::Change& changed, UINT dpi) {
    const auto& lift = frame.outline;
    // A new scheme repaints the outline in its palette's colour even when nothing else about it
    // changed.
    if (frame.changed.scheme) {
        colour_ = pylons::Colour(frame.palette.outline);
        InvalidateRect(outline_, nullptr, TRUE);
    }
    if (!lift || lift->held) {
        Release(); // Escape, or the game ended the drag: the mouse is free again
    } else if (GetCapture() != window_) {
        SetCapture(window_);
    }
    if (!lift) {
        if (changed.shown) {
            Hide();
        }
        return;
    }
    const int width = TwipsToPixels(lift->box.width, dpi);
    const int height = TwipsToPixels(lift->box.height, dpi);
    const int left = TwipsToPixels(lift->box.left, dpi);
    const int top = TwipsToPixels(lift->box.top, dpi);
    // A change of look, of visibility or of name rebuilds the region and text below; a change of
    // box alone only moves the window.
    if (!changed.look && !changed.shown && !changed.name) {
        if (changed.box) {
            // A drag moves it; nothing else about it changes.
            SetWindowPos(outline_, HWND_TOP, left, top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        }
        return;
    }
    // Only the frame shows: the board stays visible through it.
    HRGN edge = CreateRectRgn(0, 0, width, height);
    // The inner rectangle is 2 pixels in from every side: a 40×30 box keeps a 2-pixel band around
    // a 36×26 hole. SetWindowRgn takes over the edge region, so only the inner one is deleted
    // here.
    HRGN inside = CreateRectRgn(2, 2, width - 2, height - 2);
    CombineRgn(edge, edge, inside, RGN_DIFF);
    DeleteObject(inside);
    SetWindowPos(outline_, HWND_TOP, left, top, width, height, SWP_NOACTIVATE);
    SetWindowRgn(outline_, edge, TRUE);
    SetWindowTextW(outline_, FromGameText(lift->name).c_str());
    ShowWindow(outline_, SW_SHOWNA);
}

void RingDrag::Hide() {
    // The rings and poles it lay over are drawn again where its frame was.
    RECT covered{};
    GetWindowRect(outline_, &covered);
    // The window rectangle comes in screen coordinates; its two corners are turned into the main
    // window's client coordinates for the redraw.
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&covered), 2);
    ShowWindow(outline_, SW_HIDE);
    RedrawWindow(window_, &covered, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void RingDrag::Release() {
    if (GetCapture() == window_) {
        // releasing_ is true only while ReleaseCapture runs, and ReleaseCapture sends
        // WM_CAPTURECHANGED before it returns, so that message's handler can tell this release
        // from a capture Windows took away.
        releasing_ = true;
        ReleaseCapture();
        releasing_ = false;
    }
}

} // namespace pylons
