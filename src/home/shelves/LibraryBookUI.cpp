/*
 * Fills a shelf tile from the catalogue and the player's profile, and turns a tap into a click
 * event that carries the book's key. Setup does the whole job in one pass; Reload and
 * SetProgressSlider repeat their share of it from the stored key and size, so they need an earlier
 * Setup. Parts that are not bound are skipped.
 */
#include "home/shelves/LibraryBookUI.h"

#include <exception>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Runner.h"
#include "core/audio/AudioManager.h"
#include "core/profile/Game.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "home/runner/RunnerLibrary.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<LibraryBookUI>("LibraryBookUI");

LibraryData::BookPtr FindBook(const std::string& bookKey) {
    const LibraryData* library = App::Library();
    return library != nullptr ? library->GetBook(bookKey) : nullptr;
}

void ShowIf(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}
}  // namespace

bool LibraryBookUI::Setup(int size, const std::string& key) {
    // Size and key are stored before anything else, because Reload, SetProgressSlider and OnClick
    // read them from the tile.
    tileSize = size;
    bookKey = key;
    const LibraryData::BookPtr book = FindBook(bookKey);
    if (book == nullptr) {
        base::Log::Warning("LibraryBookUI - Not found book '" + bookKey + "', tile skipped");
        GetObject().SetActive(false);
        return false;
    }
    Reload();
    if (title) {
        title->SetText(book->GetName());
    }
    if (tags) {
        tags->SetText(book->GetTags());
    }
    // An earlier Setup with an unknown key may have hidden this tile, so a found book has to show
    // it again.
    GetObject().SetActive(true);
    Game* game = App::GetGame();
    const int seen = game != nullptr ? game->SeenEpisodesGet(bookKey) : 0;
    // At most one mark shows. With 10 episodes out, 0 seen gives the new-book mark, 7 seen the
    // new-chapters mark and 10 seen neither. Without a game the book counts as never opened.
    const bool neverOpened = seen == 0;
    ShowIf(newIcon, neverOpened);
    ShowIf(newChaptersIcon, !neverOpened && seen < book->episodes);
    SetProgressSlider();
    if (auto* button = GetObject().GetComponent<engine::ui::Button>()) {
        button->AnswerWith([this] { OnClick(); });
    }
    return true;
}

bool LibraryBookUI::Reload() {
    try {
        if (const LibraryData* library = App::Library(); library != nullptr && cover) {
            cover->SetSprite(library->GetCover(bookKey, tileSize));
        }
    } catch (const std::exception&) {
        // A tile without its cover still opens the book.
    }
    return true;
}

void LibraryBookUI::SetProgressSlider() {
    const LibraryData::BookPtr book = FindBook(bookKey);
    Game* game = App::GetGame();
    if (!progress || book == nullptr || game == nullptr) {
        return;
    }
    const int episode = game->PlayingEpisodeGet(bookKey);
    progress->SetRange(0, static_cast<float>(book->episodesTotal));
    progress->SetValueQuietly(static_cast<float>(episode));
    // A player on episode 1 sees no bar. On episode 4 of 20 it shows, with the value 4 on a range
    // of 0 to 20.
    progress->GetObject().SetActive(episode > 1);
}

void LibraryBookUI::OnClick() {
    AudioManager::Play(RunnerLibrary::SOUND_TAP);
    SendClick(CoreEvent{std::string(CLICK_BOOK), bookKey, engine::Ref<engine::Object>(GetObject())});
}

void LibraryBookUI::Bind(engine::Fields& fields) {
    engine::Component::Bind(fields);
    fields.Add("cover", cover)
        .Add("newIcon", newIcon)
        .Add("newChaptersIcon", newChaptersIcon)
        .Add("progress", progress)
        .Add("title", title)
        .Add("tags", tags);
}

}  // namespace core
