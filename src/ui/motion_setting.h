#pragma once

#include <functional>

class QObject;

namespace pylons {

// Asks the desktop whether its player turned animations off (GNOME's "enable-animations", read
// through the desktop's settings portal, or from gsettings where there is no portal), without
// waiting for the answer: `less` is called with true when the player asked for less motion, with
// false when animations are on, and again whenever the portal says the setting changed. Where
// neither can tell, it is not called and rings glide. Both live as long as `context`.
void WatchMotionSetting(QObject* context, std::function<void(bool less)> less);

} // namespace pylons
