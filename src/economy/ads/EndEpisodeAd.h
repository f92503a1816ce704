// Whether interstitials follow the end of an episode, and how many in a row. Until a configuration is received
// the default holds: on, one interstitial per episode end.
#pragma once

namespace core {

class EndEpisodeAd {
public:
    struct Config {
        bool enabled = true;
        int adNumber = 1;  // interstitials in a row at an episode end
    };

    static bool IsEnabled();
    // Fewer than the configured number have been shown at this episode end.
    static bool ShowAnotherAd(int shown);
    static void SetConfig(Config config);
    static void CleanInstance();

private:
    static Config& Current();
};

}  // namespace core
