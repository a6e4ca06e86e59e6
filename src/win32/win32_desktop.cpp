/*
 * Answers the game's questions with Windows' own windows: message boxes, a name prompt built from
 * an in-memory template, the high-score and About windows, and the common file dialogs, all owned
 * by owner_. Each Show overload fills only its own field of Answer and leaves it at its default
 * when the player cancels. comdlg32 and shell32 are loaded on first use through Loaded; a failed
 * load acts as a cancelled dialog, or as a link that opens nothing.
 */
#include "win32/win32_desktop.h"

#include "game/texts/texts.h"
#include "win32/dialog_template.h"
#include "win32/small_windows.h"
#include "win32/wide_text.h"

#include <commdlg.h>
#include <shellapi.h>

namespace pylons {
namespace {

constexpr WORD kNameField = 100;

// The file dialogs and the shell are loaded when the player first needs them, not at every
// start: the game starts as fast as a bare window where it can.
template <typename Function> Function Loaded(const wchar_t* library, const char* name) {
    HMODULE module = LoadLibraryW(library);
    // A library that does not load or a name it does not export both give a null function, which
    // every caller checks before calling.
    return module == nullptr
               ? nullptr
               : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

struct NamePrompt {
    std::wstring text;
};

// NamePrompt carries the offered name in and the typed name out; it is written only when OK is
// pressed.
INT_PTR CALLBACK NamePromptProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const auto* prompt = reinterpret_cast<const NamePrompt*>(lParam);
        SetDlgItemTextW(dialog, kNameField, prompt->text.c_str());
        // The whole offered name is selected, so typing replaces it.
        SendDlgItemMessageW(dialog, kNameField, EM_SETSEL, 0, -1);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            auto* prompt = reinterpret_cast<NamePrompt*>(GetWindowLongPtrW(dialog, DWLP_USER));
            const HWND field = GetDlgItem(dialog, kNameField);
            // One more than the length, for the zero GetWindowTextW writes; the resize then trims
            // to the characters it copied.
            std::wstring typed(static_cast<std::size_t>(GetWindowTextLengthW(field)) + 1, L'\0');
            typed.resize(static_cast<std::size_t>(
                GetWindowTextW(field, typed.data(), static_cast<int>(typed.size()))));
            prompt->text = typed;
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

} // namespace

Answer Win32Desktop::Show(const MessageQuestion& message) {
    // Critical shows an error icon with OK alone, YesNo an information icon with Yes and No, any
    // other style an information icon with OK.
    const UINT kind = message.style == MsgStyle::Critical ? MB_ICONERROR | MB_OK
                      : message.style == MsgStyle::YesNo  ? MB_ICONINFORMATION | MB_YESNO
                                                          : MB_ICONINFORMATION | MB_OK;
    const int pressed = MessageBoxW(owner_, FromGameText(message.text).c_str(),
                                    FromGameText(texts::kTitle).c_str(), kind);
    Answer answer;
    // Anything but IDYES or IDNO counts as Ok.
    answer.button = pressed == IDYES  ? MsgResult::Yes
                    : pressed == IDNO ? MsgResult::No
                                      : MsgResult::Ok;
    return answer;
}

Answer Win32Desktop::Show(const NameQuestion& name) {
    // Sizes and positions in the template are dialog units, so the prompt scales with the dialog's
    // font.
    DialogTemplate dialog(FromGameText(name.title), 200, 66);
    dialog.Add(DialogTemplate::kStatic, FromGameText(name.prompt), SS_LEFT, 7, 7, 186, 10, 0xFFFF);
    dialog.Add(DialogTemplate::kEdit, L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 20, 186, 14,
               kNameField);
    dialog.Add(DialogTemplate::kButton, FromGameText(texts::kOk), BS_DEFPUSHBUTTON | WS_TABSTOP, 89,
               44, 50, 14, IDOK);
    dialog.Add(DialogTemplate::kButton, FromGameText(texts::kCancel), BS_PUSHBUTTON | WS_TABSTOP,
               143, 44, 50, 14, IDCANCEL);
    NamePrompt typed{FromUnicode(name.offered)};
    Answer answer;
    // Cancel or a closed window leaves answer.name at its default, whereas OK with an empty field
    // gives an empty name.
    if (DialogBoxIndirectParamW(GetModuleHandleW(nullptr), dialog.Get(), owner_, NamePromptProc,
                                reinterpret_cast<LPARAM>(&typed)) == IDOK) {
        answer.name = ToUnicode(typed.text);
    }
    return answer;
}

Answer Win32Desktop::Show(const HiScoreWindow& window) {
    ShowHiScores(owner_, window.scores);
    return {};
}

Answer Win32Desktop::Show(const AboutWindow&) {
    ShowAbout(owner_, *this);
    return {};
}

Answer Win32Desktop::Show(const FileQuestion& file) {
    const FileDialog& settings = file.settings;
    const FileDialogMode mode = file.mode;
    // The dialog's pairs of strings, each ended by a zero, and a zero after the last.
    std::wstring filter = FromGameText(settings.FilterName());
    filter.push_back(L'\0');
    filter += FromGameText(settings.FilterPattern());
    filter.push_back(L'\0');
    filter.push_back(L'\0');
    const std::wstring title = FromGameText(settings.DialogTitle);
    const std::wstring extension = FromGameText(settings.DefaultExt);
    // The buffer both passes in the file name offered and takes back the chosen one.
    std::wstring name(32768, L'\0'); // as long as the system allows
    const std::wstring last = settings.FileName.wstring();
    // At most size - 1 characters are copied, so the buffer still ends with a zero.
    last.copy(name.data(), std::min(last.size(), name.size() - 1));

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner_;
    dialog.lpstrFilter = filter.c_str();
    dialog.lpstrFile = name.data();
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrTitle = title.c_str();
    dialog.lpstrDefExt = extension.c_str();
    // OFN_NOCHANGEDIR leaves the process's current directory as it was before the dialog.
    dialog.Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_EXPLORER;
    if (settings.PathMustExist) {
        dialog.Flags |= OFN_PATHMUSTEXIST;
    }
    BOOL chosen = FALSE;
    if (mode == FileDialogMode::Save) {
        if (settings.OverwritePrompt) {
            dialog.Flags |= OFN_OVERWRITEPROMPT;
        }
        const auto save = Loaded<decltype(&GetSaveFileNameW)>(L"comdlg32.dll", "GetSaveFileNameW");
        // A library that does not load and a cancelled dialog both leave chosen FALSE.
        chosen = save != nullptr && save(&dialog);
    } else {
        if (settings.FileMustExist) {
            dialog.Flags |= OFN_FILEMUSTEXIST;
        }
        const auto openDialog =
            Loaded<decltype(&GetOpenFileNameW)>(L"comdlg32.dll", "GetOpenFileNameW");
        chosen = openDialog != nullptr && openDialog(&dialog);
    }
    Answer answer;
    if (chosen) {
        // The path is read up to its first zero, not across the whole buffer.
        answer.file = std::filesystem::path(name.c_str());
    }
    return answer;
}

void Win32Desktop::ShellOpen(std::string_view target) {
    // The result is not looked at: a system without a browser or mail program says nothing.
    const auto execute = Loaded<decltype(&ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
    if (execute != nullptr) {
        execute(owner_, L"open", FromGameText(target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
}

} // namespace pylons
