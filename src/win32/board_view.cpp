#include "win32/board_view.h"

#include "game/form/look.h"
#include "game/texts/texts.h"
#include "win32/system_look.h"
#include "win32/twips.h"
#include "win32/wide_text.h"
#include "win32/window_classes.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

namespace pylons {
namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Sets a control's text only when it changes: each change is a name change that a screen reader
// may speak again.
void SetText(HWND control, const std::wstring& text) {
    std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    shown.resize(static_cast<std::size_t>(
        GetWindowTextW(control, shown.data(), static_cast<int>(shown.size()))));
    if (shown != text) {
        SetWindowTextW(control, text.c_str());
    }
}

// Moves a control only when its place changes, so that nothing repaints that stays as it was.
void Place(HWND control, HWND parent, int left, int top, int width, int height) {
    RECT now{};
    GetWindowRect(control, &now);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&now), 2);
    if (now.left != left || now.top != top || now.right - now.left != width ||
        now.bottom - now.top != height) {
        // Drawn afresh where it lands: its old pixels may hold the outline above it.
        SetWindowPos(control, nullptr, left, top, width, height,
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }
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

void BoardView::LayOut(HWND window, UINT dpi, const Frame& frame) {
    const auto px = [dpi](double twips) {
        return TwipsToPixels(twips, dpi);
    };
    // The level's width is the window's outside: the frame the system draws at this DPI comes
    // off it, as the columns of a drag are worked out from the outside width.
    const int outer = px(frame.window.width);
    if (outer == laidOutWidth_ && dpi == laidOutDpi_ && !frame.window.placed) {
        return;
    }
    if (dpi != laidOutDpi_) {
        HFONT font = WindowFont(dpi);
        for (HWND control : {status_, hintText_}) {
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
        font_ = font;
        hintShown_.clear(); // measured again in the new font
    }
    laidOutWidth_ = outer;
    laidOutDpi_ = dpi;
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
    PlaceHint(window, dpi, frame);
    InvalidateRect(window, nullptr, TRUE);
}

// The hint's box across the board, as tall as its words need in the window's font (two lines
// where one will not hold them), always within the window.
void BoardView::PlaceHint(HWND window, UINT dpi, const Frame& frame) {
    if (!frame.hint) {
        return;
    }
    const Box& box = frame.hint->box;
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
    RECT area = item.rcItem;
    FillRect(item.hDC, &area, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(item.hDC, &area, GetSysColorBrush(COLOR_WINDOWFRAME));
    HGDIOBJ old =
        SelectObject(item.hDC, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    SetTextColor(item.hDC, GetSysColor(COLOR_INFOTEXT));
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

void BoardView::ColoursChanged(HWND window) {
    paintedBoard_ = -1;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void BoardView::Draw(HWND window, UINT dpi, const Frame& frame) {
    const auto px = [dpi](double twips) {
        return TwipsToPixels(twips, dpi);
    };
    const Frame before = std::exchange(shown_, frame);
    // At a new DPI every control is placed afresh; otherwise only what changed since the last
    // frame is touched, which is one ring in a glide's frame.
    const bool fresh = dpi != drawnDpi_;
    drawnDpi_ = dpi;
    if (fresh || frame.caption != before.caption) {
        SetText(window, FromGameText(frame.caption));
    }
    // The poles are painted by the window itself: again when one shows or hides, or the hint's
    // pole changes.
    int board = 0;
    for (const Frame::Pole& pole : frame.poles) {
        board = board * 4 + (pole.visible ? 1 : 0) + (pole.hinted ? 2 : 0);
    }
    if (board != paintedBoard_) {
        paintedBoard_ = board;
        InvalidateRect(window, nullptr, TRUE);
    }
    for (std::size_t i = 0; i < options_.size(); ++i) {
        const Frame::Option& option = frame.options[i];
        if (fresh || option.selected != before.options[i].selected) {
            SendMessageW(options_[i], BM_SETCHECK, option.selected ? BST_CHECKED : BST_UNCHECKED,
                         0);
        }
        if (fresh || option.visible != before.options[i].visible) {
            ShowWindow(options_[i], option.visible ? SW_SHOWNA : SW_HIDE);
        }
    }
    for (std::size_t i = 0; i < rings_.size(); ++i) {
        const Frame::Ring& shown = frame.rings[i];
        const Frame::Ring& was = before.rings[i];
        HWND ring = rings_[i];
        if (fresh || shown.box != was.box) {
            Place(ring, window, px(shown.box.left), px(shown.box.top), px(shown.box.width),
                  px(shown.box.height));
        }
        if (shown.visible && (fresh || shown.name != was.name)) {
            SetText(ring, FromGameText(shown.name));
        }
        if (fresh || shown.visible != was.visible) {
            ShowWindow(ring, shown.visible ? SW_SHOWNA : SW_HIDE);
        }
        if (shown.hinted != was.hinted || shown.colour != was.colour) {
            InvalidateRect(ring, nullptr, FALSE); // its hint frame comes or goes
        }
    }
    for (std::size_t panel = 0; panel < panels_.size(); ++panel) {
        const std::wstring text = FromGameText(frame.panels[panel].text);
        if (text != panels_[panel]) {
            panels_[panel] = text;
            SendMessageW(status_, SB_SETTEXTW, panel, reinterpret_cast<LPARAM>(text.c_str()));
        }
    }
    const std::wstring hintWords = frame.hint ? FromGameText(frame.hint->words) : std::wstring();
    if (hintWords != hintShown_) {
        hintShown_ = hintWords;
        SetText(hintText_, hintWords);
        PlaceHint(window, dpi, frame);
        InvalidateRect(hintText_, nullptr, TRUE);
        ShowWindow(hintText_, frame.hint ? SW_SHOWNA : SW_HIDE);
    }
}

void BoardView::PaintPoles(HDC dc, UINT dpi) const {
    const auto px = [dpi](double twips) {
        return TwipsToPixels(twips, dpi);
    };
    const BoardColours colours = BoardColoursFor(HighContrast());
    for (const Frame::Pole& shown : shown_.poles) {
        if (!shown.visible) {
            continue;
        }
        const RECT pole{px(shown.box.left), px(shown.box.top), px(shown.box.left + shown.box.width),
                        px(shown.box.top + shown.box.height)};
        HBRUSH brush = CreateSolidBrush(shown.hinted ? colours.hintPole : colours.pole);
        FillRect(dc, &pole, brush);
        DeleteObject(brush);
    }
}

void BoardView::PaintRing(HWND ring, int number) const {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(ring, &paint);
    RECT area{};
    GetClientRect(ring, &area);
    const Frame::Ring& shown = shown_.rings[static_cast<std::size_t>(number - 1)];
    HBRUSH brush = CreateSolidBrush(Colour(shown.colour));
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT);
    if (shown.hinted) {
        HBRUSH frame = CreateSolidBrush(BoardColoursFor(HighContrast()).hintFrame);
        for (int inset = 0; inset < look::kHintFrameWidth; ++inset) {
            RECT edge = area;
            InflateRect(&edge, -inset, -inset);
            FrameRect(dc, &edge, frame);
        }
        DeleteObject(frame);
    }
    EndPaint(ring, &paint);
}

} // namespace pylons
