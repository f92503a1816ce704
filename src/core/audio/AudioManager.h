// The one way the game plays sound: effects and music tracks by name, obeying the player's two switches. It
// remembers the last music asked for, so that the track starts when music is switched back on. Names, looping
// and ambience belong to the engine's sound bank.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace core {

class AudioManager {
public:
    // True once the first effect or track asked for has read the profile's switches and followed their changes.
    // Until the profile exists nothing plays, and each call tries again.
    static bool Initialized();

    static void Play(std::string_view name);
    // Asking again for the track last asked for does nothing, even when it could not play then.
    static void PlayMusic(std::string_view name);
    // Stops every sound of that name, whatever the switches say.
    static void Stop(std::string_view name);
    // The profile's switches changed.
    static void OnFxChange(bool on);
    static void OnMusicChange(bool on);

    static const std::string& lastMusic();
};

// Plays one named effect when an animation or a button calls "PlaySoundEvent".
class PlaySound : public engine::Component {
public:
    void Bind(engine::Fields& fields) override;
    void PlaySoundEvent() const { AudioManager::Play(sound); }

    std::string sound;
};

}  // namespace core
