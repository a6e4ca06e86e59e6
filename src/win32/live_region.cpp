/*
 * Makes a zero-sized visible static child whose text is the latest message. Say replaces that
 * text, then raises a live-region event and a name-change event on it so screen readers announce
 * it.
 */
#include "win32/live_region.h"

#include "win32/wide_text.h"

namespace pylons {
namespace {

#ifndef EVENT_OBJECT_LIVEREGIONCHANGED
constexpr DWORD EVENT_OBJECT_LIVEREGIONCHANGED = 0x8019;
#endif

} // namespace

void LiveRegion::Create(HWND parent, HINSTANCE instance) {
    region_ = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                              instance, nullptr);
}

void LiveRegion::Say(const std::string& words) {
    // Empty words keep the previous text and send no events, so nothing is spoken twice.
    if (words.empty()) {
        return;
    }
    SetWindowTextW(region_, FromGameText(words).c_str());
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, region_, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, region_, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace pylons
