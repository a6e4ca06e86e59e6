// The Windows game: the same core as on Linux, with a frontend of Windows' own controls.

#include "app/score_place.h"
#include "game/texts/catalogue.h"
#include "game/texts/texts.h"
#include "win32/main_window.h"

#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <string>

namespace {

std::filesystem::path ProgramFolder() {
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return std::filesystem::path(path).parent_path();
}

// %APPDATA%\Pylons: where a player's own scores live when the program's folder cannot hold them.
// Read from the environment, which Windows sets for every program, so that the shell need not be
// loaded at start.
std::filesystem::path PlayerFolder() {
    std::wstring folder(32768, L'\0');
    folder.resize(
        GetEnvironmentVariableW(L"APPDATA", folder.data(), static_cast<DWORD>(folder.size())));
    return folder.empty() ? std::filesystem::path() : std::filesystem::path(folder) / L"Pylons";
}

// Whether this is the game its installer put in place: it stands in the folder the installer
// wrote down for the list of installed apps.
bool Installed(const std::filesystem::path& programFolder) {
    wchar_t folder[32768] = {};
    DWORD size = sizeof folder;
    if (RegGetValueW(HKEY_LOCAL_MACHINE,
                     L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pylons",
                     L"InstallLocation", RRF_RT_REG_SZ | RRF_SUBKEY_WOW6464KEY, nullptr, folder,
                     &size) != ERROR_SUCCESS) {
        return false;
    }
    std::error_code ec;
    return std::filesystem::equivalent(std::filesystem::path(folder), programFolder, ec);
}

// The player's preferred languages for the user interface, most wanted first ("de-DE,en-US").
std::string PreferredLanguages() {
    ULONG count = 0;
    ULONG size = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size) || size == 0) {
        return {};
    }
    std::wstring names(size, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &size)) {
        return {};
    }
    std::string list;
    for (const wchar_t c : names) {
        list += c == L'\0' ? ',' : static_cast<char>(c < 0x80 ? c : '?');
    }
    return list;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES |
                                                       ICC_STANDARD_CLASSES | ICC_LINK_CLASS};
    InitCommonControlsEx(&controls);
    pylons::texts::UseLanguage(pylons::LanguagesFromList(PreferredLanguages(), ','));
    // The high scores live beside the program where they can, otherwise with the player's data.
    const std::filesystem::path programFolder = ProgramFolder();
    const pylons::ScorePlace place =
        pylons::ChooseScorePlace(programFolder, PlayerFolder(), Installed(programFolder));
    pylons::PrepareScoreFile(place);
    pylons::Win32MainWindow window(instance, place.file);
    ShowWindow(window.Handle(), show);
    UpdateWindow(window.Handle());
    // A saved game the desktop opened with the game (a double-click on it), loaded as Open
    // loads it once the window shows.
    if (__argc >= 2) {
        window.Open(__wargv[1]);
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!TranslateAcceleratorW(window.Handle(), window.Accelerators(), &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}
