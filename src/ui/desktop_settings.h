#pragma once

#include <functional>

class QObject;

namespace pylons {

// Settings of the player's desktop that the game follows, each asked of the desktop's settings
// portal, or of gsettings where there is no portal, without waiting for the answer. Each call
// comes with the answer, and again whenever the portal says the setting changed; where neither
// can tell, it does not come. Both live as long as `context`.

// Whether the player turned animations off (GNOME's "enable-animations"): `less` is called with
// true when the player asked for less motion, with false when animations are on.
void WatchMotionSetting(QObject* context, std::function<void(bool less)> less);

// Whether the desktop asks for a dark scheme (the portal's "color-scheme", GNOME's
// "color-scheme").
void WatchSchemeSetting(QObject* context, std::function<void(bool dark)> dark);

// Whether the player asked for more contrast (the portal's "contrast", GNOME's
// "high-contrast").
void WatchContrastSetting(QObject* context, std::function<void(bool more)> more);

} // namespace pylons
