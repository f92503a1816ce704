/*
 * Runs the tracks of a skeleton's animation state and turns them into a pose. The set and add
 * calls build entries and either start them or queue them. Update then moves the clocks and starts
 * queued entries when their time comes, and Apply reads the result without changing any entry. A
 * replaced entry is owned by its successor until the mix ends, and a queued one gets its start
 * time only once it is next in line, since that time is counted on the clock of the entry before
 * it.
 */
#include "engine/skeleton/AnimationState.h"

#include <numeric>

#include "base/Log.h"

namespace engine::skeleton {

std::string_view TrackEntry::Name() const {
    return animation != nullptr ? std::string_view(animation->name) : std::string_view();
}

float TrackEntry::AnimationTime() const {
    if (animation == nullptr) {
        return 0;
    }
    const float duration = animation->duration;
    // The check on duration keeps fmod from dividing by zero. With a duration of 2 and a time of
    // 4.5, a looping entry gives 0.5 and any other gives 2.
    if (loop && duration > 0) {
        return std::fmod(time, duration);
    }
    return std::min(time, duration);
}

float TrackEntry::MixAlpha() const {
    // With no mix duration the entry counts as fully in, even while it still holds the entry it
    // replaced, which is let go at the next update.
    if (from == nullptr || mixDuration <= 0) {
        return 1;
    }
    return std::clamp(mixTime / mixDuration, 0.0f, 1.0f);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> source) : data(std::move(source)) {}

// The pair has a direction: a mix set from one animation to another is not used on the way back.
// Setting the same pair again overwrites it.
void AnimationState::SetMix(std::string_view from, std::string_view to, float seconds) {
    mixes[{std::string(from), std::string(to)}] = seconds;
}

// An empty entry has no name to look up, so a null on either side gets the default mix.
float AnimationState::MixBetween(const Animation* from, const Animation* to) const {
    if (from != nullptr && to != nullptr) {
        const auto found = mixes.find(std::pair{from->name, to->name});
        if (found != mixes.end()) {
            return found->second;
        }
    }
    return defaultMix;
}

// Growing the list can move the tracks, so a Track reference must not be held across a call with a
// higher index. Pointers to entries survive, as each entry has its own allocation. The index must
// not be negative; callers check that first.
AnimationState::Track& AnimationState::TrackAt(int track) {
    const auto index = static_cast<std::size_t>(track);
    if (index >= tracks.size()) {
        tracks.resize(index + 1);
    }
    return tracks[index];
}

std::unique_ptr<TrackEntry> AnimationState::Entry(const Animation* animation, bool loop) const {
    auto entry = std::make_unique<TrackEntry>();
    entry->animation = animation;
    entry->loop = loop;
    return entry;
}

// Puts the entry on show and hands it the one it replaces, which keeps playing as the source of
// the mix. A pointer given out earlier for the replaced entry therefore stays valid until that mix
// ends or another entry starts on the track.
TrackEntry* AnimationState::Start(int index, std::unique_ptr<TrackEntry> entry) {
    Track& track = TrackAt(index);
    if (track.current != nullptr) {
        // Only the entry being left is mixed from; one it was itself still mixing from is dropped.
        track.current->from.reset();
        entry->from = std::move(track.current);
    }
    track.current = std::move(entry);
    // The next entry in the queue now follows a different entry, so its start can be fixed only
    // after the new one is in place.
    Schedule(track);
    return track.current.get();
}

TrackEntry* AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
    const Animation* animation = data->FindAnimation(name);
    if (animation == nullptr || track < 0) {
        base::Log::Warning(animation == nullptr ? fmt::format("The skeleton has no animation \"{}\" to play", name)
                                                : fmt::format("No track {} to play \"{}\" on", track, name));
        return nullptr;
    }
    Track& slot = TrackAt(track);
    slot.queue.clear();
    auto entry = Entry(animation, loop);
    // Read before Start, which moves the current entry away. On an idle track there is nothing to
    // mix from, so the animation shows in full at once.
    entry->mixDuration = slot.current != nullptr ? MixBetween(slot.current->animation, animation) : 0;
    return Start(track, std::move(entry));
}

TrackEntry* AnimationState::SetEmptyAnimation(int track, float mixSeconds) {
    // An idle track has nothing to fade, so it is left alone and the caller gets null.
    if (track < 0 || static_cast<std::size_t>(track) >= tracks.size() ||
        tracks[static_cast<std::size_t>(track)].current == nullptr) {
        return nullptr;
    }
    tracks[static_cast<std::size_t>(track)].queue.clear();
    auto entry = Entry(nullptr, false);
    entry->mixDuration = mixSeconds;
    return Start(track, std::move(entry));
}

TrackEntry* AnimationState::Queue(int index, std::unique_ptr<TrackEntry> entry) {
    Track& track = TrackAt(index);
    if (track.current == nullptr) {
        // Fading out an idle track would change nothing, so the entry is dropped. An animation
        // starts right away here, whatever its delay.
        if (entry->Empty()) {
            return nullptr;
        }
        entry->mixDuration = 0;
        return Start(index, std::move(entry));
    }
    // The mix depends on the entry this one will follow, which is the last in the queue and not
    // the one on show when others are waiting.
    const TrackEntry& previous = track.queue.empty() ? *track.current : *track.queue.back();
    // An empty entry keeps the fade time its caller gave it.
    if (!entry->Empty()) {
        entry->mixDuration = MixBetween(previous.animation, entry->animation);
    }
    track.queue.push_back(std::move(entry));
    Schedule(track);
    return track.queue.back().get();
}

TrackEntry* AnimationState::AddAnimation(int track, std::string_view name, bool loop, float delay) {
    const Animation* animation = data->FindAnimation(name);
    if (animation == nullptr || track < 0) {
        base::Log::Warning(animation == nullptr ? fmt::format("The skeleton has no animation \"{}\" to queue", name)
                                                : fmt::format("No track {} to queue \"{}\" on", track, name));
        return nullptr;
    }
    auto entry = Entry(animation, loop);
    entry->delay = delay;
    return Queue(track, std::move(entry));
}

TrackEntry* AnimationState::AddEmptyAnimation(int track, float mixSeconds, float delay) {
    if (track < 0) {
        return nullptr;
    }
    auto entry = Entry(nullptr, false);
    entry->mixDuration = mixSeconds;
    entry->delay = delay;
    return Queue(track, std::move(entry));
}

void AnimationState::ClearTrack(int track) {
    if (track >= 0 && static_cast<std::size_t>(track) < tracks.size()) {
        // Drops the entry on show and the queue at once, without a mix. The slot itself stays, so
        // the other tracks keep their numbers.
        tracks[static_cast<std::size_t>(track)] = {};
    }
}

void AnimationState::ClearTracks() {
    tracks.clear();
}

TrackEntry* AnimationState::Current(int track) {
    return track >= 0 && static_cast<std::size_t>(track) < tracks.size()
               ? tracks[static_cast<std::size_t>(track)].current.get()
               : nullptr;
}

const TrackEntry* AnimationState::Current(int track) const {
    return track >= 0 && static_cast<std::size_t>(track) < tracks.size()
               ? tracks[static_cast<std::size_t>(track)].current.get()
               : nullptr;
}

std::size_t AnimationState::Queued(int track) const {
    return track >= 0 && static_cast<std::size_t>(track) < tracks.size()
               ? tracks[static_cast<std::size_t>(track)].queue.size()
               : 0;
}

// Fixes when the next queued entry starts, on the clock of the entry it follows. Counted from the end, a looping
// entry ends with the cycle it is in when the next one comes up.
void AnimationState::Schedule(Track& track) const {
    // A negative start time means not yet fixed. Once fixed it is not worked out again, so
    // changing the delay of an entry that is already next in line has no effect.
    if (track.queue.empty() || track.queue.front()->startAt >= 0 || track.current == nullptr) {
        return;
    }
    TrackEntry& next = *track.queue.front();
    const TrackEntry& current = *track.current;
    if (next.delay > 0) {
        next.startAt = next.delay;
        return;
    }
    // An empty entry has no length of its own, so it ends when its fade does.
    float end = current.mixDuration;
    if (!current.Empty()) {
        const float duration = current.animation->duration;
        // A looping entry of duration 2 at time 4.5 is in its third cycle, so it ends at 6, and a
        // delay of -0.5 starts the next one at 5.5. At time 0 the ceiling is 0, and the lower
        // bound of 1 still lets one full cycle play.
        end = current.loop && duration > 0 ? std::max(1.0f, std::ceil(current.time / duration)) * duration : duration;
    }
    next.startAt = std::max(0.0f, end + next.delay);
}

void AnimationState::Advance(int index, Track& track, float seconds,
                             std::vector<std::pair<int, const Animation*>>& completed) {
    TrackEntry* current = track.current.get();
    const float before = current->time;
    current->time += seconds * current->timeScale;
    // The mix runs on the state's clock and not the entry's own, so a slowed or stopped entry
    // still fades in on time.
    current->mixTime += seconds;
    if (current->from != nullptr) {
        current->from->time += seconds * current->from->timeScale;
        if (current->mixTime >= current->mixDuration) {
            current->from.reset();
        }
    }
    if (const Animation* animation = current->animation; animation != nullptr && animation->duration > 0) {
        const float duration = animation->duration;
        // A looping entry ends a cycle when the whole number of durations passed goes up: with a
        // duration of 2, a step from 1.9 to 2.1 goes from 0 to 1. Any other entry reports only in
        // the step that crosses its end, not while it is held there.
        const bool ended = current->loop ? std::floor(current->time / duration) > std::floor(before / duration)
                                         : before < duration && current->time >= duration;
        if (ended) {
            completed.emplace_back(index, animation);
        }
    }
    // Start schedules the following entry, so one long step can run through several short entries.
    // Each pass takes one off the queue, so the loop ends.
    while (!track.queue.empty() && track.queue.front()->startAt >= 0 &&
           track.current->time >= track.queue.front()->startAt) {
        std::unique_ptr<TrackEntry> next = std::move(track.queue.front());
        track.queue.pop_front();
        // The time past the start carries over, so that a chain keeps its rhythm whatever the frame rate.
        const float scale = track.current->timeScale > 0 ? track.current->timeScale : 1;
        // Dividing by the time scale turns the overshoot back into the state's seconds. An entry
        // at scale 2 that reaches 2.3 with the next due at 2 is 0.15 seconds over, and the next
        // entry begins that far in.
        const float over = (track.current->time - next->startAt) / scale;
        next->time = over * next->timeScale;
        next->mixTime = over;
        Start(index, std::move(next));
    }
    // The loop may have replaced the entry, so the earlier pointer cannot be used here.
    current = track.current.get();
    // A finished fade with nothing queued leaves the track idle, and Apply then skips it.
    if (current->Empty() && current->from == nullptr && track.queue.empty()) {
        track.current.reset();
    }
}

void AnimationState::Update(float seconds) {
    // Holds animations and not entries, because an entry may be gone by the time its end is told.
    std::vector<std::pair<int, const Animation*>> completed;
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        if (tracks[i].current != nullptr) {
            Advance(static_cast<int>(i), tracks[i], seconds * timeScale, completed);
        }
    }
    // Told after every track has moved, so that a listener may set animations without pulling entries away
    // from under the update.
    if (onComplete) {
        for (const auto& [track, animation] : completed) {
            onComplete(track, *animation);
        }
    }
}

// A track mixing from one entry to another poses the skeleton twice over what lies below, once for each, and
// blends the two: what only the old entry moved returns to the pose below as the new one comes in.
namespace {

// Returns what the animation keys to the setup pose, leaving the rest as the tracks below posed it.
void ResetKeyedToSetup(const Animation* animation, Skeleton& skeleton) {
    if (animation == nullptr) {
        return;
    }
    const SkeletonData& data = skeleton.Data();
    for (const BoneTimeline& timeline : animation->bones) {
        const BoneData& setup = data.bones[static_cast<std::size_t>(timeline.bone)];
        // The whole bone goes back to setup, even when the timeline keys only its rotation.
        skeleton.Bone(timeline.bone) = {setup.position, setup.rotation, setup.scale};
    }
    for (const SlotTimeline& timeline : animation->slots) {
        const SlotData& setup = data.slots[static_cast<std::size_t>(timeline.slot)];
        skeleton.Slot(timeline.slot) = {setup.attachment, setup.color};
    }
    if (!animation->drawOrder.empty()) {
        std::vector<int>& order = skeleton.DrawOrder();
        // The setup draw order is the slots in their own order: 0, 1, 2 and so on.
        std::iota(order.begin(), order.end(), 0);
    }
}

}  // namespace

void AnimationState::Apply(Skeleton& skeleton) const {
    for (const Track& track : tracks) {
        const TrackEntry* current = track.current.get();
        if (current == nullptr) {
            continue;
        }
        const TrackEntry* from = current->from.get();
        if (from == nullptr) {
            if (!current->Empty()) {
                ApplyAnimation(*current->animation, skeleton, current->AnimationTime(), 1);
            }
            continue;
        }
        // Must come before the pose below is saved, so that both entries are posed over the same
        // setup values.
        if (current->mixBlend == MixBlend::First) {
            ResetKeyedToSetup(from->animation, skeleton);
            ResetKeyedToSetup(current->animation, skeleton);
        }
        skeleton.SavePose(below);
        if (!from->Empty()) {
            ApplyAnimation(*from->animation, skeleton, from->AnimationTime(), 1);
        }
        skeleton.SavePose(leaving);
        // Without this the new entry would be posed on top of the old one, and what only the old
        // one moved would never return to the pose below. An empty entry adds nothing here, so the
        // blend fades to that pose.
        skeleton.RestorePose(below);
        if (!current->Empty()) {
            ApplyAnimation(*current->animation, skeleton, current->AnimationTime(), 1);
        }
        skeleton.SavePose(coming);
        skeleton.BlendPoses(leaving, coming, current->MixAlpha());
    }
}

}  // namespace engine::skeleton
