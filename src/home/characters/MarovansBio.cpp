/*
 * Shows the details of one character at a time beside a strip of tiles. Initialize must run first:
 * it loads the story variables, wires each tile's click to Select and shows the tiles of
 * characters met in the book. Select then fills the texts, swaps the avatar, moves the glow, shows
 * the couple and leaves the selection ring to a routine at the end of the frame. The shared state
 * is currentAvatar, which says what is on show, and the avatars map, which keeps each avatar made
 * so that a second visit only switches it on.
 */
#include "home/characters/MarovansBio.h"

#include <exception>

#include "avatars/cast/Marovans.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/popups/DialogText.h"
#include "core/profile/Game.h"
#include "core/util/Util.h"
#include "core/widgets/SmallWidgets.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "home/characters/CastText.h"
#include "home/characters/MarovanBioInfo.h"
#include "home/runner/RunnerLibrary.h"
#include "story/cast/NarrativeVarMarovan.h"
#include "story/vars/NarrativeVarsRAM.h"

namespace core {

namespace {

using engine::SetActive;

using engine::motion::Tween;

const bool registered = engine::RegisterComponent<MarovansBio>("MarovansBio");

// The characters met in the current book who belong to it.
std::vector<std::string> MetInThisBook() {
    // The profile's list is one string split at semicolons, so "Ana; Leo" gives "Ana" and "Leo"
    // once trimmed. A name counts only when the cast knows it and its season equals the current
    // book's number. Without a game or a cast the result is empty.
    std::vector<std::string> met;
    Game* game = App::GetGame();
    const Marovans* cast = Marovans::Instance();
    if (game == nullptr || cast == nullptr) {
        return met;
    }
    for (const std::string& name : base::Split(game->Characters(App::Book()), ';', base::Pieces::SkipEmpty)) {
        const std::string key(base::Trim(name));
        const MarovanPtr definition = cast->GetByNameNoLog(key);
        if (definition != nullptr && definition->season == App::BookIntId()) {
            met.push_back(key);
        }
    }
    return met;
}

}  // namespace

// Hides every tile before showing those of the characters met, so a tile not in the list ends up
// hidden. An exception is logged here and does not reach the caller; the tiles not yet handled
// then stay as they were.
void MarovansBio::Initialize() {
    try {
        avatars.clear();
        if (Game* game = App::GetGame()) {
            // Built for the episode being played; ShowCouple reads whom a character is coupled
            // with from it. Without a game it is not set here.
            varsRAM =
                &NarrativeVarsRAM::NewFromStoredVars(GetObject(), App::Book(), game->PlayingEpisodeGet(App::Book()));
        }
        for (const engine::Ref<MarovanBioInfo>& tile : marovansBioInfo) {
            if (!tile) {
                continue;
            }
            if (engine::ui::Button* button = tile->GetButton()) {
                // The tile's object name is the character's name, and it is captured by value
                // because the click comes long after this loop. A tapped tile asks for no
                // autofocus.
                button->onClick.Subscribe(*this, [this, name = tile->GetObject().Name()] { Select(name, false); });
            }
            tile->GetObject().SetActive(false);
        }
        for (const std::string& name : MetInThisBook()) {
            EnableButtonByName(name);
        }
    } catch (const std::exception& error) {
        base::Log::Warning(std::string("MarovansBio.Initialize: ") + error.what());
    }
}

// Case is ignored because names come in several forms: as the profile writes them, as the caller
// gives them, and in lower case from ShowCouple.
MarovanBioInfo* MarovansBio::TileByName(const std::string& name) const {
    for (const engine::Ref<MarovanBioInfo>& tile : marovansBioInfo) {
        if (tile && base::EqualsIgnoreCase(tile->GetObject().Name(), name)) {
            return tile.Get();
        }
    }
    return nullptr;
}

void MarovansBio::EnableButtonByName(const std::string& name) {
    if (MarovanBioInfo* tile = TileByName(name)) {
        tile->GetObject().SetActive(true);
    } else {
        // A character met but without a tile in the strip is only logged, and the others still
        // show.
        base::Log::Warning("Not found MarovanBioInfo By Name: " + name);
    }
}

// Runs its steps in a fixed order: ShowAvatar needs currentAvatar to hold the previous character
// still, so the new name is stored only after it. If an earlier step throws, currentAvatar keeps
// its old value and the same name can be selected again.
void MarovansBio::Select(const std::string& name, bool doAutoFocus) {
    if (name.empty() || name == currentAvatar) {
        return;
    }
    try {
        // The lower-case key serves the cast lookup, the localisation keys and the couple; "Ana"
        // reads "ana", "job_ana" and "interests_ana". The tile and the autofocus get the name as
        // given.
        const std::string key = base::ToLower(name);
        if (doAutoFocus && autofocus) {
            autofocus->Focus(name);
        }
        AudioManager::Play(RunnerLibrary::SOUND_TAP);
        if (panelRoot) {
            Tween::PunchScale(panelRoot, {PANEL_PUNCH, PANEL_PUNCH}, PANEL_PUNCH_SECONDS, 10, 1);
        }
        const Marovans* cast = Marovans::Instance();
        const MarovanPtr definition = cast != nullptr ? cast->GetByNameNoLog(key) : nullptr;
        DialogText::Set(marovanName, App::T(key));
        // A character the cast does not know gets an empty age, so the previous one's age does not
        // stay on the panel.
        DialogText::Set(age, definition != nullptr ? std::to_string(definition->age) : std::string());
        DialogText::Set(job, App::T("job_" + key));
        DialogText::Set(interests, App::T("interests_" + key));
        ShowAvatar(name);
        currentAvatar = name;
        MarovanBioInfo* tile = TileByName(name);
        if (shadow && tile != nullptr && tile->shadowRC) {
            Util::CopyRectLayout(shadow->GetTransform(), tile->shadowRC->GetTransform());
        }
        ShowCouple(key);
        // A null tile is passed on as it is; the routine then leaves the ring where it was.
        StartRoutine(CR_PlaceSelection(tile != nullptr ? &tile->GetObject() : nullptr));
    } catch (const std::exception& error) {
        base::Log::Warning(std::string("ERROR:") + error.what());
    }
}

// Hides the avatar of currentAvatar, then shows the new one from the map or makes it. Hiding comes
// first so that two spellings of one name work: going from "Ana" to "ana" switches the same entry
// off and on again, and it ends visible.
void MarovansBio::ShowAvatar(const std::string& name) {
    if (const auto shown = avatars.find(base::ToLower(currentAvatar)); shown != avatars.end() && shown->second) {
        shown->second->SetActive(false);
    }
    // The index operator adds an empty entry for a name not seen yet, which the branches below
    // either fill or remove.
    engine::Ref<engine::Object>& avatar = avatars[base::ToLower(name)];
    if (avatar) {
        avatar->SetActive(true);
    } else if (AvatarMarovan* made = AvatarMarovan::InstancePrefab(App::Book(), name, avatarParent.Get(), true)) {
        avatar = &made->GetObject();
    } else {
        // Drops the empty entry when no avatar could be made, so the next selection of this
        // character tries again. The reference above is dead after this.
        avatars.erase(base::ToLower(name));
    }
}

// Starts from a blank state, with both roots hidden and no click handler, so each early return
// leaves nothing of the previous character. No record or no couple shows neither root, the player
// as partner shows coupleRootMe, and another character shows coupleRoot with name, portrait and a
// button leading to that character.
void MarovansBio::ShowCouple(const std::string& key) {
    SetActive(coupleRoot, false);
    SetActive(coupleRootMe, false);
    if (coupleBtt) {
        coupleBtt->onClick.Clear();
    }
    const NarrativeVarMarovanPtr record = varsRAM ? varsRAM->GetMarovan(std::string_view(key)) : nullptr;
    if (record == nullptr || !record->IsCoupled()) {
        return;
    }
    if (record->IsCoupledWithPlayer()) {
        SetActive(coupleRootMe, true);
        return;
    }
    const std::string partner = base::ToLower(*record->couple);
    DialogText::Set(coupleName, App::T(partner));
    if (coupleImage) {
        coupleImage->SetSprite(Util::LoadMarovanPIC(App::Book(), partner));
    }
    SetActive(coupleRoot, true);
    if (coupleBtt) {
        coupleBtt->onClick.Subscribe(*this, [this, partner] { Select(partner, true); });
    }
}

// Takes the tile as a Ref by value, since the routine outlives the call that started it. It waits
// for the end of the frame so that the layout has given the tile its position, and tests the tile
// only then, as it may be gone by that time.
engine::Routine MarovansBio::CR_PlaceSelection(engine::Ref<engine::Object> tile) {
    co_await engine::EndOfFrame();
    if (selection && tile) {
        selection->GetTransform().SetAnchoredPosition(tile->GetTransform().AnchoredPosition());
    }
}

void MarovansBio::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("marovansBioInfo", marovansBioInfo)
        .Add("marovanName", marovanName)
        .Add("age", age)
        .Add("job", job)
        .Add("interests", interests)
        .Add("status", status)
        .Add("avatarParent", avatarParent)
        .Add("selection", selection)
        .Add("scroll", scroll)
        .Add("shadow", shadow)
        .Add("panelRoot", panelRoot)
        .Add("autofocus", autofocus)
        .Add("coupleName", coupleName)
        .Add("coupleRoot", coupleRoot)
        .Add("coupleRootMe", coupleRootMe)
        .Add("coupleImage", coupleImage)
        .Add("coupleBtt", coupleBtt)
        .Method("SelectAndCenter", [this](std::string_view name) { SelectAndCenter(std::string(name)); });
}

}  // namespace core
