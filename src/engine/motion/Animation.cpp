/*
 * Plays named clips on a scene object, with one state per clip name. Clips load lazily: the
 * methods that look up or start a state first go through LoadClips, which picks up paths not yet
 * tried. Update advances what is playing, rewinds a state when it ends and then starts the next
 * queued name; Sample applies the current time to the object without advancing it. Play rewinds
 * the other states, so a state started through it plays alone.
 */
#include "engine/motion/Animation.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace engine::motion {

namespace {

// The variable exists for its initialiser, which registers the component type during static
// initialisation.
const bool registered = RegisterComponent<Animation>("Animation");

std::string NameOfPath(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

void Animation::LoadClips() {
    std::vector<std::string> wanted = clips;
    // clip counts as a path only when it holds a slash; otherwise it is just a name for Play to
    // look up.
    if (!clip.empty() && std::ranges::find(wanted, clip) == wanted.end() && clip.find('/') != std::string::npos) {
        wanted.push_back(clip);
    }
    for (const std::string& path : wanted) {
        if (std::ranges::find(loaded, path) != loaded.end()) {
            continue;
        }
        // Noted before loading, so a path that fails is not tried again on each call.
        loaded.push_back(path);
        if (auto found = AnimationClip::Load(path)) {
            std::string name = found->name.empty() ? NameOfPath(path) : found->name;
            AddClip(std::move(name), std::move(found));
        }
    }
}

void Animation::AddClip(std::string name, std::shared_ptr<const AnimationClip> added) {
    if (!added) {
        return;
    }
    for (auto& state : states) {
        if (state->name == name) {
            // A state that already has this name takes the new clip but keeps its time and whether
            // it plays.
            state->clip = std::move(added);
            state->wrap = state->clip->wrap;
            return;
        }
    }
    auto state = std::make_unique<AnimationState>();
    state->name = std::move(name);
    state->wrap = added->wrap;
    state->clip = std::move(added);
    states.push_back(std::move(state));
}

AnimationState* Animation::GetState(std::string_view name) {
    LoadClips();
    for (auto& state : states) {
        if (state->name == name) {
            return state.get();
        }
    }
    return nullptr;
}

std::vector<AnimationState*> Animation::States() {
    LoadClips();
    std::vector<AnimationState*> all;
    for (auto& state : states) {
        all.push_back(state.get());
    }
    return all;
}

bool Animation::Play() {
    LoadClips();
    if (!clip.empty()) {
        return Play(NameOfPath(clip));
    }
    return !states.empty() && Play(states.front()->name);
}

bool Animation::Play(std::string_view name) {
    AnimationState* chosen = GetState(name);
    if (chosen == nullptr) {
        base::Log::Warning("The animation on " + GetObject().Name() + " has no clip " + std::string(name));
        return false;
    }
    for (auto& state : states) {
        if (state.get() != chosen && state->playing) {
            Rewind(*state);
        }
    }
    // The chosen state's time is left alone, so playing it again while it runs does not send it
    // back to the start.
    chosen->playing = true;
    chosen->started = false;
    return true;
}

bool Animation::PlayQueued(std::string_view name) {
    if (GetState(name) == nullptr) {
        return false;
    }
    if (!IsPlaying()) {
        AnimationState& state = *GetState(name);
        // Play leaves the time as it is, so the start is set here: the clip's end when it runs
        // backwards, 0 otherwise.
        state.time = state.speed < 0 ? state.Length() : 0;
        return Play(name);
    }
    queued.emplace_back(name);
    return true;
}

bool Animation::IsPlaying() const {
    return std::ranges::any_of(states, [](const auto& state) { return state->playing; });
}

bool Animation::IsPlaying(std::string_view name) const {
    return std::ranges::any_of(states, [&](const auto& state) { return state->playing && state->name == name; });
}

void Animation::Rewind(AnimationState& state) {
    state.playing = false;
    state.started = false;
    state.time = 0;
}

void Animation::Stop() {
    // Stopping by name leaves the queue, so Update may then start the next entry; this overload
    // drops the queue as well.
    queued.clear();
    for (auto& state : states) {
        Rewind(*state);
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* state = GetState(name)) {
        Rewind(*state);
    }
}

void Animation::Sample() {
    for (auto& state : states) {
        if (state->playing && state->clip) {
            state->clip->Sample(GetObject(), state->clip->WrapTime(state->time));
        }
    }
}

void Animation::OnEnable() {
    if (playAutomatically && !IsPlaying()) {
        LoadClips();
        if (!states.empty()) {
            Play();
        }
    }
}

void Animation::Update() {
    const Time& time = GetWorld().GetTime();
    const double seconds = realTime ? time.realDelta : time.delta;
    // Advance can run events that destroy this component, so self is tested before any member is
    // touched again. The state reference survives a growing vector, as the states are held by
    // pointer.
    const Ref<Animation> self(this);
    // By index: an event may add a state, and the vector with it.
    for (std::size_t i = 0; i < states.size(); ++i) {  // NOLINT(modernize-loop-convert)
        AnimationState& state = *states[i];
        if (!state.playing || !state.clip) {
            continue;
        }
        const bool goesOn = state.Advance(*state.clip, seconds, GetObject());
        if (!self) {
            return;  // an event destroyed the player
        }
        if (!goesOn && state.playing) {
            Rewind(state);
        }
    }
    while (!IsPlaying() && !queued.empty()) {
        // Copied before pop_front destroys the entry. With nothing playing, PlayQueued starts the
        // name at once; an unknown name is dropped and the loop moves on.
        const std::string next = queued.front();
        queued.pop_front();
        PlayQueued(next);
    }
}

void Animation::Bind(Fields& fields) {
    Component::Bind(fields);
    fields.Add("clips", clips)
        .Add("clip", clip)
        .Add("playAutomatically", playAutomatically)
        .Add("realTime", realTime)
        .Method("Play", [this] { Play(); })
        .Method("Stop", [this] { Stop(); });
}

}  // namespace engine::motion
