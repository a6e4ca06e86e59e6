#include "win32/live_region.h"

#include "game/texts.h"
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

void LiveRegion::Add(std::string_view words) {
    texts::AddSaid(toSay_, words);
}

void LiveRegion::Say(bool windowShown) {
    if (toSay_.empty() || !windowShown) {
        return;
    }
    SetWindowTextW(region_, FromGameText(toSay_).c_str());
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, region_, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, region_, OBJID_CLIENT, CHILDID_SELF);
    toSay_.clear();
}

} // namespace pylons
