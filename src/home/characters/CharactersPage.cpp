/*
 * Rebuilds the wall of character photos whenever the page is enabled, for the book the preview
 * currently names. The cards decide which photos appear and which may open a bio; withCard carries
 * that decision from OnEnable to AddPhoto and Select. A tap goes through Select, which locks the
 * buttons, and CR_OpenBio, which swaps the views and passes the key to the bio component. The
 * photos are found again by book plus key, so lastBook has to be set before they are added.
 */
#include "home/characters/CharactersPage.h"

#include "base/Log.h"
#include "core/audio/AudioManager.h"
#include "core/resources/ResourcesEx.h"
#include "core/util/Util.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "home/characters/CastText.h"
#include "home/characters/CharacterCardsSource.h"
#include "home/characters/CharacterPaths.h"
#include "home/characters/CharactersPageBio.h"
#include "home/characters/MarovanBioInfo.h"
#include "home/characters/PhotoMotion.h"
#include "home/preview/BookPreviewCanvasUI.h"

namespace core {

namespace {

using CastText::InGameName;

const bool registered = engine::RegisterComponent<CharactersPage>("CharactersPage");

}  // namespace

void CharactersPage::OnEnable() {
    const std::string book = BookPreviewCanvasUI::book;
    if (book.empty()) {
        return;
    }
    const bool sameBook = book == lastBook;
    lastBook = book;
    if (charactersPageBio) {
        charactersPageBio->Load();
    }
    const CharacterCardsSource::Cards cards = CharacterCardsSource::Of(book);
    // Has to run before the loop, as it also empties withCard and photosDict, which the loop
    // fills.
    ClearWall();
    int order = 0;
    for (const auto& [key, entry] : cards) {
        if (key.empty()) {
            continue;
        }
        // A character without a card gets a marked key: "ana" becomes "ana_unknown", which leads
        // to the shared photo and, being absent from withCard, opens no bio.
        const std::string photoKey = entry.card ? key : key + std::string(CharacterPaths::UNKNOWN_SUFFIX);
        if (entry.card) {
            // Inserted before AddPhoto, which consults the set to decide whether to load a
            // portrait.
            withCard.insert(photoKey);
        }
        AddPhoto(book, photoKey, order);
        // Counts a photo even when its template was missing, but not an entry with an empty key.
        ++order;
    }
    // ClearWall leaves the backdrop alone, so it can stay when the same book is opened again.
    if (!sameBook) {
        ReplaceBackdrop(book);
    }
}

void CharactersPage::OnDisable() {
    // The next opening then starts on the wall and not on the last bio.
    ShowPhotosView();
}

void CharactersPage::BackToPhotos() {
    if (!lockedButtons) {
        ShowPhotosView();
    }
}

void CharactersPage::BackToSeason() {
    if (lockedButtons) {
        return;
    }
    // The home hides its footer over the page, so this is the only way off it.
    if (auto* preview = GetObject().GetComponentInParent<BookPreviewCanvasUI>()) {
        preview->Close();
    }
}

void CharactersPage::ShowPhotosView() {
    if (photos) {
        photos->SetActive(true);
    }
    if (bio) {
        bio->SetActive(false);
    }
}

void CharactersPage::ClearWall() {
    if (photosParent) {
        Util::DeleteChilds(photosParent.Get());
    }
    ShowPhotosView();
    if (myScrollRect) {
        // Stopped first, so that leftover scrolling does not carry the wall away from the position
        // set next.
        myScrollRect->StopMovement();
        myScrollRect->SetNormalisedPosition({0, 1});
    }
    if (photosParent) {
        engine::ui::RunLayout(*photosParent);
    }
    // CR_OpenBio releases the lock in its last step; a page closed before that would otherwise
    // come back with its buttons dead.
    lockedButtons = false;
    photosDict.clear();
    withCard.clear();
}

void CharactersPage::AddPhoto(const std::string& book, const std::string& key, int order) {
    const std::string path = CharacterPaths::Photo(book, key);
    const auto photoTemplate = ResourcesEx::LoadTemplate(path);
    if (!photoTemplate || !photosParent) {
        base::Log::Warning("CharactersPage: no photo template " + path);
        return;
    }
    engine::Object& photo = photoTemplate->Instantiate(photosParent.Get());
    if (auto* button = photo.GetComponentInChildren<engine::ui::Button>(true)) {
        // The key is captured by value, because the handler outlives this call.
        button->onClick.Subscribe(*this, [this, key] { Select(key); });
    }
    if (auto* label = photo.GetComponentInChildren<engine::ui::Text>(true)) {
        label->SetText(InGameName(key));
    }
    // A photo draws its character's portrait as the bio tiles do; the "?" photo brings its own picture.
    if (auto* portrait = photo.GetComponent<MarovanBioInfo>(); portrait != nullptr && withCard.contains(key)) {
        portrait->LoadCharacter(book, key);
    }
    photosDict[book + key] = &photo;
    PhotoMotion::GrowIn(photo, order);
}

void CharactersPage::ReplaceBackdrop(const std::string& book) {
    if (!photoBgParent) {
        return;
    }
    const engine::Object* scrollView = myScrollRect ? &myScrollRect->GetObject() : nullptr;
    // The old backdrop goes before the new one is looked for, so a book without a backdrop shows
    // none instead of the previous book's.
    Util::DeleteChilds(photoBgParent.Get(), scrollView);
    const auto backdrop = ResourcesEx::LoadTemplate(CharacterPaths::PhotosBackdrop(book));
    if (!backdrop) {
        return;
    }
    engine::Object& made = backdrop->Instantiate(photoBgParent.Get());
    // Placed first among its siblings so that the wall lies over it.
    made.SetAsFirstSibling();
    made.SetName(std::string(PHOTO_BACKDROP_NAME));
}

void CharactersPage::Select(const std::string& key) {
    if (lockedButtons) {
        return;
    }
    const auto photo = photosDict.find(lastBook + key);
    const bool opensBio = withCard.contains(key);
    if (opensBio) {
        // Locked before the routine starts waiting, so a second tap during the punch cannot start
        // another one. A photo without a card does not lock: it just sounds and punches.
        lockedButtons = true;
    }
    AudioManager::Play(RunnerLibrary::SOUND_TAP);
    if (photo != photosDict.end() && photo->second) {
        PhotoMotion::Punch(*photo->second);
    }
    if (opensBio) {
        StartRoutine(CR_OpenBio(key));
    }
}

engine::Routine CharactersPage::CR_OpenBio(std::string key) {
    // Lets the punch play out before the wall that shows it is hidden.
    co_await engine::Seconds(PhotoMotion::PUNCH_SECONDS);
    if (photos) {
        photos->SetActive(false);
    }
    if (bio) {
        bio->SetActive(true);
    }
    if (charactersPageBio) {
        // Focuses the character's tile, since the choice was made on the wall, and stays silent
        // because Select has already played the tap.
        charactersPageBio->Select(key, true, false);
    }
    lockedButtons = false;
}

void CharactersPage::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("photos", photos)
        .Add("bio", bio)
        .Add("charactersPageBio", charactersPageBio)
        .Add("photosParent", photosParent)
        .Add("photoBgParent", photoBgParent)
        .Add("myScrollRect", myScrollRect)
        .Add("lockedButtons", lockedButtons)
        .Method("BackToPhotos", [this] { BackToPhotos(); })
        .Method("BackToSeason", [this] { BackToSeason(); });
}

}  // namespace core
