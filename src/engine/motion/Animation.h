// The clip player: a component that plays named keyframe clips on its object and the objects below it, one at a
// time. Clips come from the `clips` field (logical paths of ".clip.xml" assets, each named by its file's `name`
// or else the last part of its path) or from AddClip. Each clip has a state with its own time and speed; a negative
// speed plays it backwards, so a popup hides by playing its showing clip from its end:
//
//     AnimationState& state = *animation.GetState("PopupShow");
//     state.speed = -1;
//     if (!animation.IsPlaying()) state.time = state.Length() + delay;
//     animation.Play("PopupShow");
//     animation.Sample();
//
// Play keeps the time the state has; a clip that plays once stops at its end (or, backwards, at its start) and
// rewinds to 0. Fields: clips, clip (the one Play() and playAutomatically start), playAutomatically, realTime
// (follow real time, whatever the time scale).
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/motion/AnimationClip.h"
#include "engine/scene/Component.h"

namespace engine::motion {

struct AnimationState : ClipPlayhead {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    bool playing = false;

    float Length() const { return clip ? clip->length : 0; }
    float FrameRate() const { return clip ? clip->frameRate : 0; }
    // The time in lengths of the clip: 1 at the end of a first loop.
    double NormalizedTime() const { return Length() > 0 ? time / Length() : 0; }
    void SetNormalizedTime(double value) { time = value * Length(); }
};

class Animation : public Component {
public:
    void AddClip(std::string name, std::shared_ptr<const AnimationClip> clip);
    // The state of a clip by name; null for none.
    AnimationState* GetState(std::string_view name);
    std::vector<AnimationState*> States();

    // Plays the clip named (Play(): the default one), stopping the others; false when there is no such clip.
    bool Play();
    bool Play(std::string_view name);
    // Plays the clip once nothing plays any more (at once when nothing does), from its start.
    bool PlayQueued(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Stops every clip, or one, and rewinds it.
    void Stop();
    void Stop(std::string_view name);
    // Applies the playing clips as they are at their current time, at once.
    void Sample();

    bool playAutomatically = true;
    bool realTime = false;

    void Bind(Fields& fields) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void LoadClips();
    void Rewind(AnimationState& state);

    std::vector<std::string> clips;
    std::string clip;
    std::vector<std::string> loaded;  // the clip paths already loaded
    std::vector<std::unique_ptr<AnimationState>> states;
    std::deque<std::string> queued;
};

}  // namespace engine::motion
