// How one animation poses a skeleton at a time: keys interpolate linearly, attachments and draw orders step.
#include <numeric>

#include "engine/skeleton/AnimationState.h"

namespace engine::skeleton {

namespace {

float Mix(float a, float b, float t) {
    return Lerp(a, b, t);
}
Vec2 Mix(Vec2 a, Vec2 b, float t) {
    return Lerp(a, b, t);
}
Color Mix(Color a, Color b, float t) {
    return Lerp(a, b, t);
}

// The value of linear keys at time; the first before it starts and the last after it ends.
template <class T>
T Sample(const std::vector<Key<T>>& keys, float time) {
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key<T>::time);
    if (next == keys.begin()) {
        return keys.front().value;
    }
    if (next == keys.end()) {
        return keys.back().value;
    }
    const Key<T>& before = *(next - 1);
    const float span = next->time - before.time;
    return Mix(before.value, next->value, span > 0 ? (time - before.time) / span : 1);
}

// The stepped key in force at time, or null before the first.
template <class T>
const T* Step(const std::vector<Key<T>>& keys, float time) {
    const auto next = std::ranges::upper_bound(keys, time, {}, &Key<T>::time);
    return next == keys.begin() ? nullptr : &(next - 1)->value;
}

// Turns from one angle towards another the short way round.
float MixAngle(float from, float to, float alpha) {
    const float difference = std::remainder(to - from, 360.0f);
    return from + difference * alpha;
}

void ApplyBone(const BoneTimeline& timeline, Skeleton& skeleton, float time, float alpha) {
    const BoneData& setup = skeleton.Data().bones[static_cast<std::size_t>(timeline.bone)];
    BonePose& pose = skeleton.Bone(timeline.bone);
    if (!timeline.rotate.empty()) {
        pose.rotation = MixAngle(pose.rotation, setup.rotation + Sample(timeline.rotate, time), alpha);
    }
    if (!timeline.translate.empty()) {
        pose.position = Lerp(pose.position, setup.position + Sample(timeline.translate, time), alpha);
    }
    if (!timeline.scale.empty()) {
        pose.scale = Lerp(pose.scale, setup.scale * Sample(timeline.scale, time), alpha);
    }
}

void ApplySlot(const SlotTimeline& timeline, Skeleton& skeleton, float time, float alpha) {
    SlotPose& pose = skeleton.Slot(timeline.slot);
    if (!timeline.color.empty()) {
        pose.color = Lerp(pose.color, Sample(timeline.color, time), alpha);
    }
    if (const std::string* name = Step(timeline.attachment, time); name != nullptr && alpha >= 0.5f) {
        pose.attachment = *name;
    }
}

}  // namespace

void ApplyAnimation(const Animation& animation, Skeleton& skeleton, float time, float alpha) {
    if (alpha <= 0) {
        return;
    }
    for (const BoneTimeline& timeline : animation.bones) {
        ApplyBone(timeline, skeleton, time, alpha);
    }
    for (const SlotTimeline& timeline : animation.slots) {
        ApplySlot(timeline, skeleton, time, alpha);
    }
    if (const std::vector<int>* order = Step(animation.drawOrder, time); order != nullptr && alpha >= 0.5f) {
        if (order->empty()) {
            std::iota(skeleton.DrawOrder().begin(), skeleton.DrawOrder().end(), 0);
        } else {
            skeleton.DrawOrder() = *order;
        }
    }
}

}  // namespace engine::skeleton
