// The ad service on the desktop: no network of ads, but the same reports a phone's would give, on later frames. It
// starts, loads at once (a moment later), and shows each ad as a simulation sheet: an interstitial's "Close" ends it;
// a rewarded ad's "Watch" plays it to its end and its "Close early" leaves it before it pays its reward. A test can
// make it fail or stall.
#pragma once

#include <memory>

#include "sdk/Ads.h"

namespace engine {
class World;
}

namespace sdk::desktop {

// What goes wrong on purpose. Offline (the host's reachability) loads fail as a phone's would.
struct AdsFaults {
    bool failStart = false;
    bool failLoads = false;
    bool failDisplays = false;
    // Nothing is reported at all: the start, loads and shows never answer.
    bool stall = false;
};

// The fault switch of the desktop ad service installed in the world's services; null when another is installed.
AdsFaults* DesktopAdsFaults();

std::unique_ptr<sdk::Ads> MakeDesktopAds(engine::World& world);

}  // namespace sdk::desktop
