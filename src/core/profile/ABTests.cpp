/*
 * Keeps the A/B assignments in per-world state that is filled from the profile on first use. The
 * loaders add remote values to that state and write them back to the profile, and the getters read
 * the state alone. Both sides go through Initialized, so whichever is called first does the
 * filling.
 */
#include "core/profile/ABTests.h"

#include <exception>

#include "base/Json.h"
#include "base/JsonMerge.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/profile/Game.h"
#include "engine/scene/World.h"

namespace core {

namespace {

struct Held {
    bool _initialized = false;
    bool _s5UnlockAllCloset = false;
    base::Json _narrative;
};

bool EmptyConfig(std::string_view text) {
    return text.empty() || text == "{}";
}

bool Blank(const base::Json& narrative) {
    return narrative.IsNull() || narrative.Size() == 0;
}

// The profile is read once. If there is no game at that first call, false and an empty object are
// held from then on, so the profile should be available before anything here is used.
Held& Initialized() {
    Held& held = engine::World::Current().State<Held>();
    if (!held._initialized) {
        Game* game = Game::Instance();
        held._s5UnlockAllCloset = game != nullptr && game->ABS5UnlockAllCloset();
        held._narrative = game != nullptr ? game->ABNarrative() : base::Json::Object();
        // A null narrative becomes an empty object, so that the code below can look up and merge
        // without a null case.
        if (held._narrative.IsNull()) {
            held._narrative = base::Json::Object();
        }
        held._initialized = true;
    }
    return held;
}

}  // namespace

void ABTests::LoadTestS5UnlockAllCloset(std::string_view text) {
    if (EmptyConfig(text)) {
        base::Log::Info("--- S5UnlockAllCloset empty config");
        return;
    }
    Held& held = Initialized();
    if (held._s5UnlockAllCloset) {
        base::Log::Info("--- S5UnlockAllCloset previously set");
        return;
    }
    try {
        const base::Json remote = base::Json::Parse(text);
        const base::Json* enabled = remote.Find("enabled");
        if (enabled == nullptr || !enabled->IsBool()) {
            return;
        }
        // Only true is written to the profile. A remote false leaves the switch open, so a later
        // text can still turn it on; once true, the check above ignores further texts.
        held._s5UnlockAllCloset = enabled->AsBool();
        Game* game = Game::Instance();
        if (held._s5UnlockAllCloset && game != nullptr) {
            game->SetABS5UnlockAllCloset(true);
            // Not stamped: this save comes before the cloud check, and a fresh stamp would make an outdated
            // profile look newer than another device's.
            game->Save(false, false);
        }
    } catch (const std::exception& exception) {
        base::Log::Error(exception.what());
    }
}

void ABTests::LoadTestNarrative(std::string_view text) {
    if (EmptyConfig(text)) {
        base::Log::Info("--- Test AB Narrative empty config");
        return;
    }
    Held& held = Initialized();
    try {
        const base::Json remote = base::Json::Parse(text);
        // Only an object maps seasons to variants. Anything else, once held, would stand for an assignment and
        // keep every later value out for the rest of the run.
        if (!remote.IsObject()) {
            base::Log::Error("ABTests: the narrative test is not a JSON object");
            return;
        }
        if (Blank(held._narrative)) {
            held._narrative = remote;
        } else {
            // Array entries do not count as assignments and are removed, so that the remote value
            // can take their place in a merge that overwrites nothing. The keys are collected
            // first because erasing while walking the members would disturb the iteration.
            std::vector<std::string> arrays;
            for (const auto& [key, value] : held._narrative.Members()) {
                if (value.IsArray()) {
                    arrays.push_back(key);
                }
            }
            for (const std::string& key : arrays) {
                held._narrative.Erase(key);
            }
            base::MergeNoOverwrite(held._narrative, remote);
        }
        if (Game* game = Game::Instance()) {
            game->ABNarrativeSave(held._narrative);
        }
    } catch (const std::exception& exception) {
        base::Log::Error(std::string("ABTests: ") + exception.what());
    }
}

bool ABTests::AB_S5UnlockAllCloset() {
    return Initialized()._s5UnlockAllCloset;
}

// Season 5, episode 3 is looked up under "5" and then "3". A missing level, or a value that does
// not convert to a string, gives an empty result.
std::string ABTests::AB_Narrative(int season, int episode) {
    const base::Json& narrative = Initialized()._narrative;
    if (Blank(narrative)) {
        return {};
    }
    const base::Json* seasonNode = narrative.Find(std::to_string(season));
    const base::Json* variant = seasonNode != nullptr ? seasonNode->Find(std::to_string(episode)) : nullptr;
    if (variant == nullptr) {
        return {};
    }
    return base::ToLower(base::TrimEnd(base::JsonToString(*variant).value_or("")));
}

}  // namespace core
