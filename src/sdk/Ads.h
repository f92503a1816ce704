// The ad-mediation service: started with a key, one interstitial and one rewarded unit, each loaded, tested and shown,
// with callbacks in the order the ad is displayed, pays, rewards and hides.
#pragma once

namespace sdk {

class Ads {
public:
    virtual ~Ads() = default;
};

}  // namespace sdk
