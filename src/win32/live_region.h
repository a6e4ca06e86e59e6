#pragma once

#include <windows.h>

#include <string>

namespace pylons {

// Where screen readers hear what happened: a static control whose text is the words, with a
// live-region event each time they change. What one event of the window made the game say is
// said together, once the event is handled.
class LiveRegion {
public:
    void Create(HWND parent, HINSTANCE instance);
    void Add(const std::wstring& words);
    // Says what was added, when the window shows; before that nobody could hear it, so it waits.
    void Say(bool windowShown);

private:
    HWND region_ = nullptr;
    std::wstring toSay_;
};

} // namespace pylons
