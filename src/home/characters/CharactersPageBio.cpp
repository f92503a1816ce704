/*
 * Shows one character of a book at a time: avatar, notes, partner and a row of tiles to choose
 * from. Load has to run first; it discards the previous objects and builds the notes panel, tiles
 * and backdrop for the preview's book. Select then moves the whole view to one key and leaves the
 * markers to CR_PlaceMarkers, which waits for the end of the frame. Tiles and avatars are both
 * stored under book plus key, and currentAvatar holds the same kind of id, so it tells which
 * avatar has to leave on the next choice.
 */
#include "home/characters/CharactersPageBio.h"

#include <exception>
#include <utility>

#include "avatars/skeletal/AvatarMarovan.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/audio/AudioManager.h"
#include "core/config/Constants.h"
#include "core/popups/DialogText.h"
#include "core/resources/ResourcesEx.h"
#include "core/util/Util.h"
#include "core/widgets/SmallWidgets.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "home/characters/CastText.h"
#include "home/characters/CharacterPaths.h"
#include "home/characters/MarovanBioInfo.h"
#include "home/characters/NotesCustom.h"
#include "home/library/LibraryData.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "story/cast/NarrativeVarMarovan.h"

namespace core {

namespace {

using engine::SetActive;

using CastText::InGameName;

using engine::motion::Ease;
using engine::motion::Tween;
using engine::motion::TweenSystem;

const bool registered = engine::RegisterComponent<CharactersPageBio>("CharactersPageBio");

constexpr std::string_view NOTES_CUSTOM = "notesCustom";

void DestroyAll(std::map<std::string, engine::Ref<engine::Object>>& objects) {
    for (auto& [id, object] : objects) {
        // A reference may already be empty if its object was destroyed elsewhere.
        if (object) {
            engine::Destroy(*object);
        }
    }
    objects.clear();
}

// A rectangle as a new one is made: centred on its anchors, of no size.
void MakeEmpty(engine::Transform& rect) {
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetAnchoredPosition({0, 0});
    rect.SetRotation(0);
    rect.SetLocalScale(1);
    rect.SetSizeDelta({0, 0});
}

// Changes x alone; y and z keep the values the object already has.
void SetLocalX(engine::Object& object, float x) {
    engine::Vec3 position = object.GetTransform().LocalPosition();
    position.x = x;
    object.GetTransform().SetLocalPosition(position);
}

}  // namespace

void CharactersPageBio::Load() {
    ClearCache();
    if (notesCustom) {
        engine::Destroy(*notesCustom);
    }
    notesCustom = nullptr;
    // Set before the three loaders, which all read it.
    book = BookPreviewCanvasUI::book;
    // The default notes are the starting point; LoadNotesPanel hides them once a panel of the
    // book's own has been made.
    SetActive(notesDefault, true);
    LoadNotesPanel();
    LoadTiles();
    LoadAvatarBackdrop();
}

void CharactersPageBio::LoadNotesPanel() {
    const LibraryData* library = LibraryData::Instance();
    const LibraryData::BookPtr entry = library != nullptr ? library->GetBook(std::string_view(book)) : nullptr;
    if (entry == nullptr || !notesRoot) {
        return;
    }
    if (const auto panel = ResourcesEx::LoadTemplate(entry->GetPathPrefab(NOTES_CUSTOM))) {
        notesCustom = &panel->Instantiate(notesRoot.Get());
        SetActive(notesDefault, false);
    }
}

void CharactersPageBio::LoadTiles() {
    for (auto& [id, tile] : photos) {
        SetActive(tile, false);
    }
    characterCards = CharacterCardsSource::Of(book);
    const std::string path = CharacterPaths::BioTemplate(book);
    std::shared_ptr<const engine::Template> tileTemplate;
    for (const auto& [key, entry] : characterCards) {
        // A character the story has not handed a card for yet has no bio to show.
        if (key.empty() || !entry.card) {
            continue;
        }
        const std::string id = book + key;
        if (const auto found = photos.find(id); found != photos.end() && found->second) {
            found->second->SetActive(true);
            continue;
        }
        // The template is loaded when the first tile has to be made and then reused. A failure
        // ends the loop, since the remaining tiles would need the same template.
        if (!tileTemplate && !(tileTemplate = ResourcesEx::LoadTemplate(path))) {
            base::Log::Warning("UNABLE TO LOAD <color=white>" + path + "</color>");
            break;
        }
        engine::Object& tile = tileTemplate->Instantiate(photosParent.Get());
        auto* button = tile.GetComponent<engine::ui::Button>();
        if (auto* info = tile.GetComponent<MarovanBioInfo>()) {
            info->LoadCharacter(book, key);
            // The info component's button takes precedence over one on the tile itself, even when
            // it is null; the tile then answers no taps. CR_PlaceMarkers makes the same choice.
            button = info->GetButton();
        }
        if (button != nullptr) {
            // The key is copied into the handler because the loop's binding refers into
            // characterCards, which the next Load replaces. A tapped tile is already in view, so
            // it asks for the sound but not for autofocus.
            button->onClick.Subscribe(*this, [this, key = key] { Select(key, false, true); });
        }
        photos[id] = &tile;
        tile.SetName(key);
    }
    if (selection) {
        selection->SetAsLastSibling();
    }
}

void CharactersPageBio::LoadAvatarBackdrop() {
    if (avatarBg) {
        engine::Destroy(*avatarBg);
    }
    // Emptied before the checks below, so that a missing parent or template leaves no reference to
    // the destroyed backdrop.
    avatarBg = nullptr;
    if (!avatarBgParent) {
        return;
    }
    if (const auto backdrop = ResourcesEx::LoadTemplate(CharacterPaths::AvatarBackdrop(book))) {
        avatarBg = &backdrop->Instantiate(avatarBgParent.Get());
        avatarBg->SetAsFirstSibling();
    }
}

void CharactersPageBio::Select(const std::string& key, bool doAutoFocus, bool sound) {
    // The id uses the preview's book, while Tile and the avatar's creation use the one Load
    // stored. Load must therefore have run for the current book before a character is chosen.
    const std::string id = BookPreviewCanvasUI::book + key;
    // Choosing the character already on show does nothing, not even the sound or the punch.
    if (key.empty() || id == currentAvatar) {
        return;
    }
    if (doAutoFocus && autofocus) {
        autofocus->Focus(key);
    }
    if (sound) {
        AudioManager::Play(RunnerLibrary::SOUND_TAP);
    }
    if (notesRoot) {
        Tween::PunchScale(notesRoot, {NOTES_PUNCH, NOTES_PUNCH}, NOTES_PUNCH_SECONDS, 10, 1).SetEase(Ease::InOutExpo);
    }
    const LibraryCharacterCard* entry = Entry(key);
    // The pointer leads into characterCards and holds until the next Load; it is null for a
    // character without a card.
    ShowTexts(key, entry != nullptr && entry->card ? &*entry->card : nullptr);
    SlideAvatars(key, id);
    // Set after SlideAvatars, which still needs the old value to find the avatar that leaves.
    currentAvatar = id;
    ShowCouple(entry);
    StartRoutine(CR_PlaceMarkers(key));
}

void CharactersPageBio::ShowTexts(const std::string& key, const BookCharacterCard* card) {
    // Without a card each line is an empty text, which wipes what the previous character left in
    // the fields.
    const auto line = [card](long index) { return card != nullptr ? card->GetLine(index) : std::string(); };
    DialogText::Set(characterName, InGameName(key));
    DialogText::Set(status, line(0));
    DialogText::Set(occupation, line(1));
    DialogText::Set(observations, line(2));
    if (notesCustom) {
        if (auto* notes = notesCustom->GetComponentInChildren<NotesCustom>(true)) {
            // Called with null as well, so the custom panel also learns that there is no card.
            notes->Init(card);
        }
    }
}

// The avatar on show goes off to the left; the chosen one comes in from there, made the first time it is asked
// for. A book without that avatar shows none.
void CharactersPageBio::SlideAvatars(const std::string& key, const std::string& id) {
    if (const auto shown = avatars.find(currentAvatar); shown != avatars.end() && shown->second) {
        engine::Object& leaving = *shown->second;
        // Ends a slide still running from an earlier choice, which would otherwise pull on the
        // same x. Setting x to 0 next gives the exit the same starting point even if the entrance
        // was cut short.
        TweenSystem::Of().KillTweensOf(leaving);
        SetLocalX(leaving, 0);
        Tween::LocalX(leaving, AVATAR_OFFSTAGE_X, AVATAR_SLIDE_SECONDS)
            .SetEase(Ease::InOutExpo)
            .OnComplete([gone = engine::Ref<engine::Object>(&leaving)] {
                // ClearCache may destroy the avatar during the slide, so the handler holds a
                // reference it can test and not a plain one.
                if (gone) {
                    gone->SetActive(false);
                }
            });
    }
    // Indexing adds an empty entry for a new id. Map entries stay in place when others are added,
    // so the reference can be filled in below.
    engine::Ref<engine::Object>& avatar = avatars[id];
    if (avatar) {
        avatar->SetActive(true);
    } else if (AvatarMarovan* made =
                   AvatarMarovan::InstancePrefab(book, base::ToLower(key), avatarParent.Get(), true)) {
        avatar = &made->GetObject();
    } else {
        // Takes the empty entry out again, so a later choice retries the creation. The reference
        // above is dead from here on, hence the immediate return.
        avatars.erase(id);
        return;
    }
    // Matters when a character is chosen again while still leaving: A, then B, then A within one
    // slide. The exit's completion would otherwise switch A off after it has come back.
    TweenSystem::Of().KillTweensOf(*avatar);
    SetLocalX(*avatar, AVATAR_OFFSTAGE_X);
    Tween::LocalX(*avatar, 0, AVATAR_SLIDE_SECONDS).SetEase(Ease::InOutExpo);
}

void CharactersPageBio::ShowCouple(const LibraryCharacterCard* entry) {
    // Both panels are hidden first, so each early return below leaves the character without a
    // partner on show.
    SetActive(coupleRoot, false);
    SetActive(coupleRootMe, false);
    const NarrativeVarMarovan* record = entry != nullptr ? entry->narrativeInfo.get() : nullptr;
    if (record == nullptr || !record->couple || record->couple->empty()) {
        return;
    }
    const std::string& couple = *record->couple;
    base::Log::Info("Found Marovan Couple > " + couple);
    // A name in the record is not enough: the record also has to count as coupled before a panel
    // appears.
    if (!record->IsCoupled()) {
        return;
    }
    // The player's panel takes no name or picture from here, so it is shown and the rest is
    // skipped.
    if (record->IsCoupledWithPlayer()) {
        SetActive(coupleRootMe, true);
        return;
    }
    DialogText::Set(coupleName, InGameName(couple));
    if (coupleImage) {
        coupleImage->SetSprite(Util::LoadMarovanPIC(book, couple));
    }
    SetActive(coupleRoot, true);
}

// The key is a copy, since the caller's string may be gone when the routine resumes. Tiles are
// looked up after the wait for the same reason: they may have been destroyed or replaced in
// between.
engine::Routine CharactersPageBio::CR_PlaceMarkers(std::string key) {
    co_await engine::EndOfFrame();
    if (shadow) {
        if (const engine::Transform* glow = ShadowRC(key)) {
            Util::CopyRectLayout(shadow->GetTransform(), *glow);
        } else {
            // Without a model to copy, the glow shrinks to no size instead of staying around the
            // previous tile.
            MakeEmpty(shadow->GetTransform());
        }
    }
    engine::Object* tile = Tile(key);
    const MarovanBioInfo* info = tile != nullptr ? tile->GetComponent<MarovanBioInfo>() : nullptr;
    const engine::ui::Button* button = info != nullptr   ? info->GetButton()
                                       : tile != nullptr ? tile->GetComponent<engine::ui::Button>()
                                                         : nullptr;
    // A button is reached here through a tile, so a button that is not null implies the tile used
    // below. Copying the anchored position lines the marker up as long as both are measured from
    // the same parent and anchors.
    if (selection && button != nullptr && button->GetObject().ActiveInHierarchy()) {
        selection->GetTransform().SetAnchoredPosition(tile->GetTransform().AnchoredPosition());
    }
}

engine::Transform* CharactersPageBio::ShadowRC(const std::string& key) const {
    engine::Object* tile = Tile(key);
    const MarovanBioInfo* info = tile != nullptr ? tile->GetComponent<MarovanBioInfo>() : nullptr;
    return info != nullptr && info->shadowRC ? &info->shadowRC->GetTransform() : nullptr;
}

const LibraryCharacterCard* CharactersPageBio::Entry(const std::string& key) const {
    return characterCards.Find(key);
}

engine::Object* CharactersPageBio::Tile(const std::string& key) const {
    // Uses find and not indexing, so asking for an unknown key adds no empty entry to the map.
    const auto found = photos.find(book + key);
    return found != photos.end() ? found->second.Get() : nullptr;
}

void CharactersPageBio::ClearCache() {
    Constants::LogVerbose("CLEAR CACHE: CharactersPageBio");
    // An exception is logged and ends the clearing at that point, and the caller carries on. The
    // custom notes panel is not part of this cache; Load replaces it.
    try {
        DestroyAll(avatars);
        if (avatarBg) {
            engine::Destroy(*avatarBg);
        }
        avatarBg = nullptr;
        DestroyAll(photos);
    } catch (const std::exception& error) {
        base::Log::Info(std::string("CharactersPageBio.ClearCache: ") + error.what());
    }
}

void CharactersPageBio::OnDisable() {
    // Select ignores the id held here, so it is emptied to let the same character be chosen again
    // when the view reopens.
    currentAvatar.clear();
    ClearCache();
}

void CharactersPageBio::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("photosParent", photosParent)
        .Add("avatarBgParent", avatarBgParent)
        .Add("avatarParent", avatarParent)
        .Add("notesRoot", notesRoot)
        .Add("selection", selection)
        .Add("shadow", shadow)
        .Add("autofocus", autofocus)
        .Add("notesDefault", notesDefault)
        .Add("characterName", characterName)
        .Add("occupation", occupation)
        .Add("status", status)
        .Add("observations", observations)
        .Add("coupleName", coupleName)
        .Add("coupleRoot", coupleRoot)
        .Add("coupleRootMe", coupleRootMe)
        .Add("coupleImage", coupleImage)
        .Add("coupleBtt", coupleBtt);
}

}  // namespace core
