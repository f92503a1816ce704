// When the story shows an interstitial at a scene change: from a remote profile with a first scene, minimum times
// since the last ad and since gems were last spent, and episodes that never show it. Without a remote profile no
// scene-change ad ever shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace base {
class JsonFields;
}

namespace core {

class SceneChangeAd {
public:
    struct SceneChangeAdProfile {
        std::string id;
        std::string condition;
        std::int32_t startScene = 0;
        std::int32_t timeSinceLastAd = 0;
        std::int32_t timeSinceGemSpent = 0;
        std::vector<std::int32_t> excludeEpisode;
        void Map(base::JsonFields& fields);
    };

    // Selects the first profile of the document whose condition the player meets. A document that selects none
    // leaves an earlier selection in place.
    static void LoadRemote(std::string_view json);
    // Whether an interstitial is due now, at this scene count of this episode.
    static bool ShowAd(int episode, int sceneCounter);
    // The profile selected in this run; null before one is.
    static const SceneChangeAdProfile* SelectedProfile();
    static void CleanInstance();
};

}  // namespace core
