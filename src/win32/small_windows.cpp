/*
 * Builds the high-score and About windows as in-memory dialog templates whose controls have
 * placeholder sizes, then lays every control out in WM_INITDIALOG from the game's layout in twips
 * at the dialog's DPI. The template's 1×1 boxes only create the controls; Place and SizeWindow
 * give them their real sizes and centre the dialog over its owner. Each dialog procedure finds its
 * data through DWLP_USER, stored in WM_INITDIALOG from the lParam the Show function passed. The
 * table and the About state stay on the caller's stack while the modal loop runs.
 */
#include "win32/small_windows.h"

#include "game/form/layout.h"
#include "game/form/look.h"
#include "game/form/small_windows.h"
#include "game/texts/texts.h"
#include "win32/dialog_template.h"
#include "win32/twips.h"
#include "win32/wide_text.h"

#include <commctrl.h>

#include <algorithm>
#include <array>

namespace pylons {
namespace {

// Control ids for the templates; the static labels use 0xFFFF and, in About, 0xFFFE for the title.
constexpr WORD kLevels = 101;
constexpr WORD kList = 102;
constexpr WORD kSite = 103;
constexpr WORD kMail = 104;
// Place adds this to the combo box's height, since a drop-down combo's window height sets how far
// its list opens.
constexpr int kLevelListHeight = 1485; // the levels' list when opened, below its field

// A length in window units as pixels at the dialog's own DPI.
int Px(HWND dialog, double twips) {
    return TwipsToPixels(twips, GetDpiForWindow(dialog));
}

// Places a control in window units. A combo box's height is that of its open list as well.
void Place(HWND dialog, WORD id, const Box& box, int listHeight = 0) {
    MoveWindow(GetDlgItem(dialog, id), Px(dialog, box.left), Px(dialog, box.top),
               Px(dialog, box.width), Px(dialog, box.height + listHeight), TRUE);
}

// The client area in window units, centred over the owner.
void SizeWindow(HWND dialog, int width, int height) {
    // The wanted client size is grown by the caption and borders that the dialog's style has at
    // its DPI, so that the client area matches the layout.
    RECT outer{0, 0, Px(dialog, width), Px(dialog, height)};
    AdjustWindowRectExForDpi(&outer, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)),
                             FALSE, 0, GetDpiForWindow(dialog));
    RECT owner{};
    GetWindowRect(GetWindow(dialog, GW_OWNER), &owner);
    const int w = outer.right - outer.left;
    const int h = outer.bottom - outer.top;
    // Centred on the owner: an owner from 100 to 700 and a dialog 400 wide gives a left edge of
    // (100 + 700 - 400) / 2 = 200.
    SetWindowPos(dialog, nullptr, (owner.left + owner.right - w) / 2,
                 (owner.top + owner.bottom - h) / 2, w, h, SWP_NOZORDER);
}

// The three columns as wide as their widest text in the list's own font at its DPI, header and
// every record of every level alike, so that no name is cut and choosing another level moves
// nothing: the name column at least as wide as the window was drawn for, the time and the
// moves as wide as they need, which leaves the name room in the list.
std::array<int, 3> ColumnWidths(HWND list, const HiScoreTable& table) {
    const auto width = [list](const std::wstring& text) {
        return static_cast<int>(
            SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
    };
    // 16 pixels at 96 DPI, scaled to the list's DPI (24 at 144 DPI), added to each measured text
    // as room between the columns.
    const int padding = MulDiv(16, static_cast<int>(GetDpiForWindow(list)), 96);
    std::array<int, 3> widths{};
    // The headers set the first widths; every record of every level can then only widen a column,
    // never narrow it.
    for (std::size_t column = 0; column < 3; ++column) {
        widths[column] = width(FromGameText(texts::kHiScoreColumns[column])) + padding;
    }
    for (int position = 0; position < static_cast<int>(HiScoreLevelItems().size()); ++position) {
        for (const HiScoreRow& row : HiScoreRows(table, position)) {
            const std::wstring cells[3] = {FromGameText(WithoutTrailingBlanks(row.name)),
                                           FromGameText(WithoutTrailingBlanks(row.time)),
                                           FromGameText(row.moves)};
            for (std::size_t column = 0; column < 3; ++column) {
                widths[column] = std::max(widths[column], width(cells[column]) + padding);
            }
        }
    }
    // Only the name column has a floor; the time and moves columns stay as wide as their texts
    // measure.
    widths[0] = std::max(widths[0], Px(list, layout::hiscore::kColumnWidths[0]));
    return widths;
}

INT_PTR CALLBACK HiScoreProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // table is read only under WM_COMMAND, which comes after WM_INITDIALOG has stored the pointer.
    const auto* table = reinterpret_cast<const HiScoreTable*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        SizeWindow(dialog, layout::hiscore::kWidth, layout::hiscore::kHeight);
        Place(dialog, 0xFFFF, layout::hiscore::kLabel);
        // The combo box is given the height of its field plus its open list.
        Place(dialog, kLevels, layout::hiscore::kLevels, kLevelListHeight);
        Place(dialog, kList, layout::hiscore::kList);
        Place(dialog, IDOK, layout::hiscore::kOk);
        HWND levels = GetDlgItem(dialog, kLevels);
        for (const std::string& level : HiScoreLevelItems()) {
            SendMessageW(levels, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(FromGameText(level).c_str()));
        }
        // The columns are sized once here, for all levels together, so choosing a level later
        // never resizes them.
        HWND list = GetDlgItem(dialog, kList);
        const std::array<int, 3> widths =
            ColumnWidths(list, *reinterpret_cast<const HiScoreTable*>(lParam));
        for (int column = 0; column < 3; ++column) {
            std::wstring caption =
                FromGameText(texts::kHiScoreColumns[static_cast<std::size_t>(column)]);
            LVCOLUMNW lv{};
            lv.mask = LVCF_TEXT | LVCF_WIDTH;
            lv.pszText = caption.data();
            lv.cx = widths[static_cast<std::size_t>(column)];
            SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                         reinterpret_cast<LPARAM>(&lv));
        }
        return TRUE;
    }
    case WM_COMMAND:
        // Only a change of selection in the level box fills the list; nothing here selects a level
        // at the start, so the list opens empty.
        if (LOWORD(wParam) == kLevels && HIWORD(wParam) == CBN_SELCHANGE) {
            const auto position =
                static_cast<int>(SendDlgItemMessageW(dialog, kLevels, CB_GETCURSEL, 0, 0));
            const std::vector<HiScoreRow> rows = HiScoreRows(*table, position);
            // When HiScoreRows gives no rows, the list keeps whatever it showed and is not
            // cleared.
            if (rows.empty()) {
                return TRUE;
            }
            HWND list = GetDlgItem(dialog, kList);
            SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
            // place counts from 1 while the list's item index is place - 1.
            for (int place = 1; place <= static_cast<int>(rows.size()); ++place) {
                const HiScoreRow& row = rows[static_cast<std::size_t>(place - 1)];
                // Drawn without the fields' trailing blanks, which would cut a name short.
                std::wstring cells[3] = {FromGameText(WithoutTrailingBlanks(row.name)),
                                         FromGameText(WithoutTrailingBlanks(row.time)),
                                         FromGameText(row.moves)};
                LVITEMW item{};
                item.mask = LVIF_TEXT;
                item.iItem = place - 1;
                item.pszText = cells[0].data();
                // Inserting the item sets column 0; columns 1 and 2 are set on that same item by
                // LVM_SETITEMTEXTW with iSubItem.
                SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
                for (int column = 1; column < 3; ++column) {
                    item.iSubItem = column;
                    item.pszText = cells[column].data();
                    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(place - 1),
                                 reinterpret_cast<LPARAM>(&item));
                }
            }
            return TRUE;
        }
        // OK, Enter and Escape all close the window the same way.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

// Space opens a link as Enter does, as it presses a button.
LRESULT CALLBACK LinkKeys(HWND link, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
    // Space sends the parent the same NM_RETURN notice the link sends for Enter, which AboutProc
    // then treats as a click.
    if (message == WM_KEYDOWN && wParam == VK_SPACE) {
        NMHDR notice{link, static_cast<UINT_PTR>(GetDlgCtrlID(link)), NM_RETURN};
        SendMessageW(GetParent(link), WM_NOTIFY, notice.idFrom, reinterpret_cast<LPARAM>(&notice));
        return 0;
    }
    // The character that follows the space key is swallowed as well, so the control gets the space
    // neither as a key nor as a character.
    if (message == WM_CHAR && wParam == L' ') {
        return 0;
    }
    return DefSubclassProc(link, message, wParam, lParam);
}

struct About {
    Desktop& desktop;
    // Made in WM_INITDIALOG and deleted in WM_DESTROY, so it lives only while the window is open.
    HFONT title = nullptr; // "Pylons Version 1.0" in 12 point, at the dialog's DPI
};

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* about = reinterpret_cast<About*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        // about was read before this message stored the pointer, so it is set from lParam here.
        about = reinterpret_cast<About*>(lParam);
        SizeWindow(dialog, layout::about::kWidth, layout::about::kHeight);
        Place(dialog, 0xFFFE, layout::about::kTheme);
        Place(dialog, 0xFFFF, layout::about::kVersion);
        Place(dialog, kSite, layout::about::kWebSite);
        Place(dialog, kMail, layout::about::kEmail);
        Place(dialog, IDOK, layout::about::kOk);
        // The dialog's own face, larger.
        LOGFONTW face{};
        // The dialog's own font is copied and only its height and weight changed; a negative
        // height is the character height, so 12 points at 144 DPI gives -MulDiv(12, 144, 72) =
        // -24.
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof face,
                   &face);
        face.lfHeight =
            -MulDiv(layout::about::kThemePoints, static_cast<int>(GetDpiForWindow(dialog)), 72);
        face.lfWeight = FW_NORMAL;
        about->title = CreateFontIndirectW(&face);
        SendDlgItemMessageW(dialog, 0xFFFE, WM_SETFONT, reinterpret_cast<WPARAM>(about->title),
                            TRUE);
        for (const WORD link : {kSite, kMail}) {
            SetWindowSubclass(GetDlgItem(dialog, link), LinkKeys, 0, 0);
        }
        // The focus on OK, the links a Tab away.
        SetFocus(GetDlgItem(dialog, IDOK));
        // Returning FALSE keeps the focus where SetFocus put it; TRUE would move it to the first
        // tab stop.
        return FALSE;
    }
    case WM_NOTIFY: {
        // The links are the common controls' own: Tab reaches them, a click, Enter or Space
        // opens them, in the system's colour for links.
        const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
        // idFrom tells the two links apart: the site opens AboutLinks()[0], the mail address
        // AboutLinks()[1].
        if ((notice->idFrom == kSite || notice->idFrom == kMail) &&
            (notice->code == NM_CLICK || notice->code == NM_RETURN)) {
            about->desktop.ShellOpen(AboutLinks()[notice->idFrom == kSite ? 0 : 1].target);
            return TRUE;
        }
        break;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        break;
    case WM_DESTROY:
        // The subclasses are removed while their controls still exist.
        for (const WORD link : {kSite, kMail}) {
            RemoveWindowSubclass(GetDlgItem(dialog, link), LinkKeys, 0);
        }
        // title is null when WM_INITDIALOG never created it, and then there is nothing to delete.
        if (about != nullptr && about->title != nullptr) {
            DeleteObject(about->title);
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace

void ShowHiScores(HWND owner, const HiScoreTable& table) {
    // 100×100 dialog units only to create the window; SizeWindow gives it its real size.
    DialogTemplate dialog(FromGameText(texts::kHiScoreCaption), 100, 100);
    dialog.Add(DialogTemplate::kStatic, FromGameText(texts::kLevelLabel), SS_LEFT, 0, 0, 1, 1,
               0xFFFF);
    dialog.Add(DialogTemplate::kComboBox, L"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 0, 0, 1,
               1, kLevels);
    // The list view is named by its class name, WC_LISTVIEWW, rather than by one of the template's
    // own kinds.
    dialog.Add(0, L"", LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_BORDER | WS_TABSTOP, 0, 0,
               1, 1, kList, WC_LISTVIEWW);
    dialog.Add(DialogTemplate::kButton, FromGameText(texts::kOk), BS_DEFPUSHBUTTON | WS_TABSTOP, 0,
               0, 1, 1, IDOK);
    // Modal: the call returns only after EndDialog, so table outlives the window that reads it.
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), owner, HiScoreProc,
                            reinterpret_cast<LPARAM>(&table));
}

void ShowAbout(HWND owner, Desktop& desktop) {
    DialogTemplate dialog(FromGameText(texts::kAboutCaption), 100, 100);
    dialog.Add(DialogTemplate::kStatic, FromGameText(texts::AboutTheme()), SS_CENTER, 0, 0, 1, 1,
               0xFFFE);
    dialog.Add(DialogTemplate::kStatic, FromGameText(texts::kAboutAuthor), SS_LEFT, 0, 0, 1, 1,
               0xFFFF);
    for (const auto& [link, id] :
         {std::pair{AboutLinks()[0], kSite}, std::pair{AboutLinks()[1], kMail}}) {
        // A link control shows as a link only the text inside <a>, so the whole caption becomes
        // one link.
        dialog.Add(0, L"<a>" + FromGameText(link.text) + L"</a>", WS_TABSTOP, 0, 0, 1, 1, id,
                   WC_LINK);
    }
    dialog.Add(DialogTemplate::kButton, FromGameText(texts::kOk), BS_DEFPUSHBUTTON | WS_TABSTOP, 0,
               0, 1, 1, IDOK);
    // about lives on this stack for the modal run; AboutProc writes the title font into it.
    About about{desktop};
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), owner, AboutProc,
                            reinterpret_cast<LPARAM>(&about));
}

} // namespace pylons
