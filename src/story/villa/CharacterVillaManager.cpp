/*
 * Fills a cluster of portrait images and starts the tweens that scale it up. Initialize starts the
 * tweens, then lets the number of portraits choose one set of images and switches on those it
 * fills; the images of the other sets are not touched.
 */
#include "story/villa/CharacterVillaManager.h"

#include "base/Log.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<CharacterVillaManager>("CharacterVillaManager");

}  // namespace

void CharacterVillaManager::Initialize(const std::vector<engine::ui::SpritePtr>& portraits, bool important) {
    // Runs before the count is checked, so a cluster with too many portraits still pops in, only
    // without faces.
    PopIn(important);
    GetTransform().SetLocalPosition({0, 0, 0});
    if (portraits.size() > static_cast<std::size_t>(MOST_PORTRAITS)) {
        base::Log::Warning("CHARACTER COUNT: {0} > 4", portraits.size());
        return;
    }
    const std::vector<engine::Ref<engine::ui::Image>> images = ImagesFor(portraits.size());
    // Both lengths bound the loop because the image lists come from bound fields: three portraits
    // with two images bound show the first two.
    for (std::size_t i = 0; i < images.size() && i < portraits.size(); ++i) {
        engine::ui::Image* image = images[i].Get();
        if (image == nullptr) {
            continue;
        }
        if (portraits[i]) {
            image->SetSprite(portraits[i]);
        }
        image->GetObject().SetActive(true);
    }
}

void CharacterVillaManager::PopIn(bool important) {
    engine::motion::Sequence pop = engine::motion::Sequence::Create();
    // The steps run one after another: with the default times the cluster grows from 0.1 to 0.35
    // seconds and the star from there to 0.6.
    pop.AppendInterval(animationDelay).Append(engine::motion::Tween::Scale(GetObject(), 1.0f, animationTime));
    if (important && star) {
        pop.Append(engine::motion::Tween::Scale(star, 1.0f, STAR_SECONDS));
    }
}

std::vector<engine::Ref<engine::ui::Image>> CharacterVillaManager::ImagesFor(std::size_t count) const {
    switch (count) {
        case 1: return {onePortrait};
        case 2: return twoPortraits;
        case 3: return threePortraits;
        case 4: return fourPortraits;
        default: return {};
    }
}

void CharacterVillaManager::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("animationTime", animationTime)
        .Add("animationDelay", animationDelay)
        .Add("star", star)
        .Add("onePortrait", onePortrait)
        .Add("twoPortraits", twoPortraits)
        .Add("threePortraits", threePortraits)
        .Add("fourPortraits", fourPortraits);
}

}  // namespace core
