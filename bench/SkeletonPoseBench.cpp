// The skeleton runtime's budget: posing three avatar-sized skeletons a frame (advance, mix two tracks, compose the
// bones), as a scene with three characters on screen does.
#include <benchmark/benchmark.h>

#include "base/Json.h"
#include "engine/skeleton/AnimationState.h"

namespace {

using engine::skeleton::AnimationState;
using engine::skeleton::Skeleton;
using engine::skeleton::SkeletonData;

constexpr int BONES = 60;
constexpr int CHARACTERS = 3;

// A chain-and-branch skeleton of BONES bones, one slot a bone, and two animations that key every bone.
std::shared_ptr<const SkeletonData> AvatarSizedSkeleton() {
    base::Json root = base::Json::Object();
    root["pages"].Push(base::Json::Object().Set("name", "page").Set("width", 1024).Set("height", 1024));
    base::Json skin = base::Json::Object().Set("name", "default");
    base::Json animations = base::Json::Object();
    for (int i = 0; i < BONES; ++i) {
        const std::string name = fmt::format("b{}", i);
        base::Json bone = base::Json::Object().Set("name", name).Set("x", 4).Set("rotation", i % 7);
        if (i > 0) {
            bone.Set("parent", fmt::format("b{}", (i - 1) / 2));
        }
        root["bones"].Push(std::move(bone));
        root["slots"].Push(base::Json::Object().Set("name", name).Set("bone", name).Set("attachment", "pic"));
        base::Json region = base::Json::Array().Push(i * 16 % 1024).Push(0).Push(16).Push(16);
        skin["attachments"][name].Set("pic", base::Json::Object().Set("page", "page").Set("region", std::move(region)));
        for (const char* animation : {"idle", "talk"}) {
            base::Json& timelines = animations[animation]["bones"][name];
            for (int key = 0; key <= 8; ++key) {
                timelines["rotate"].Push(base::Json::Object().Set("time", key * 0.25).Set("value", (key % 3) * 5.0));
                timelines["translate"].Push(base::Json::Object().Set("time", key * 0.25).Set("x", key % 2).Set("y", 0));
            }
        }
    }
    root["skins"].Push(std::move(skin));
    root.Set("animations", std::move(animations));
    std::string error;
    return SkeletonData::Parse(root.Dump(), error);
}

void PoseThreeSkeletons(benchmark::State& state) {
    const auto data = AvatarSizedSkeleton();
    std::vector<Skeleton> skeletons(CHARACTERS, Skeleton(data));
    std::vector<AnimationState> states;
    for (int i = 0; i < CHARACTERS; ++i) {
        AnimationState& animations = states.emplace_back(data);
        animations.SetDefaultMix(0.3f);
        animations.SetAnimation(0, "idle", true);
        animations.SetAnimation(1, "talk", true);
    }
    int frame = 0;
    for ([[maybe_unused]] auto _ : state) {
        for (int i = 0; i < CHARACTERS; ++i) {
            // Every second, a character changes what it does, so that a mix is nearly always under way.
            if (++frame % 60 == 0) {
                states[i].SetAnimation(0, frame % 120 == 0 ? "idle" : "talk", true);
            }
            states[i].Update(1.0f / 60);
            skeletons[i].SetToSetupPose();
            states[i].Apply(skeletons[i]);
            skeletons[i].UpdateWorld();
        }
        benchmark::DoNotOptimize(skeletons[0].BoneWorld(BONES - 1));
    }
}
BENCHMARK(PoseThreeSkeletons)->Unit(benchmark::kMicrosecond);

}  // namespace
