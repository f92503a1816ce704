#include "economy/ads/SceneChangeAd.h"

#include "base/JsonFields.h"

namespace core {

void SceneChangeAd::SceneChangeAdProfile::Map(base::JsonFields& fields) {
    fields("id", id)("condition", condition)("startScene", startScene)("timeSinceLastAd", timeSinceLastAd)(
        "timeSinceGemSpent", timeSinceGemSpent)("excludeEpisode", excludeEpisode);
}

void SceneChangeAd::LoadRemote(std::string_view /*json*/) {}
bool SceneChangeAd::ShowAd(int /*episode*/, int /*sceneCounter*/) {
    return false;
}
void SceneChangeAd::CleanInstance() {}

}  // namespace core
