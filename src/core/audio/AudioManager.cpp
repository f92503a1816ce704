/*
 * Plays effects and music by name through the engine's audio system, as far as the two switches
 * allow. Play and PlayMusic first pass through Ready, which copies the switches from the profile
 * once and subscribes to their changes; after that OnFxChange and OnMusicChange keep the copies
 * current. The copies and the last track asked for are held per world.
 */
#include "core/audio/AudioManager.h"

#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/profile/Game.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PlaySound>("PlaySound");

struct Switches {
    bool initialized = false;
    bool fx = true;
    bool music = true;
    std::string lastMusic;
};

Switches& State() {
    return engine::World::Current().State<Switches>();
}

// Reads the profile's switches and follows their changes, once per world; false while there is no profile.
bool Ready() {
    Switches& state = State();
    // Without this early return every sound played would subscribe the two handlers again.
    if (state.initialized) {
        return true;
    }
    Game* game = App::GetGame();
    if (game == nullptr) {
        base::Log::Error("App.Game is null");
        return false;
    }
    state.fx = Game::Fx();
    Game::OnFxChange().Subscribe(*game, [](bool on) { AudioManager::OnFxChange(on); });
    state.music = Game::Music();
    Game::OnMusicChange().Subscribe(*game, [](bool on) { AudioManager::OnMusicChange(on); });
    state.initialized = true;
    return true;
}

void StartMusic(engine::AudioSystem& audio, std::string_view name) {
    audio.PlayMusic(name, 1, 0, true);
}

}  // namespace

bool AudioManager::Initialized() {
    return State().initialized;
}

void AudioManager::Play(std::string_view name) {
    if (!Ready() || !State().fx) {
        return;
    }
    if (engine::AudioSystem* audio = Device::Audio()) {
        audio->Play(name);
    }
}

void AudioManager::PlayMusic(std::string_view name) {
    if (!Ready()) {
        return;
    }
    Switches& state = State();
    if (name == state.lastMusic) {
        return;
    }
    // Recorded before the switch and the audio system are checked. A track asked for while music
    // is off stays silent, and OnMusicChange starts it from this name later.
    state.lastMusic = name;
    engine::AudioSystem* audio = Device::Audio();
    if (state.music && audio != nullptr) {
        StartMusic(*audio, name);
    }
}

void AudioManager::Stop(std::string_view name) {
    if (engine::AudioSystem* audio = Device::Audio()) {
        audio->Stop(name);
    }
}

void AudioManager::OnFxChange(bool on) {
    State().fx = on;
    if (engine::AudioSystem* audio = Device::Audio()) {
        // Ambience follows the effects switch here, while single effects are held back in Play.
        audio->EnableAmbience(on);
    }
}

void AudioManager::OnMusicChange(bool on) {
    Switches& state = State();
    state.music = on;
    engine::AudioSystem* audio = Device::Audio();
    if (audio == nullptr) {
        return;
    }
    audio->EnableMusic(on);
    // The track may still be sounding, and the IsPlaying test keeps it from being started a second
    // time.
    if (on && !state.lastMusic.empty() && !audio->IsPlaying(state.lastMusic)) {
        StartMusic(*audio, state.lastMusic);
    }
}

const std::string& AudioManager::lastMusic() {
    return State().lastMusic;
}

void PlaySound::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("sound", sound).Method("PlaySoundEvent", [this] { PlaySoundEvent(); });
}

}  // namespace core
