// Draws a posed skeleton on the interface: the skeleton's origin sits at the object's pivot, one skeleton unit to
// one canvas unit through the object's transform. It plays its animations every frame, mirrors on request, and
// holds the atlas pages its current pictures use, and no others, from the shared page cache. Slots draw in
// the skeleton's draw order; the skeleton as a whole draws in its object's place among its siblings.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/ui/Graphic.h"

namespace engine::skeleton {

class SkeletonGraphic : public ui::Graphic {
public:
    // Reads the skeleton at a logical path (a ".json" file, its pages beside it) and poses it with the skins and
    // the animation set in the fields. False, showing nothing, when it cannot be read.
    bool Load(std::string_view logical);
    // Shows an already-read skeleton, whose pages lie in the folder given.
    void SetData(std::shared_ptr<const SkeletonData> data, std::string pageFolder);

    bool Loaded() const { return skeleton.has_value(); }
    // Reads the skeleton its template names if that has not happened yet, for a neighbour that starts first.
    bool EnsureLoaded();
    Skeleton& GetSkeleton() { return *skeleton; }
    AnimationState& State() { return *state; }

    // Plays the animation on the first track, looping as the "loop" field says, mixed from what played or cut
    // straight to it. Null when the skeleton has no such animation.
    TrackEntry* Play(std::string_view name, bool mix = true);

    // The skins worn, combined in order (see Skeleton::SetSkins).
    bool SetSkins(const std::vector<std::string>& names);
    void SetMirrored(bool value);
    bool Mirrored() const { return mirrored; }

    // Lets the game draw an attachment from another texture than its page; given the page's texture, it answers
    // the one to use.
    std::function<std::shared_ptr<render::Texture>(const Attachment&, std::shared_ptr<render::Texture>)> chooseTexture;

    // Poses the skeleton from its animations, as it stands now.
    void Pose();
    void Fill(render::DrawList& list, ui::DrawContext& context) override;
    // The pages held since the last draw.
    std::size_t HeldPages() const { return pages.size(); }

    void Bind(Fields& fields) override;

protected:
    void Start() override;
    void Update() override;

private:
    std::shared_ptr<render::Texture> Page(const std::string& name, ui::DrawContext& context,
                                          std::map<std::string, std::shared_ptr<render::Texture>>& used);

    std::string path;
    std::string skins;  // names separated by commas, as templates write them
    std::string animation;
    bool loop = true;
    float timeScale = 1;
    bool mirrored = false;

    std::string pageFolder;
    std::optional<Skeleton> skeleton;
    std::optional<AnimationState> state;
    std::map<std::string, std::shared_ptr<render::Texture>> pages;
};

}  // namespace engine::skeleton
