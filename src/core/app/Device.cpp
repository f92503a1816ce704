/*
 * Gives the application core its route to the engine's services. Preferences and Http look first
 * for a service lent to the current world and then for the running engine's own. The lent pointers
 * are part of that world's state, so a loan ends with it.
 */
#include "core/app/Device.h"

#include "engine/Engine.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"

namespace core::Device {

namespace {

struct Lent {
    engine::Preferences* preferences = nullptr;
    engine::Http* http = nullptr;
};

Lent& Borrowed() {
    return engine::World::Current().State<Lent>();
}

}  // namespace

engine::Host& Host() {
    return engine::World::Current().GetHost();
}

engine::Assets* Assets() {
    return engine::Assets::CurrentOrNull();
}

engine::Preferences* Preferences() {
    if (auto* lent = Borrowed().preferences) {
        return lent;
    }
    auto* running = engine::Engine::CurrentOrNull();
    return running != nullptr ? &running->GetPreferences() : nullptr;
}

engine::Http* Http() {
    if (auto* lent = Borrowed().http) {
        return lent;
    }
    auto* running = engine::Engine::CurrentOrNull();
    return running != nullptr ? &running->GetHttp() : nullptr;
}

engine::AudioSystem* Audio() {
    return engine::AudioSystem::Instance();
}

void Lend(engine::Preferences* preferences, engine::Http* http) {
    // Both are set together, so passing null for one takes back an earlier loan of it. Nothing
    // here frees them: the lender must keep them alive.
    Borrowed() = {preferences, http};
}

}  // namespace core::Device
