/*
 * Keeps the pose of one skeleton on top of shared, read-only data and works out the bones' world
 * transforms from it. Resetting, restoring and blending change only local values, so UpdateWorld
 * must run after them before BoneWorld is read; the constructor is the one place that does both. A
 * slot stores its attachment by name, and the worn skins are searched at each request, so changing
 * skins changes the picture without touching the slots.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>
#include <numeric>

namespace engine::skeleton {

Affine LocalTransform(const BonePose& pose) {
    // The rightmost factor acts first: with scale 2, no rotation and position (10, 0), the point
    // (1, 0) becomes (2, 0) and then (12, 0).
    return Affine::Translation(pose.position) * Affine::Rotation(pose.rotation) * Affine::Scaling(pose.scale);
}

// The source must not be null. data is declared before the other members, so it is already set
// when they take their sizes from it.
Skeleton::Skeleton(std::shared_ptr<const SkeletonData> source)
    : data(std::move(source)),
      bones(data->bones.size()),
      slots(data->slots.size()),
      world(data->bones.size()),
      defaultSkin(data->FindSkin("default")) {
    SetToSetupPose();
    UpdateWorld();
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const BoneData& setup = data->bones[i];
        bones[i] = {setup.position, setup.rotation, setup.scale};
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i] = {data->slots[i].attachment, data->slots[i].color};
    }
    drawOrder.resize(slots.size());
    std::iota(drawOrder.begin(), drawOrder.end(), 0);
}

bool Skeleton::SetSkins(const std::vector<std::string>& names) {
    skins.clear();
    // Released only after skins is cleared, because skins may hold a raw pointer to it.
    assembled.reset();
    bool all = true;
    for (const std::string& name : names) {
        if (const Skin* skin = data->FindSkin(name)) {
            skins.push_back(skin);
        } else {
            all = false;
        }
    }
    return all;
}

void Skeleton::SetSkin(Skin combined) {
    // skins keeps only a raw pointer, so assembled must own the skin for as long as it is worn.
    assembled = std::make_shared<const Skin>(std::move(combined));
    skins.assign(1, assembled.get());
}

const Attachment* Skeleton::FindAttachment(int slot, std::string_view name) const {
    if (name.empty()) {
        return nullptr;
    }
    for (auto skin = skins.rbegin(); skin != skins.rend(); ++skin) {
        if (const Attachment* found = (*skin)->Find(slot, name)) {
            return found;
        }
    }
    return defaultSkin != nullptr ? defaultSkin->Find(slot, name) : nullptr;
}

const Attachment* Skeleton::AttachmentOf(int slot) const {
    return FindAttachment(slot, Slot(slot).attachment);
}

void Skeleton::SavePose(Pose& into) const {
    into.bones = bones;
    into.slots = slots;
    into.drawOrder = drawOrder;
}

void Skeleton::RestorePose(const Pose& from) {
    bones = from.bones;
    slots = from.slots;
    drawOrder = from.drawOrder;
}

void Skeleton::BlendPoses(const Pose& a, const Pose& b, float t) {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        // Both poses need at least as many bones and slots as this skeleton; the sizes are not
        // checked.
        const BonePose& from = a.bones[i];
        const BonePose& to = b.bones[i];
        // The remainder turns the short way round: from 350 to 10 the difference of -340 becomes
        // 20, so halfway is 360 rather than 180.
        bones[i] = {Lerp(from.position, to.position, t),
                    from.rotation + std::remainder(to.rotation - from.rotation, 360.0f) * t,
                    Lerp(from.scale, to.scale, t)};
    }
    const Pose& stepped = t >= 0.5f ? b : a;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        slots[i] = {stepped.slots[i].attachment, Lerp(a.slots[i].color, b.slots[i].color, t)};
    }
    drawOrder = stepped.drawOrder;
}

void Skeleton::UpdateWorld() {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        const int parent = data->bones[i].parent;
        const Affine local = LocalTransform(bones[i]);
        // Parents stand before their children in the data, so the parent's world transform is
        // already this pass's value.
        world[i] = parent < 0 ? local : world[static_cast<std::size_t>(parent)] * local;
    }
}

}  // namespace engine::skeleton
