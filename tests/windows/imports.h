#pragma once

// A system function as this program calls it, turned to one of the test's own: the program's
// import of it points there instead, so that the window's code is the game's as shipped and the
// test sees (or decides) what that function does for it.

#include <windows.h>

#include <cstring>

namespace pylons::testing {

// Points this program's import of `function` from `library` to `replacement`; false when the
// program imports no such function.
inline bool ReplaceImport(const char* library, const char* function, const void* replacement) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& table =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    auto* imported = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + table.VirtualAddress);
    for (; imported->Name != 0; ++imported) {
        if (_stricmp(reinterpret_cast<const char*>(base + imported->Name), library) != 0) {
            continue;
        }
        const auto* names =
            reinterpret_cast<const IMAGE_THUNK_DATA*>(base + imported->OriginalFirstThunk);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imported->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* name =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(name->Name), function) != 0) {
                continue;
            }
            DWORD was = 0;
            VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, PAGE_READWRITE,
                           &was);
            addresses->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, was, &was);
            return true;
        }
    }
    return false;
}

// The beeps the game sounds, counted (wine would play them to no one).
inline int beeps = 0;
inline BOOL WINAPI CountedBeep(UINT) {
    ++beeps;
    return TRUE;
}
inline bool CountBeeps() {
    return ReplaceImport("user32.dll", "MessageBeep", reinterpret_cast<const void*>(&CountedBeep));
}

// The monitor the window stands on, as the test makes it: another work area than wine's one
// screen has, as a second monitor of another size or a new resolution gives it. With no work
// area set, the monitor is wine's.
inline RECT monitorWork{};
inline bool monitorChanged = false;
inline BOOL WINAPI ChangedMonitorInfo(HMONITOR monitor, LPMONITORINFO info) {
    // The system's own, not this program's import of it, which now leads here.
    static const auto system =
        reinterpret_cast<BOOL(WINAPI*)(HMONITOR, LPMONITORINFO)>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetMonitorInfoW")));
    const BOOL found = system(monitor, info);
    if (found && monitorChanged) {
        info->rcWork = monitorWork;
    }
    return found;
}
inline bool ChangeMonitors() {
    return ReplaceImport("user32.dll", "GetMonitorInfoW",
                         reinterpret_cast<const void*>(&ChangedMonitorInfo));
}

} // namespace pylons::testing
