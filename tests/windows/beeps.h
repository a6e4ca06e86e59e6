#pragma once

// The beeps the game sounds, counted: the program's own import of user32's MessageBeep is turned
// to a counter, so that the window's code is the game's as shipped and a test reads how often
// it beeped (wine would play them to no one).

#include <windows.h>

#include <cstring>

namespace pylons::testing {

inline int beeps = 0;

inline BOOL WINAPI CountedBeep(UINT) {
    ++beeps;
    return TRUE;
}

// Turns this program's MessageBeep to the counter; false when the program imports none.
inline bool CountBeeps() {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& table =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + table.VirtualAddress);
    for (; library->Name != 0; ++library) {
        if (_stricmp(reinterpret_cast<const char*>(base + library->Name), "user32.dll") != 0) {
            continue;
        }
        const auto* names =
            reinterpret_cast<const IMAGE_THUNK_DATA*>(base + library->OriginalFirstThunk);
        auto* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto* name =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(name->Name), "MessageBeep") != 0) {
                continue;
            }
            DWORD was = 0;
            VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, PAGE_READWRITE,
                           &was);
            addresses->u1.Function = reinterpret_cast<ULONG_PTR>(&CountedBeep);
            VirtualProtect(&addresses->u1.Function, sizeof addresses->u1.Function, was, &was);
            return true;
        }
    }
    return false;
}

} // namespace pylons::testing
