// Whether interstitials follow the end of an episode, and how many in a row. Until a configuration is received
// the default holds: on, one interstitial per episode end.
#pragma once

#include <string_view>

namespace base {
class JsonFields;
}

namespace core {

class EndEpisodeAd {
public:
    struct Config {
        bool enabled = true;
        int adNumber = 1;  // interstitials in a row at an episode end
        void Map(base::JsonFields& fields);
    };

    // A document that reads as a record replaces the configuration; any other keeps the one in place.
    static void LoadRemote(std::string_view json);
    static bool IsEnabled();
    // Fewer than the configured number have been shown at this episode end.
    static bool ShowAnotherAd(int shown);
    static void SetConfig(Config config);
    // The configuration in place; null until one is received or the rule is first asked.
    static const Config* ConfigInPlace();
    static void CleanInstance();

private:
    static Config& Current();
};

}  // namespace core
