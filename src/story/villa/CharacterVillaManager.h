// The faces of the characters met at one villa-map pin: one to four round portraits in a cluster that pops in
// after a short pause, with a star behind it when the choice matters.
//
//     cluster.Initialize({dario, ines}, true);   // two faces, then the star
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Image;
}

namespace core {

class CharacterVillaManager : public engine::Component {
public:
    static constexpr int MOST_PORTRAITS = 4;
    static constexpr float STAR_SECONDS = 0.25f;

    // Shows the portraits (a null one leaves its image as the template drew it) and, for an important option, the
    // star; more than four show none.
    void Initialize(const std::vector<engine::ui::SpritePtr>& portraits, bool important);

    void Bind(engine::Fields& fields) override;

    float animationTime = 0.25f;
    float animationDelay = 0.1f;
    engine::Ref<engine::Object> star;
    engine::Ref<engine::ui::Image> onePortrait;
    std::vector<engine::Ref<engine::ui::Image>> twoPortraits;
    std::vector<engine::Ref<engine::ui::Image>> threePortraits;
    std::vector<engine::Ref<engine::ui::Image>> fourPortraits;

private:
    void PopIn(bool important);
    // The images that show that many portraits, in order; none for a count the cluster has no images for.
    std::vector<engine::Ref<engine::ui::Image>> ImagesFor(std::size_t count) const;
};

}  // namespace core
