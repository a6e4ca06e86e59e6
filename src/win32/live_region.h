#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace pylons {

// Where screen readers hear what happened: a static control whose text is the words, with a
// live-region event each time they change. What one event of the window made the game say is
// said together, once the event is handled.
class LiveRegion {
public:
    void Create(HWND parent, HINSTANCE instance);
    void Add(std::string_view words);
    // Says what was added, when the window shows; before that nobody could hear it, so it waits.
    void Say(bool windowShown);

private:
    HWND region_ = nullptr;
    std::string toSay_; // in the game's own text
};

} // namespace pylons
