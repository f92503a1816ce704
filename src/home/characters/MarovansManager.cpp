/*
 * Switches the page between a set of photos and the bio view. OnEnable decides which photos show,
 * by comparing the cast's season and the profile's list of characters met with the current book. A
 * tap goes through Select, which locks the page, punches the photo and starts CR_OpenBio; that
 * routine swaps the views after the punch, hands the key to MarovansBio and releases the lock.
 */
#include "home/characters/MarovansManager.h"

#include <algorithm>

#include "avatars/cast/Marovans.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/profile/Game.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "home/characters/CastText.h"
#include "home/characters/MarovansBio.h"
#include "home/characters/PhotoMotion.h"
#include "home/runner/RunnerLibrary.h"

namespace core {

namespace {

using engine::SetActive;

const bool registeredPhoto = engine::RegisterComponent<MarovanPhoto>("MarovanPhoto");
const bool registered = engine::RegisterComponent<MarovansManager>("MarovansManager");

// The upper-case keys of the characters met in the book, as the profile lists them.
std::vector<std::string> MetCharacters(const std::string& book) {
    Game* game = App::GetGame();
    std::vector<std::string> met;
    if (game == nullptr) {
        return met;
    }
    for (const std::string& name : base::Split(game->Characters(book), ';', base::Pieces::SkipEmpty)) {
        met.push_back(base::ToUpper(base::Trim(name)));
    }
    return met;
}

}  // namespace

void MarovanPhoto::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("marovanKey", marovanKey);
}

void MarovansManager::Start() {
    SetActive(photos, true);
    SetActive(bio, false);
    if (marovansBio) {
        marovansBio->Initialize();
    }
}

void MarovansManager::OnEnable() {
    // Clears a lock left set if the page went off before CR_OpenBio reached its end; otherwise
    // taps would go on being ignored.
    lockedUI = false;
    const Marovans* cast = Marovans::Instance();
    const std::vector<std::string> met = MetCharacters(App::Book());
    int shown = 0;
    for (const engine::Ref<MarovanPhoto>& photo : photoList) {
        if (!photo) {
            continue;
        }
        const MarovanPtr definition = cast != nullptr ? cast->GetByNameNoLog(photo->marovanKey) : nullptr;
        // A photo whose key the cast does not know keeps the active state it had and takes no
        // place in the grow-in order.
        if (definition == nullptr) {
            base::Log::Warning("Not found Marovan: " + photo->marovanKey);
            continue;
        }
        engine::Object& object = photo->GetObject();
        // Both sides of the comparison are in upper case, so a photo keyed "Ana" matches "ana" in
        // the profile. The season test also keeps out a character who was met here but belongs to
        // another book.
        const bool metHere = definition->season == App::BookIntId() &&
                             std::ranges::find(met, base::ToUpper(photo->marovanKey)) != met.end();
        object.SetActive(metHere);
        if (!metHere) {
            continue;
        }
        // The first comes in a step late.
        PhotoMotion::GrowIn(object, ++shown);
    }
}

void MarovansManager::Select(const std::string& key) {
    if (lockedUI) {
        return;
    }
    lockedUI = true;
    AudioManager::Play(RunnerLibrary::SOUND_TAP);
    const std::string wanted = base::ToLower(key);
    // Only the punch depends on finding a photo; the bio opens for the key even when none matches.
    for (const engine::Ref<MarovanPhoto>& photo : photoList) {
        if (photo && base::ToLower(photo->marovanKey) == wanted) {
            PhotoMotion::Punch(photo->GetObject());
        }
    }
    StartRoutine(CR_OpenBio(key));
}

// The key is taken by value because the caller's string may be gone when the wait ends. The lock
// is released last, so no second tap can start another opening in between.
engine::Routine MarovansManager::CR_OpenBio(std::string key) {
    co_await engine::Seconds(PhotoMotion::PUNCH_SECONDS);
    SetActive(photos, false);
    SetActive(bio, true);
    if (marovansBio) {
        marovansBio->Select(key, true);
    }
    lockedUI = false;
}

// The bio keeps its current character, so tapping the same photo again finds the panel already
// filled and its Select returns at once.
void MarovansManager::BackToPhotos() {
    SetActive(bio, false);
    SetActive(photos, true);
}

void MarovansManager::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("photos", photos)
        .Add("bio", bio)
        .Add("marovansBio", marovansBio)
        .Add("photosParent", photosParent)
        .Add("photoList", photoList)
        .Add("lockedUI", lockedUI)
        .Method("Select", [this](std::string_view key) { Select(std::string(key)); })
        .Method("BackToPhotos", [this] { BackToPhotos(); });
}

}  // namespace core
