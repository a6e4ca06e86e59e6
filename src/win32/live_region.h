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
    // Says `words` (in the game's own text), when there are any.
    void Say(const std::string& words);

private:
    HWND region_ = nullptr;
};

} // namespace pylons
