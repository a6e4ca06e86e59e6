#pragma once

#include <functional>

class QObject;

namespace pylons {

// Settings of the player's desktop that the game follows, asked of the desktop's settings
// portal, or of gsettings where there is no portal (all of them by one program), without
// waiting for the answer. Each call comes with the answer, and again whenever the portal says
// the setting changed; where neither can tell, it does not come. The watch lives as long as
// `context`.
struct DesktopSettingsHeard {
    // Whether the player turned animations off (GNOME's "enable-animations"): true when the
    // player asked for less motion, false when animations are on.
    std::function<void(bool less)> lessMotion;
    // Whether the desktop asks for a dark scheme (the portal's and GNOME's "color-scheme").
    std::function<void(bool dark)> dark;
    // Whether the player asked for more contrast (the portal's "contrast", GNOME's
    // "high-contrast").
    std::function<void(bool more)> moreContrast;
};

void WatchDesktopSettings(QObject* context, DesktopSettingsHeard heard);

} // namespace pylons
