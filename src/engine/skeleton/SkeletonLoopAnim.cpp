/*
 * Starts a looping animation on a chosen track and remembers its name, so that asking for it again
 * does not restart it. Both enabling and starting forget that name and play the template's
 * animation if playOnStart is set.
 */
#include "engine/skeleton/SkeletonLoopAnim.h"

#include "base/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"

namespace engine::skeleton {

namespace {
const bool registered = RegisterComponent<SkeletonLoopAnim>("SkeletonLoopAnim");
}  // namespace

SkeletonGraphic* SkeletonLoopAnim::Graphic() {
    // Looked up on first use and kept; a reference set by the template is left alone.
    if (skeletonMultiObject.IsNull()) {
        skeletonMultiObject = GetObject().GetComponent<SkeletonGraphic>();
    }
    SkeletonGraphic* graphic = skeletonMultiObject.Get();
    return graphic != nullptr && graphic->EnsureLoaded() ? graphic : nullptr;
}

bool SkeletonLoopAnim::PlayAnim(std::string_view name) {
    SkeletonGraphic* graphic = Graphic();
    if (graphic == nullptr || name == playingNow) {
        return false;
    }
    // A name the skeleton lacks is only reported: the caller asked for nothing it could act on.
    if (graphic->GetSkeleton().Data().FindAnimation(name) == nullptr) {
        base::Log::Warning("!Not found animation " + std::string(name));
        return true;
    }
    TrackEntry* entry = graphic->State().SetAnimation(loopTrack, name, true);
    if (entry == nullptr) {
        playingNow.clear();
        return true;
    }
    // The speed is set on this track entry only, so other tracks keep theirs. The name is recorded
    // only once the track has accepted the animation.
    entry->timeScale = timeScale;
    playingNow = std::string(name);
    graphic->Pose();
    return true;
}

void SkeletonLoopAnim::Restart() {
    // Without this, PlayAnim would refuse the animation as already playing.
    playingNow.clear();
    if (playOnStart) {
        PlayAnim(loopAnimation);
    }
}

void SkeletonLoopAnim::OnEnable() {
    Restart();
}

void SkeletonLoopAnim::Start() {
    Restart();
}

void SkeletonLoopAnim::Bind(Fields& fields) {
    fields.Add("loopTrack", loopTrack)
        .Add("timeScale", timeScale)
        .Add("LoopAnimation", loopAnimation)
        .Add("playOnStart", playOnStart)
        .Add("skeletonMultiObject", skeletonMultiObject)
        .Method("PlayAnim", [this](std::string_view name) { PlayAnim(name); });
}

}  // namespace engine::skeleton
