// Loads the texture pages of a world skeleton from the content only when one of its materials needs them, and
// lets go of the pages no material uses any more, so that the skeleton holds only the pages its current skins
// draw. It fills the materials after each rebuild of the skeleton's mesh, from the avatar's textures folder
// through ResourcesEx, so a downloaded book package serves its pages. The avatars add one when they start.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/resources/TextureCached.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace core {

// The pages of one skeleton, by material name.
using TexturePages = std::map<std::string, TextureCached, std::less<>>;

class SkeletonTextureOptimizer : public engine::Component {
public:
    // Serves the skeleton's materials from the pages in the folder, from its next mesh rebuild on.
    void Init(engine::skeleton::SkeletonAnimation& skeleton, std::string path);

    engine::Ref<engine::skeleton::SkeletonAnimation> sAnim;
    std::string texturePath;
    // The prefix of the skeleton's material names, cut to find a page's file (see TextureCached).
    std::string atlasBaseName;
    // One page per material name.
    TexturePages loadedTextures;

    void Bind(engine::Fields& fields) override;

protected:
    void OnDestroy() override;

private:
    void OptimizeTextures(engine::skeleton::SkeletonGraphic& skeleton);
    void Unsubscribe();

    engine::Subscription subscription;
};

// The atlas base name of a skeleton, or "" while it has none loaded.
std::string AtlasBaseNameOf(engine::skeleton::SkeletonGraphic& skeleton);
// How fine a skeleton's pages are, in pixels per unit; 0 while it has none loaded.
float PageDetailOf(engine::skeleton::SkeletonGraphic& skeleton);
// The page of a material: the cached one, loaded again if it was released, or a new one read from the folder
// (made smaller on a screen that shows less than half of its texelsPerUnit). Either way it is marked in use.
TextureCached& UsePage(TexturePages& pages, const std::string& materialName, std::string_view texturesPath,
                       std::string_view atlasBaseName, float texelsPerUnit = 0);
// Lets go of a page's texture if it holds one, saying so when the log is verbose.
void ReleasePage(TextureCached& page);

}  // namespace core
