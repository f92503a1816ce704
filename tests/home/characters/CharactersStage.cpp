/*
 * Runs the characters page in a test scene that no launch has prepared. Wake sets up the
 * environment, the catalogue name and the catalogue itself, then installs CardsOf, so the page's
 * cards come from the fixed table MET instead of a played story. Show switches the current book
 * and restarts the page on it. OnDestroy removes the card source again, and a file-level pointer
 * lets tests reach the live stage.
 */
#include "tests/home/characters/CharactersStage.h"

#include <map>
#include <memory>

#include "avatars/cast/Marovans.h"
#include "core/app/App.h"
#include "core/config/BuildProfile.h"
#include "core/config/DeploymentAccessor.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "home/characters/CharacterCardsSource.h"
#include "home/library/BookInfo.h"
#include "home/library/LibraryData.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "story/cast/NarrativeVarMarovan.h"

namespace core::testing {

namespace {

const bool registered = engine::RegisterComponent<CharactersStage>("CharactersStage");

CharactersStage* current = nullptr;

// What the story has handed out so far in each book: a card's pack, and whom the character is coupled with.
struct Met {
    // Fields split at semicolons: the character's key name first, then the lines of the card.
    const char* pack;
    const char* couple;
};
// The outer key is the book, the inner one the member's name, both compared exactly as written. A
// cast member with no row here counts as not met.
const std::map<std::string, std::map<std::string, Met>> MET = {
    {"sunvara_4",
     {{"nadia", {"nadia; Coupled; Dance teacher; Never misses a sunrise swim, and expects company", "PLAYER"}},
      {"aurelio", {"aurelio; Single; Sailing instructor; Quiet until someone mentions the regatta", "NONE"}},
      {"kasimir",
       {"kasimir; Taken; Food truck owner; Cooks for everyone, jealous of anyone who cooks back", "belen"}}}},
    {"sunvara_6",
     {{"mireille", {"mireille; Single; Florist; Knows every rumour of the villa before breakfast", ""}},
      {"dario", {"dario; Coupled; Chef; Swears the pool is colder on purpose", "ines"}},
      {"ines", {"ines; Coupled; Architect; Has redrawn the villa twice, on napkins", "dario"}}}},
    {"sunvara_5", {{"yael", {"yael; Single; Surf photographer; Always one wave late", ""}}}},
};

// Each cast member gets an entry with its own narrativeInfo, met or not, while card and couple are
// filled only from a row of MET. In sunvara_5 only yael gets a parsed card; the rest of that cast
// keep a default one.
CharacterCardsSource::Cards CardsOf(std::string_view bookKey) {
    CharacterCardsSource::Cards cards;
    LibraryData* library = App::Library();
    const auto info = library != nullptr ? library->GetBookInfo(bookKey) : nullptr;
    const auto met = MET.find(std::string(bookKey));
    // Without book information the loop runs over an empty temporary vector, and the result is an
    // empty map.
    for (const MarovanPtr& member : info != nullptr ? info->avatarsInfo : std::vector<MarovanPtr>{}) {
        LibraryCharacterCard& entry = cards[member->name];
        entry.narrativeInfo = std::make_shared<NarrativeVarMarovan>();
        if (met == MET.end()) {
            continue;
        }
        if (const auto found = met->second.find(member->name); found != met->second.end()) {
            entry.card = BookCharacterCard::CreateFromCSV(found->second.pack);
            entry.narrativeInfo->couple = found->second.couple;
        }
    }
    return cards;
}

}  // namespace

CharactersStage* CharactersStage::Instance() {
    return current;
}

void CharactersStage::Wake() {
    // What the launch takes before the first runner starts the application: the build profile's environment.
    if (const auto sku = SKUManagerAsset::Load()) {
        Project::Environment() = sku->ActiveEnvironment();
    }
    Runner::Wake();
    current = this;
    // The launch's deployment names the catalogue; the bench starts without a launch.
    DeploymentAccessor::Current().environment.Variables.items.push_back({"LIBRARY_FILE_NAME", "library"});
    // Init finds the file through the variable pushed just above, so that has to come first.
    if (LibraryData* library = App::Library(); library != nullptr && !library->Initialized()) {
        library->Init();
    }
    CharacterCardsSource::Use(CardsOf);
}

void CharactersStage::OnDestroy() {
    CharacterCardsSource::Use({});
    // Another stage may have woken since and taken the pointer; only its holder clears it.
    if (current == this) {
        current = nullptr;
    }
}

void CharactersStage::Show(const std::string& bookKey) {
    // The preview makes the book it shows the current one, whose pictures the layered avatars draw.
    App::SetBook(bookKey);
    BookPreviewCanvasUI::book = bookKey;
    // The page starts over when switched off and on, so the book has to be set before this.
    if (page) {
        page->SetActive(false);
        page->SetActive(true);
    }
}

void CharactersStage::Bind(engine::Fields& fields) {
    Runner::Bind(fields);
    fields.Add("page", page);
}

}  // namespace core::testing
