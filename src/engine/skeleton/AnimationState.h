// Plays a skeleton's animations on numbered tracks. Each track shows one entry at a time and mixes from the entry
// it replaced over a mix duration; entries can be queued to follow, loop, run at their own time scale, or be
// empty, which fades the track out. Tracks apply in order, so a higher track poses over the ones below.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/skeleton/Skeleton.h"

namespace engine::skeleton {

// What a track mixes in from: the pose the tracks below it made, or, for what its animations key, the setup pose,
// so that the track's own change reads the same whatever plays underneath.
enum class MixBlend { Replace, First };

struct TrackEntry {
    const Animation* animation = nullptr;  // null for an empty entry
    bool loop = false;
    float timeScale = 1;
    float time = 0;  // seconds since it started, on its own clock
    float mixDuration = 0;
    MixBlend mixBlend = MixBlend::Replace;
    float mixTime = 0;
    // For a queued entry: how long after the previous entry started this one starts; zero or less counts from
    // the end of the previous one's (current) cycle.
    float delay = 0;

    bool Empty() const { return animation == nullptr; }
    std::string_view Name() const;
    // The time within the animation: wrapped when looping, held at the end when not.
    float AnimationTime() const;
    // How far the mix in has come, from 0 to 1.
    float MixAlpha() const;

private:
    friend class AnimationState;
    std::unique_ptr<TrackEntry> from;
    float startAt = -1;  // on the previous entry's clock, once the entry is next in line
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);

    // The mix used between two animations when no pair is set; and per pair, by name.
    void SetDefaultMix(float seconds) { defaultMix = seconds; }
    void SetMix(std::string_view from, std::string_view to, float seconds);
    float MixBetween(const Animation* from, const Animation* to) const;

    // Shows the animation now on the track, mixing from what was there; forgets what was queued. Null, changing
    // nothing, when the skeleton has no animation of that name.
    TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
    // Queues it after the track's last entry (see TrackEntry::delay); it starts at once on an idle track.
    TrackEntry* AddAnimation(int track, std::string_view name, bool loop, float delay = 0);
    // Fades the track out over mixSeconds; queued, it fades out after the entries before it.
    TrackEntry* SetEmptyAnimation(int track, float mixSeconds);
    TrackEntry* AddEmptyAnimation(int track, float mixSeconds, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();

    // The entry the track shows, or null when it is idle.
    TrackEntry* Current(int track);
    const TrackEntry* Current(int track) const;
    std::size_t Queued(int track) const;

    // Called when an entry plays to its end, once per loop for a looping one.
    std::function<void(int track, const Animation& animation)> onComplete;
    float timeScale = 1;

    void Update(float seconds);
    // Poses the skeleton over what it holds (usually the setup pose), track after track. Bone world transforms
    // are left to the caller.
    void Apply(Skeleton& skeleton) const;

private:
    struct Track {
        std::unique_ptr<TrackEntry> current;
        std::deque<std::unique_ptr<TrackEntry>> queue;
    };

    Track& TrackAt(int track);
    TrackEntry* Start(int track, std::unique_ptr<TrackEntry> entry);
    TrackEntry* Queue(int track, std::unique_ptr<TrackEntry> entry);
    void Schedule(Track& track) const;
    void Advance(int index, Track& track, float seconds, std::vector<std::pair<int, const Animation*>>& completed);
    std::unique_ptr<TrackEntry> Entry(const Animation* animation, bool loop) const;

    std::shared_ptr<const SkeletonData> data;
    std::vector<Track> tracks;
    std::map<std::pair<std::string, std::string>, float, std::less<>> mixes;
    float defaultMix = 0;
    // Scratch for mixing, kept to spare an allocation a frame.
    mutable Pose below;
    mutable Pose leaving;
    mutable Pose coming;
};

// Poses the skeleton from the animation at time, blended over its current pose by alpha (0 keeps it, 1 replaces
// it). Attachments and the draw order are not blended: they change when alpha reaches a half.
void ApplyAnimation(const Animation& animation, Skeleton& skeleton, float time, float alpha);

}  // namespace engine::skeleton
