// The panel's life, its book and episode lists, and the QA play of the chosen episode through the downloader.
// The other actions are in PopupDebugActions.cpp.
#include "story/qa/PopupDebugNavigation.h"

#include <charconv>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "core/scenes/ScreenLoader.h"
#include "economy/quests/Quest.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "home/library/LibraryData.h"
#include "player/canvas/NarrativeCanvas.h"

namespace core {

namespace {

// Registration happens as a side effect of initialising this constant; the name is the same text
// as TEMPLATE, by which Show asks for the panel, so the two must change together.
const bool registered = engine::RegisterComponent<PopupDebugNavigation>("PopupDebugNavigation");

constexpr std::string_view EPISODE_ENTRY = "Episode {0:00}";
// Used as the importer choice when no preferences exist or nothing has been stored yet.
constexpr int DISABLED = static_cast<int>(Constants::NarrativeImporter::disabled);
// "episode " before the number of an episode entry.
constexpr std::size_t EPISODE_ENTRY_PREFIX = 8;

// The entry of that text, compared in lower case; the first entry when none matches.
int IndexOf(const std::vector<std::string>& entries, std::string_view text) {
    // Lowered once before the loop. Because 0 also means "no match", a caller cannot tell a
    // missing entry from the first one.
    const std::string wanted = base::ToLower(text);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (base::ToLower(entries[i]) == wanted) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// Relies on from_chars leaving the number untouched when no digit comes first or the value
// overflows, so such text gives 0. Leading zeros are harmless and parsing stops at the first other
// character: "03" gives 3.
int LeadingNumber(std::string_view text) {
    int number = 0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

// 0 for the test entry, else the number after "Episode ".
int EpisodeNumber(std::string_view entry) {
    // The comparison is case-sensitive, so the entry must already be lower-cased, as
    // StoreSelection leaves it.
    if (entry.starts_with("test")) {
        return 0;
    }
    // "episode 03" is cut after eight characters to "03" and gives 3. An empty or shorter entry
    // gives 0 without calling substr, which would throw for a start beyond the end.
    return entry.size() > EPISODE_ENTRY_PREFIX ? LeadingNumber(entry.substr(EPISODE_ENTRY_PREFIX)) : 0;
}

// The number after the "_" of a book key.
int BookNumber(std::string_view bookKey) {
    // The first underscore counts: "book_12" gives 12, and a key without an underscore gives 0.
    const std::size_t underscore = bookKey.find('_');
    return underscore == std::string_view::npos ? 0 : LeadingNumber(bookKey.substr(underscore + 1));
}

// The result goes through the reference, and a non-null one on entry ends the search at once.
// Roots are taken in order, each root's own name before its descendants, so the first match wins.
void FindIn(const engine::Scene& scene, std::string_view name, engine::Object*& found) {
    for (const engine::Ref<engine::Object>& root : scene.Roots()) {
        if (found != nullptr) {
            return;
        }
        if (root && root->Name() == name) {
            found = root.Get();
        } else if (root) {
            found = root->FindDeep(name);
        }
    }
}

}  // namespace

// --- The hidden home-screen objects.

HiddenObjects HiddenObjects::Find(const std::vector<std::string>& names) {
    // Takes at most one object per name, with the active scene preferred over the kept scene.
    // Nothing is hidden here; that is left to Hide.
    HiddenObjects found;
    engine::World& world = engine::World::Current();
    for (const std::string& name : names) {
        engine::Object* object = nullptr;
        FindIn(world.ActiveScene(), name, object);
        if (object == nullptr) {
            FindIn(world.KeptScene(), name, object);
        }
        if (object != nullptr) {
            // The active state has to be recorded before Hide runs, since Show relies on it to
            // leave alone what was already hidden.
            found.objects.push_back({name, engine::Ref<engine::Object>(*object), object->ActiveSelf()});
        }
    }
    return found;
}

void HiddenObjects::Hide() const {
    for (const Found& found : objects) {
        if (found.object) {
            found.object->SetActive(false);
        }
    }
}

// Objects that were inactive when found are skipped, as are references that have become empty, so
// calling this twice does no harm.
void HiddenObjects::Show() const {
    for (const Found& found : objects) {
        if (found.object && found.wasActive) {
            found.object->SetActive(true);
        }
    }
}

// --- Opening and closing.

PopupDebugNavigation::LastChoice& PopupDebugNavigation::Last() {
    // Held by the current World rather than by the panel, so a newly made panel can read what an
    // earlier one stored.
    return engine::World::Current().State<LastChoice>();
}

// Returns null when the template cannot be made or is of another type; the callback is then
// dropped without being called.
PopupDebugNavigation* PopupDebugNavigation::Show(HideCall onHide) {
    auto* popup = dynamic_cast<PopupDebugNavigation*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        return nullptr;
    }
    // Set before the popup is shown, so that a close at any later moment already finds the
    // callback.
    popup->onHide = std::move(onHide);
    PopupManager::Show(popup);
    return popup;
}

// The new panel gets no hide callback; whatever the earlier panel was given is not carried over.
void PopupDebugNavigation::Reopen(const HiddenObjects& hidden) {
    hidden.Show();
    Show();
}

void PopupDebugNavigation::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("BookDrop", BookDrop)
        .Add("EpisodeDrop", EpisodeDrop)
        .Add("AchievementDrop", AchievementDrop)
        .Add("_popupsInputField", _popupsInputField)
        .Add("_importer", _importer)
        .Add("hideList", hideList);
    // The importer's handler is not among these names: ConnectImporter subscribes it in code, and
    // Close takes it off again.
    fields.Method("OnChangeBook", [this] { OnChangeBook(); })
        .Method("OnChangeEpisode", [this] { OnChangeEpisode(); })
        .Method("TestEpisode", [this] { TestEpisode(); })
        .Method("OnTestPopup", [this](std::string_view name) { OnTestPopup(name); })
        .Method("AddAchievementStep", [this] { AddAchievementStep(); })
        .Method("TestPopup", [this] { TestPopup(); })
        .Method("ShowMediationDebugger", [this] { ShowMediationDebugger(); })
        .Method("ShowInterstitial", [this] { ShowInterstitial(); })
        .Method("ShowRewarded", [this] { ShowRewarded(); })
        .Method("ResetAssetsBundleCache", [this] { ResetAssetsBundleCache(); })
        .Method("ResetProgress", [this] { ResetProgress(); })
        .Method("DeletePlayerScreenshots", [this] { DeletePlayerScreenshots(); })
        .Method("OnResetPurchases", [this] { OnResetPurchases(); })
        .Method("ReopenDebug", [this] { ReopenDebug(); });
}

// The book list is pruned to the catalogue before the current book and the last episode are looked up in it, so
// that opening the panel keeps both.
void PopupDebugNavigation::Start() {
    Popup::Start();
    cacheHideList = HiddenObjects::Find(hideList);
    PruneBooks();
    SelectCurrentBookAndEpisode();
    ConnectImporter();
    FillAchievements();
}

// Entries are compared in lower case but kept as they were written. Without a library nothing is
// kept, and the empty list makes SelectCurrentBookAndEpisode stop early.
void PopupDebugNavigation::PruneBooks() {
    const LibraryData* library = App::Library();
    if (!BookDrop) {
        return;
    }
    std::vector<std::string> kept;
    for (const std::string& entry : BookDrop->Options()) {
        if (library != nullptr && library->GetBook(std::string_view(base::ToLower(entry)))) {
            kept.push_back(entry);
        }
    }
    BookDrop->SetOptions(std::move(kept));
}

void PopupDebugNavigation::SelectCurrentBookAndEpisode() {
    if (!BookDrop || BookDrop->Options().empty()) {
        return;
    }
    // A current book that is not in the pruned list falls back to entry 0, and UpdateEpisodeList
    // then makes that first book the current one.
    const int book = IndexOf(BookDrop->Options(), App::Book());
    BookDrop->SetValueQuietly(book);
    UpdateEpisodeList(book);
    if (EpisodeDrop) {
        // Must follow UpdateEpisodeList, which refills the list and puts it back on entry 0. If
        // the last choice was "episode 07" and this book has five released episodes, nothing
        // matches and the first entry stays chosen.
        EpisodeDrop->SetValueQuietly(IndexOf(EpisodeDrop->Options(), Last().s_episodeKey));
    }
}

void PopupDebugNavigation::ConnectImporter() {
    if (!_importer) {
        return;
    }
    // The subscription is kept so that Close can end it before the panel is handed back to the
    // popup manager.
    importerListener =
        _importer->onValueChanged.Subscribe(*this, [this](int value) { OnImporterDropdownChange(value); });
    const engine::Preferences* preferences = Device::Preferences();
    // The dropdown's index is itself the stored value, so its entries must stand in the order of
    // the NarrativeImporter values.
    const int stored =
        preferences != nullptr ? preferences->GetInt(Constants::PREFS_NARRATIVE_IMPORTER, DISABLED) : DISABLED;
    _importer->SetValueQuietly(stored);
}

// Every quest category but none, in the order the quest manager knows them.
void PopupDebugNavigation::FillAchievements() {
    if (!AchievementDrop) {
        return;
    }
    std::vector<std::string> names;
    for (const Quest::Category category : Quest::AllCategories()) {
        if (category != Quest::Category::none) {
            names.push_back(Quest::CategoryName(category));
        }
    }
    AchievementDrop->SetOptions(std::move(names));
}

// Other tags are ignored. This is the tester's own way out, so the hide callback runs after it.
void PopupDebugNavigation::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    if (Tag(buttonTag) == "close") {
        Close(onHide);
    }
}

// Only the first call has any effect; the callback of a later one is dropped. Called without an
// argument it does not fall back on onHide, so a caller who wants that callback must pass it.
void PopupDebugNavigation::Close(HideCall afterClose) {
    if (closing) {
        return;
    }
    // Also read by OnFinishDownload, which must not start an episode from a panel on its way out.
    closing = true;
    if (_importer && importerListener) {
        _importer->onValueChanged.Unsubscribe(importerListener);
        importerListener = {};
    }
    PopupManager::Done(this, std::move(afterClose));
}

// --- The lists.

std::string PopupDebugNavigation::SelectedText(const engine::Ref<engine::ui::Dropdown>& dropdown) const {
    if (!dropdown) {
        return {};
    }
    const std::vector<std::string>& entries = dropdown->Options();
    const int index = dropdown->Value();
    // An index outside the list, such as -1 or any index in an empty list, gives an empty string
    // instead of reading past the entries.
    return index >= 0 && index < static_cast<int>(entries.size()) ? entries[static_cast<std::size_t>(index)] : "";
}

// Refilling the list puts the episode back on the first entry but does not store the choice;
// PlaySelected reads both dropdowns again for that reason.
void PopupDebugNavigation::OnChangeBook() {
    if (BookDrop) {
        UpdateEpisodeList(BookDrop->Value());
    }
}

// Also switches the current book, not just the list. A bad index or an unknown book returns before
// anything is changed.
void PopupDebugNavigation::UpdateEpisodeList(int bookIndex) {
    if (!BookDrop || bookIndex < 0 || bookIndex >= static_cast<int>(BookDrop->Options().size())) {
        return;
    }
    const std::string key = base::ToLower(BookDrop->Options()[static_cast<std::size_t>(bookIndex)]);
    const LibraryData* library = App::Library();
    const LibraryData::BookPtr book = library != nullptr ? library->GetBook(std::string_view(key)) : nullptr;
    if (!book) {
        PopupInfo::ShowLiteral("DEBUG", "Book " + key + " not found");
        return;
    }
    const int released = book->GetEpisodesReleased();
    base::Log::Info(base::Format("Book {0}, Released Episodes {1}", key, released));
    std::vector<std::string> entries;
    // With three released episodes the list is "Episode 01", "Episode 02", "Episode 03" and the
    // test entry; with none, the test entry stands alone.
    for (int episode = 1; episode <= released; ++episode) {
        entries.push_back(base::Format(EPISODE_ENTRY, episode));
    }
    entries.emplace_back(TEST_ENTRY);
    if (EpisodeDrop) {
        EpisodeDrop->SetOptions(std::move(entries));
        EpisodeDrop->SetValueQuietly(0);
    }
    // IsPackageNeededNow asks for the packages of the current book, so this has to be done before
    // TestEpisode opens the downloader.
    App::SetBook(key);
}

// Lower-cased here because EpisodeNumber and the book key expect it. A missing dropdown stores an
// empty string.
void PopupDebugNavigation::StoreSelection() {
    LastChoice& last = Last();
    last.s_bookKey = base::ToLower(SelectedText(BookDrop));
    last.s_episodeKey = base::ToLower(SelectedText(EpisodeDrop));
}

void PopupDebugNavigation::OnChangeEpisode() {
    StoreSelection();
    base::Log::Info("Changed Episode to BOOK-" + Last().s_bookKey + " EP-" + Last().s_episodeKey);
}

void PopupDebugNavigation::OnImporterDropdownChange(int value) {
    if (engine::Preferences* preferences = Device::Preferences()) {
        preferences->SetInt(Constants::PREFS_NARRATIVE_IMPORTER, value);
        // Saved at once rather than left for a later save.
        preferences->Save();
    }
}

// --- Playing the chosen episode.

void PopupDebugNavigation::TestEpisode() {
    DownloadManager* downloader = DownloadManager::Instance();
    if (downloader == nullptr) {
        // Copied before closing, and again into the callback, so that reopening does not depend on
        // this panel still existing.
        const HiddenObjects hidden = cacheHideList;
        Close();
        PopupInfo::Show("DEBUG", "Unable to find DownloadManager...", [hidden] { Reopen(hidden); });
        return;
    }
    // From here the downloader drives the panel: it asks IsPackageNeededNow about packages,
    // reports a needed download to OnNeedsDownload, and the end to OnFinishDownload, which plays
    // the episode.
    downloader->Open(this, true);
}

bool PopupDebugNavigation::IsPackageNeededNow(const std::string& packageName) {
    const std::string name = base::ToLower(packageName);
    // Both the package name and the book key are lowered, so a difference in case does not leave
    // the book's content out.
    return DownloadManager::IsBasePackage(name) || name.starts_with("game/" + base::ToLower(App::Book()));
}

// The size is only logged; the download starts without asking the tester.
void PopupDebugNavigation::OnNeedsDownload(int kb) {
    base::Log::Info("DEBUG - Needs Download:" + std::to_string(kb) + " KB");
    if (DownloadManager* downloader = DownloadManager::Instance()) {
        downloader->DoDownload();
    }
}

// Nothing to do for a single package: playing waits for the whole download to finish.
void PopupDebugNavigation::OnCompletedLoadPackage(const std::string& /*bundleName*/) {}

// Whatever the download's outcome, the episode plays, unless the panel was closed or destroyed meanwhile.
void PopupDebugNavigation::OnFinishDownload(DownloadManager::Error /*err*/) {
    if (closing || IsDestroying() || GetObject().IsDestroying()) {
        return;
    }
    PlaySelected();
}

void PopupDebugNavigation::PlaySelected() {
    // The dropdowns are read afresh, because choosing a book changes the episode list without
    // storing the choice.
    StoreSelection();
    const LastChoice& last = Last();
    const int episode = EpisodeNumber(last.s_episodeKey);
    LibraryData* library = App::Library();
    if (library == nullptr) {
        return;
    }
    if (const LibraryData::BookPtr current = library->GetBook()) {
        current->currentEpisode = episode;
    }
    const int bookNumber = BookNumber(last.s_bookKey);
    // The book is found by its number, not its key: "book_5" looks up 5. If that fails the panel
    // stays open, so another book can be chosen.
    const LibraryData::BookPtr book = library->GetBookByID(bookNumber);
    if (!book) {
        PopupInfo::ShowLiteral("DEBUG", "Book " + last.s_bookKey + " not found");
        return;
    }
    App::SetBook(book->key);
    // The parameters must be complete before the book's scene is opened below. Episode 0 stands
    // for the test entry.
    NarrativeCanvas::sharedParams.SetupFromBookEpisode(bookNumber, episode);
    NarrativeCanvas::sharedParams.SetQA_Mode();
    ScreenLoader::Open(book->GetBookScene(), true);
    // Closing comes last and sets the closing flag, so a further end-of-download call cannot play
    // the episode again.
    Close(onHide);
}

}  // namespace core
