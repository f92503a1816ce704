// The one live component of a kind in the running world, for managers the game reaches by their kind rather than
// by a path to them (the profile, the catalogue, the popup layer). It is kept in the world's state, so it ends with
// the world; a destroyed instance reads as none.
#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/World.h"

namespace engine {

template <class T>
class SoleInstance {
public:
    // The instance, or null when there is none or no world runs.
    static T* Get() { return World::CurrentOrNull() != nullptr ? Held().Get() : nullptr; }
    // Makes the candidate the instance, in place of any other.
    static void Claim(T& candidate) { Held() = Ref<T>(candidate); }
    // Makes the candidate the instance unless a live one exists; whether it did.
    static bool ClaimIfNone(T& candidate) {
        if (Held()) {
            return Held().Get() == &candidate;
        }
        Claim(candidate);
        return true;
    }
    // Forgets the instance when it is the one leaving.
    static void Release(const T& leaving) {
        if (World::CurrentOrNull() != nullptr && Held().Get() == &leaving) {
            Held().Reset();
        }
    }
    static void Forget() { Held().Reset(); }

private:
    struct Holder {
        Ref<T> instance;
    };
    static Ref<T>& Held() { return World::Current().State<Holder>().instance; }
};

}  // namespace engine
