#include "win32/board_view.h"

#include "game/form/look.h"
#include "game/texts/texts.h"
#include "win32/system_look.h"
#include "win32/twips.h"
#include "win32/wide_text.h"
#include "win32/window_classes.h"

#include <commctrl.h>

#include <algorithm>

namespace pylons {
namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

} // namespace

namespace {

// Fills a rectangle with a colour of the game's.
void Fill(HDC dc, const RECT& area, Rgb colour) {
    HBRUSH brush = CreateSolidBrush(Colour(colour));
    FillRect(dc, &area, brush);
    DeleteObject(brush);
}

// A frame `width` pixels wide just inside a rectangle.
void Outline(HDC dc, RECT area, Rgb colour, int width = 1) {
    HBRUSH brush = CreateSolidBrush(Colour(colour));
    for (int inset = 0; inset < width; ++inset) {
        FrameRect(dc, &area, brush);
        InflateRect(&area, -1, -1);
    }
    DeleteObject(brush);
}

} // namespace

LRESULT CALLBACK RingProc(HWND ring, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* view = reinterpret_cast<const BoardView*>(GetWindowLongPtrW(ring, GWLP_USERDATA));
    if (message == WM_NCHITTEST) {
        return HTTRANSPARENT; // the window under the ring takes the mouse: the game hit-tests
    }
    if (message == WM_PAINT && view != nullptr) {
        view->PaintRing(ring, GetDlgCtrlID(ring));
        return 0;
    }
    return DefWindowProcW(ring, message, wParam, lParam);
}

void BoardView::Create(HWND window, HINSTANCE instance) {
    for (int p = 1; p <= 4; ++p) {
        options_[static_cast<std::size_t>(p - 1)] =
            CreateWindowExW(0, L"BUTTON", FromGameText(texts::PoleName(p)).c_str(),
                            WS_CHILD | BS_RADIOBUTTON | WS_DISABLED, 0, 0, 0, 0, window, nullptr,
                            instance, nullptr);
    }
    // Created after the buttons, and above the poles the window paints itself.
    for (int n = 1; n <= 9; ++n) {
        HWND ring =
            CreateWindowExW(0, kRingClass, L"", WS_CHILD, 0, 0, 0, 0, window,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(n)), instance, nullptr);
        SetWindowLongPtrW(ring, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        rings_[static_cast<std::size_t>(n - 1)] = ring;
    }
    status_ =
        CreateWindowExW(0, STATUSCLASSNAMEW, L"",
                        WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER, 0,
                        0, 0, 0, window, nullptr, instance, nullptr);
    hintText_ = CreateWindowExW(WS_EX_TRANSPARENT, L"STATIC", L"", WS_CHILD | SS_OWNERDRAW, 0, 0, 0,
                                0, window, nullptr, instance, nullptr);
}

double BoardView::FrameTwips(UINT dpi) {
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectExForDpi(&frame, kStyle, TRUE, 0, dpi);
    return PixelsToTwips(frame.right - frame.left, dpi);
}

Frame::Changes BoardView::Show(HWND window, UINT dpi, const Frame& frame) {
    shown_ = frame;
    if (frame.changed.scheme) {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    if (dpi == dpi_) {
        return frame.changed;
    }
    // At a new DPI every control is placed and drawn afresh, in the font for it.
    dpi_ = dpi;
    HFONT font = WindowFont(dpi);
    for (HWND control : {status_, hintText_}) {
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
    font_ = font;
    InvalidateRect(window, nullptr, TRUE);
    return Frame::Changes::All();
}

void BoardView::LayOut(HWND window, const Frame::Changes& changed) {
    const UINT dpi = dpi_;
    const Frame& frame = shown_;
    const auto px = [dpi](double twips) {
        return TwipsToPixels(twips, dpi);
    };
    if (!changed.size && !frame.window.placed) {
        return;
    }
    // The level's width is the window's outside: the frame the system draws at this DPI comes
    // off it, as the columns of a drag are worked out from the outside width.
    const int outer = px(frame.window.width);
    RECT outside{0, 0, 0, px(frame.height)};
    AdjustWindowRectExForDpi(&outside, kStyle, TRUE, 0, dpi);
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    int left = 0;
    int top = 0;
    if (frame.window.placed) {
        // On the monitor the window stands on, its work area read afresh.
        const RECT work = WorkArea(window);
        left = work.left + px(frame.window.left);
        top = work.top + px(frame.window.top);
    } else {
        flags |= SWP_NOMOVE;
    }
    SetWindowPos(window, nullptr, left, top, outer, outside.bottom - outside.top, flags);

    // An option button is its round mark alone (drawn at its left): no wider than the mark at
    // this DPI, so that its name, which a screen reader reads, is never drawn beside it.
    for (std::size_t i = 0; i < options_.size(); ++i) {
        const Box& box = frame.options[i].box;
        const int square = px(box.height);
        const int mark = std::min(square, GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi));
        MoveWindow(options_[i], px(box.left), px(box.top), mark, square, TRUE);
    }
    const Box& bar = frame.statusBar;
    MoveWindow(status_, px(bar.left), px(bar.top), px(bar.width), px(bar.height), TRUE);
    int edges[3] = {px(frame.panels[0].box.left + frame.panels[0].box.width),
                    px(frame.panels[1].box.left + frame.panels[1].box.width), -1};
    SendMessageW(status_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    InvalidateRect(window, nullptr, TRUE);
}

// The hint's box across the board, as tall as its words need in the window's font (two lines
// where one will not hold them), always within the window.
void BoardView::PlaceHint(HWND window) {
    const UINT dpi = dpi_;
    const Box& box = shown_.hint->box;
    const int width = TwipsToPixels(box.width, dpi);
    RECT words{0, 0, width - 8, 0};
    HDC dc = GetDC(hintText_);
    HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    DrawTextW(dc, hintShown_.c_str(), -1, &words, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    SelectObject(dc, old);
    ReleaseDC(hintText_, dc);
    RECT client{};
    GetClientRect(window, &client);
    const int top = TwipsToPixels(box.top, dpi);
    const int height = std::min(std::max(TwipsToPixels(box.height, dpi), int(words.bottom) + 6),
                                static_cast<int>(client.bottom) - top);
    MoveWindow(hintText_, TwipsToPixels(box.left, dpi), top, width, height, TRUE);
}

bool BoardView::DrawHint(const DRAWITEMSTRUCT& item) const {
    if (item.hwndItem != hintText_) {
        return false;
    }
    const look::Palette& look = shown_.palette;
    RECT area = item.rcItem;
    Fill(item.hDC, area, look.hintBack);
    Outline(item.hDC, area, look.hintLine);
    HGDIOBJ old =
        SelectObject(item.hDC, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(item.hDC, Colour(look.hintText));
    SetBkMode(item.hDC, TRANSPARENT);
    RECT words{area.left + 4, 0, area.right - 4, 0};
    DrawTextW(item.hDC, hintShown_.c_str(), -1, &words, DT_CALCRECT | DT_WORDBREAK | DT_CENTER);
    const int height = words.bottom - words.top;
    words.left = area.left + 4;
    words.right = area.right - 4;
    words.top = area.top + (area.bottom - area.top - height) / 2;
    words.bottom = words.top + height;
    DrawTextW(item.hDC, hintShown_.c_str(), -1, &words, DT_WORDBREAK | DT_CENTER);
    SelectObject(item.hDC, old);
    return true;
}

HBRUSH BoardView::GroundBrush() {
    const COLORREF ground = Colour(shown_.palette.window);
    if (groundBrush_ == nullptr || groundColour_ != ground) {
        if (groundBrush_ != nullptr) {
            DeleteObject(groundBrush_);
        }
        groundBrush_ = CreateSolidBrush(ground);
        groundColour_ = ground;
    }
    return groundBrush_;
}

void BoardView::ColoursChanged(HWND window) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void BoardView::Draw(HWND window, const Frame::Changes& changed) {
    const Frame& frame = shown_;
    const auto px = [this](double twips) {
        return TwipsToPixels(twips, dpi_);
    };
    if (changed.caption) {
        SetWindowTextW(window, FromGameText(frame.caption).c_str());
    }
    // The poles are painted by the window itself: again when one shows or hides, or the hint's
    // pole changes.
    for (const Frame::Change& pole : changed.poles) {
        if (pole.look || pole.shown) {
            InvalidateRect(window, nullptr, TRUE);
            break;
        }
    }
    for (std::size_t i = 0; i < options_.size(); ++i) {
        const Frame::Option& option = frame.options[i];
        if (changed.options[i].look) {
            SendMessageW(options_[i], BM_SETCHECK, option.selected ? BST_CHECKED : BST_UNCHECKED,
                         0);
        }
        if (changed.options[i].shown) {
            ShowWindow(options_[i], option.visible ? SW_SHOWNA : SW_HIDE);
        }
    }
    for (std::size_t i = 0; i < rings_.size(); ++i) {
        const Frame::Ring& shown = frame.rings[i];
        const Frame::Change& change = changed.rings[i];
        HWND ring = rings_[i];
        if (change.box) {
            // Drawn afresh where it lands: its old pixels may hold the outline above it.
            SetWindowPos(ring, nullptr, px(shown.box.left), px(shown.box.top), px(shown.box.width),
                         px(shown.box.height), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
        }
        if (change.name && shown.visible) {
            SetWindowTextW(ring, FromGameText(shown.name).c_str());
        }
        if (change.shown) {
            ShowWindow(ring, shown.visible ? SW_SHOWNA : SW_HIDE);
        }
        if (change.look) {
            InvalidateRect(ring, nullptr, FALSE); // its colour, or its hint frame comes or goes
        }
    }
    for (std::size_t panel = 0; panel < frame.panels.size(); ++panel) {
        if (changed.panels[panel].name) {
            SendMessageW(status_, SB_SETTEXTW, panel,
                         reinterpret_cast<LPARAM>(FromGameText(frame.panels[panel].text).c_str()));
        }
    }
    if (changed.hint.Any()) {
        hintShown_ = frame.hint ? FromGameText(frame.hint->words) : std::wstring();
        SetWindowTextW(hintText_, hintShown_.c_str());
        if (frame.hint) {
            PlaceHint(window);
        }
        InvalidateRect(hintText_, nullptr, TRUE);
        ShowWindow(hintText_, frame.hint ? SW_SHOWNA : SW_HIDE);
    }
}

void BoardView::PaintGround(HDC dc, const RECT& area) const {
    Fill(dc, area, shown_.palette.window);
}

void BoardView::PaintPoles(HDC dc, UINT dpi) const {
    const auto px = [dpi](double twips) {
        return TwipsToPixels(twips, dpi);
    };
    const look::Palette& look = shown_.palette;
    for (const Frame::Pole& shown : shown_.poles) {
        if (!shown.visible) {
            continue;
        }
        const RECT pole{px(shown.box.left), px(shown.box.top), px(shown.box.left + shown.box.width),
                        px(shown.box.top + shown.box.height)};
        Fill(dc, pole, shown.hinted ? look.hintPole : look.pole);
        Outline(dc, pole, look.poleEdge);
    }
}

void BoardView::PaintRing(HWND ring, int number) const {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(ring, &paint);
    RECT area{};
    GetClientRect(ring, &area);
    const Frame::Ring& shown = shown_.rings[static_cast<std::size_t>(number - 1)];
    Fill(dc, area, shown.colour);
    // Its rim, which sets it off the window, and inside it a raised edge: light above and
    // left, dark below and right.
    Outline(dc, area, shown_.palette.rim);
    const RECT inside{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1};
    Fill(dc, {inside.left, inside.top, inside.right, inside.top + 1}, shown.light);
    Fill(dc, {inside.left, inside.top, inside.left + 1, inside.bottom}, shown.light);
    Fill(dc, {inside.left, inside.bottom - 1, inside.right, inside.bottom}, shown.dark);
    Fill(dc, {inside.right - 1, inside.top, inside.right, inside.bottom}, shown.dark);
    if (shown.hinted) {
        Outline(dc, inside, shown.frame, look::kHintFrameWidth);
    }
    EndPaint(ring, &paint);
}

} // namespace pylons
