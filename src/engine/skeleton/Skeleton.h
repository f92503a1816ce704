// One posed skeleton: the bones' current local transforms and world transforms, each slot's attachment and
// colour, the draw order and the skins it wears. Animations write the pose; the renderer reads it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine::skeleton {

struct BonePose {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
};

struct SlotPose {
    std::string attachment;  // empty for none
    Color color = WHITE;
};

// Everything an animation writes, kept aside to blend two animations' poses.
struct Pose {
    std::vector<BonePose> bones;
    std::vector<SlotPose> slots;
    std::vector<int> drawOrder;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& Data() const { return *data; }
    const std::shared_ptr<const SkeletonData>& SharedData() const { return data; }

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();  // attachments, colours and the draw order

    // The skins worn, combined: a later one's attachment for a slot and name wins over an earlier one's, and a
    // skin named "default" answers last for what none of them has. Names match as FindSkin does; false, wearing
    // the skins that were found, when one is missing.
    bool SetSkins(const std::vector<std::string>& names);
    // Wears one skin assembled at run time (see Skin::AddSkin) in place of the skins worn so far; "default" still
    // answers last.
    void SetSkin(Skin combined);
    const std::vector<const Skin*>& Skins() const { return skins; }
    // The picture the slot shows now, or null.
    const Attachment* AttachmentOf(int slot) const;
    const Attachment* FindAttachment(int slot, std::string_view name) const;

    BonePose& Bone(int index) { return bones[static_cast<std::size_t>(index)]; }
    const BonePose& Bone(int index) const { return bones[static_cast<std::size_t>(index)]; }
    SlotPose& Slot(int index) { return slots[static_cast<std::size_t>(index)]; }
    const SlotPose& Slot(int index) const { return slots[static_cast<std::size_t>(index)]; }
    // Slot indices back to front.
    std::vector<int>& DrawOrder() { return drawOrder; }
    const std::vector<int>& DrawOrder() const { return drawOrder; }

    void SavePose(Pose& into) const;
    void RestorePose(const Pose& from);
    // Sets the pose between a and b: t of the way for transforms and colours, b's attachments and draw order from
    // a half on.
    void BlendPoses(const Pose& a, const Pose& b, float t);

    // Composes every bone's local transform with its parent's, from the root, in skeleton space.
    void UpdateWorld();
    const Affine& BoneWorld(int index) const { return world[static_cast<std::size_t>(index)]; }

private:
    std::shared_ptr<const SkeletonData> data;
    std::vector<BonePose> bones;
    std::vector<SlotPose> slots;
    std::vector<int> drawOrder;
    std::vector<Affine> world;
    std::vector<const Skin*> skins;
    std::shared_ptr<const Skin> assembled;  // the run-time skin worn, when one is
    const Skin* defaultSkin = nullptr;
};

// A bone's local transform: translate, then rotate, then scale.
Affine LocalTransform(const BonePose& pose);

}  // namespace engine::skeleton
