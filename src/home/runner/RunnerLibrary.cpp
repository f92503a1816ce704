/*
 * Brings the player to the home scene and runs it from first frame to back key. A static key
 * carries the requested preview across the scene load: Open or OpenNoAds sets it, the next Start
 * uses it up and clears it. Wake hides the page behind a white panel. Start then launches
 * CR_Reload, which adds the shelves over several frames before the banners, the resume card and
 * the next-season offer, since those last steps need the catalogue. Widget clicks and the back key
 * are checked against the preview canvas's state, and character cards are worked out per book on
 * request and kept.
 */
#include "home/runner/RunnerLibrary.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "avatars/cast/Marovans.h"
#include "avatars/creation/CharacterCreationManager.h"
#include "avatars/scene/SceneSkinManager.h"
#include "avatars/wardrobe/ClosetManager.h"
#include "base/Json.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/config/Constants.h"
#include "core/popups/PopupExitGame.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "core/time/NetworkTime.h"
#include "core/time/ServerTime.h"
#include "core/util/ComponentExtensions.h"
#include "economy/phone/MobilePanel.h"
#include "economy/quests/Quest.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "home/banners/Banners.h"
#include "home/banners/BannersUI.h"
#include "home/library/BookInfo.h"
#include "home/library/LibraryData.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibraryCallbacks.h"
#include "home/settings/PopupHUB.h"
#include "home/shelves/LibraryFooterUI.h"
#include "home/shelves/LibraryGroupUI.h"
#include "player/autosave/RuntimeProgress.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/FTUE_Steps.h"
#include "services/cloud/FirebaseManager.h"
#include "story/popups/PopupPromoteNextSeason.h"
#include "story/vars/NarrativeVarsRAM.h"

namespace core {

using runner_library::Verbose;
using runner_library::WhileAlive;

namespace {

// Runs during static initialisation, so the component is known by its name before a scene is
// loaded.
const bool registered = engine::RegisterComponent<RunnerLibrary>("RunnerLibrary");

constexpr std::string_view FOOTER_SEASON = "season";

// The key of the book to preview, when it has released episodes left to play.
std::optional<std::string> BookToPreview(int bookID) {
    // A book at episode 5 of 8 gives its key; one at 8 of 8 gives nothing. A lookup that throws is
    // logged and also gives nothing, so Open still reaches the home scene, just without a preview.
    try {
        const LibraryData* library = App::Library();
        const LibraryData::BookPtr book = library != nullptr ? library->GetBookByID(bookID) : nullptr;
        if (book != nullptr && !book->key.empty() && book->currentEpisode < book->episodes) {
            return book->key;
        }
    } catch (const std::exception& exception) {
        base::Log::Warning(std::string("RunnerLibrary.Open: ") + exception.what());
    }
    return std::nullopt;
}

// The first of the books with the lowest order; null for none.
LibraryData::BookPtr LowestOrder(const std::vector<LibraryData::BookPtr>& books) {
    // The strict comparison keeps the earlier book on a tie: orders 3, 1, 1 give the second entry.
    // The list's own order therefore decides between equals.
    LibraryData::BookPtr lowest;
    for (const LibraryData::BookPtr& book : books) {
        if (lowest == nullptr || book->order < lowest->order) {
            lowest = book;
        }
    }
    return lowest;
}

}  // namespace

// ---- Other screens come home

RunnerLibrary* RunnerLibrary::GetInstance() {
    return App::Runner<RunnerLibrary>();
}

// The request has to be stored before the scene load begins, because the runner that reads it is
// the next one. A book that doesn't qualify overwrites an earlier request with none.
void RunnerLibrary::Open(int bookID) {
    s_openBookKey = BookToPreview(bookID);
    ScreenLoader::Open(Constants::SCENE_LIBRARY, false);
}

// Takes the key as given: unlike Open, it doesn't check that the book exists or has episodes left.
void RunnerLibrary::OpenNoAds(std::optional<std::string> bookKey, bool manualFadeOut) {
    s_openBookKey = std::move(bookKey);
    ScreenLoader::Open(Constants::SCENE_LIBRARY, manualFadeOut);
}

// The zero is a marker, not a time: the next Start sees it and stamps the current time.
void RunnerLibrary::CleanInstance() {
    s_openBookKey.reset();
    newBundlesLastCheck = 0;
}

// ---- Queries

RunnerLibrary::CharacterCards RunnerLibrary::GetCharacterCards(std::string_view bookKey) const {
    // Returns a copy, and an empty set for a book that CalculateCharacterCards has not been run
    // for. An empty answer therefore doesn't prove that the book has no characters.
    const auto found = characterCards.find(std::string(bookKey));
    return found != characterCards.end() ? found->second : CharacterCards{};
}

// Works once per book and runner: later calls return at once, so cards earned after the first call
// don't appear in the kept set. Stored cards are read first, the autosave's are added to the same
// reader, and the merged result is copied out in sorted order.
void RunnerLibrary::CalculateCharacterCards(std::string_view bookKey) {
    const std::string book(bookKey);
    if (characterCards.contains(book)) {
        return;
    }
    Game* game = Game::Instance();
    const int episode = game != nullptr ? game->PlayingEpisodeGet(book) : 1;
    NarrativeVarsRAM& reader = NarrativeVarsRAM::NewFromStoredVars(GetObject(), book, episode);
    // Must be set before AddInProgressCards, which adds the autosave's cards through this
    // reference.
    varsRAM = &reader;
    CharacterCards& cards = characterCards[book];
    AddInProgressCards(book, episode);

    // The keys are collected and sorted first, so the pages' order doesn't depend on how the
    // reader stores its cards.
    std::vector<std::string> carded;
    for (const auto& [key, card] : reader.CharacterCards()) {
        carded.push_back(key);
    }
    std::sort(carded.begin(), carded.end());
    // The Find result can be dereferenced without a check because each key was just taken from the
    // same collection.
    for (const std::string& key : carded) {
        cards.Set(key, LibraryCharacterCard{*reader.CharacterCards().Find(key), reader.GetMarovan(base::ToLower(key))});
    }
    // Counted before the rest of the cast joins, so the log tells the two apart: 3 carded
    // characters and 5 without a card read "3 / 8".
    const std::size_t found = cards.size();

    LibraryData* library = App::Library();
    const std::shared_ptr<BookInfo> info = library != nullptr ? library->GetBookInfo(book, true) : nullptr;
    if (info != nullptr) {
        // Cast members without a card get an empty record, which lets the pages list them too. The
        // lookup ignores case, so a member "Ana" doesn't replace the card already held under
        // "ana".
        for (const auto& member : info->avatarsInfo) {
            if (member != nullptr && !member->name.empty() && !cards.Contains(member->name)) {
                cards.Set(base::ToLower(member->name), LibraryCharacterCard{});
            }
        }
    }
    base::Log::Info(fmt::format("CharacterCards Found <color=yellow> {0} / {1}</color>", found, cards.size()));
}

// The running episode may have handed out cards that are not stored yet: its autosave holds them.
void RunnerLibrary::AddInProgressCards(std::string_view bookKey, int episode) {
    // Autosave trouble is logged and swallowed here, so the cards already in storage are still
    // shown.
    try {
        const std::optional<RuntimeSave> autosave = RuntimeProgress::RuntimeProgress_GetAutosave(bookKey);
        if (!autosave) {
            return;
        }
        // Cards count only for the episode being played: with episode 5 current, an autosave from
        // episode 4 is stale and contributes nothing.
        if (autosave->episodeID != episode) {
            base::Log::Info(fmt::format("× Discard Autosave Playing <b>{0}.{1}</b> due is obsolete.", autosave->bookKey,
                                        autosave->episodeID));
            return;
        }
        base::Log::Info(fmt::format("Found Autosave Playing <b>{0} EP{1:02}</b>", bookKey, episode));
        for (const std::string& pack : autosave->Cards.value_or(std::vector<std::string>{})) {
            const BookCharacterCard card = BookCharacterCard::CreateFromCSV(pack);
            // A pack that yields no key name can't be filed under a character, so it is skipped
            // and the others still go in.
            if (card.keyName.empty()) {
                continue;
            }
            Verbose(" + InProgress Level Card <b>" + card.keyName + "</b>");
            varsRAM->AddBookCharacterCardToList(card.keyName, pack);
        }
    } catch (const std::exception& exception) {
        base::Log::Warning("Exception trying to load in-progress cards...");
        base::Log::Error(exception.what());
    }
}

// Episode 1 is ambiguous: it is the answer both for a book never opened and for one in its first
// episode. A stored player config settles it, giving 0 without one and 1 with one.
int RunnerLibrary::GetBookLastPlayedEpisode(std::string_view bookKey) {
    Game* game = Game::Instance();
    const int episode = game != nullptr ? game->PlayingEpisodeGet(bookKey) : 1;
    return episode == 1 && !HasBookPlayerConfig(bookKey) ? 0 : episode;
}

bool RunnerLibrary::HasBookPlayerConfig(std::string_view bookKey) {
    Game* game = Game::Instance();
    return game != nullptr && !game->PlayerConfigGet(bookKey).empty();
}

// The playing episode has to pass the total: with 10 episodes, 11 means finished, while 10 means
// the last one is still being played. The measure is episodesTotal, not the episodes count
// BookToPreview uses, and a book missing from the catalogue is never finished.
bool RunnerLibrary::IsBookFinished(std::string_view bookKey) {
    const LibraryData* library = App::Library();
    const LibraryData::BookPtr book = library != nullptr ? library->GetBook(bookKey) : nullptr;
    return book != nullptr && book->episodesTotal < GetBookLastPlayedEpisode(bookKey);
}

std::string RunnerLibrary::GetLastPlayedBook() {
    Game* game = Game::Instance();
    return game != nullptr ? game->BookLast() : std::string(DEFAULT_BOOK);
}

bool RunnerLibrary::IsStorePageOpen() const {
    return bookPreviewCanvas && bookPreviewCanvas->IsStorePageOpen();
}

void RunnerLibrary::ShowfloatingButtons() {
    engine::SetActive(floatingButtons, true);
}

void RunnerLibrary::HideFloatingButtons() {
    engine::SetActive(floatingButtons, false);
}

LibraryFooterUI* RunnerLibrary::FooterUI() const {
    return footerUI.Get();
}

void RunnerLibrary::ShowHUB() {
    AudioManager::Play(SOUND_TAP);
    PopupHUB::Show();
}

// The parent itself stays, and empty references among its children are passed over.
void RunnerLibrary::DeleteChilds(engine::Object& parent) {
    for (const engine::Ref<engine::Object>& child : parent.Children()) {
        if (child) {
            engine::Destroy(*child);
        }
    }
}

// ---- The home widgets' clicks and events

bool RunnerLibrary::OnClick(const CoreEvent& event) {
    if (event.eventName == "clickFooter") {
        HideFloatingButtons();
        if (bookPreviewCanvas) {
            bookPreviewCanvas->OnClickFooter(event.eventCode);
        }
    } else if (event.eventName == "clickBook" || event.eventName == "clickBanner") {
        // A banner's book slides in as a shelf's does: opening alone would leave the page hidden under the home.
        if (bookPreviewCanvas && !bookPreviewCanvas->Closing) {
            // A click that arrives while the page is still closing is dropped, though the method
            // returns true all the same.
            OpenBookPreview(event.eventCode);
            bookPreviewCanvas->AnimateAndUpdateUI();
        }
    } else {
        base::Log::Info(fmt::format("BOOK CLICK {0}", event.ToJson()));
    }
    return true;
}

void RunnerLibrary::OpenBookPreview(const std::string& bookKey) {
    HideFloatingButtons();
    if (bookPreviewCanvas) {
        bookPreviewCanvas->Open(bookKey);
    }
}

// Returns true for every event except the daily quest progress, where the mobile panel's own
// answer is passed on, or false when there is no panel. The base runner's result for "showStore"
// is not used.
bool RunnerLibrary::OnEvent(const CoreEvent& event) {
    if (event.eventName == "showStore") {
        Runner::OnEvent(event);
        return true;
    }
    if (event.eventName == "questClaimed" || event.eventName == "updateBadges") {
        if (footerUI) {
            footerUI->RefreshBadges(true);
        }
        return true;
    }
    if (event.eventName == "questProgress_daily") {
        return mobilePanel && mobilePanel->UpdateItem(event);
    }
    base::Log::Info("LIBRARY > " + event.ToString());
    return true;
}

void RunnerLibrary::Bind(engine::Fields& fields) {
    Runner::Bind(fields);
    fields.Add("resumeRoot", resumeRoot)
        .Add("resumeImage", resumeImage)
        .Add("resumeLogo", resumeLogo)
        .Add("resumeText", resumeText)
        .Add("resumeTitle", resumeTitle)
        .Add("resumeTag", resumeTag)
        .Add("resumeButton", resumeButton)
        .Add("verticalGroup", verticalGroup)
        .Add("groupTemplate", groupTemplate)
        .Add("bannersRoot", bannersRoot)
        .Add("bannersGrid", bannersGrid)
        .Add("bannerTemplate", bannerTemplate)
        .Add("bookPreviewCanvas", bookPreviewCanvas)
        .Add("whitePanel", whitePanel)
        .Add("footerUI", footerUI)
        .Add("mobilePanel", mobilePanel)
        .Add("avatarRoot", avatarRoot)
        .Add("floatingButtons", floatingButtons)
        .Method("ShowHUB", [this] { ShowHUB(); });
}

// ---- Start-up

void RunnerLibrary::Wake() {
    // Done before Start, so the shelves are built from freshly read books rather than from the
    // last visit's cache.
    if (LibraryData* library = App::Library()) {
        library->ResetBooksCache();
    }
    GetWorld().GetTime().targetFrameRate = FRAME_RATE;
    if (bookPreviewCanvas) {
        bookPreviewCanvas->GetObject().SetActive(false);
    }
    // Covers the home while it is still being put together; AnimateEntrance fades it out from
    // Start.
    if (whitePanel) {
        whitePanel->SetColor(engine::WHITE);
    }
    if (bookPreviewCanvas) {
        bookPreviewCanvas->Hide();
    }
    Runner::Wake();
    engine::SetActive(avatarRoot, false);
}

void RunnerLibrary::Start() {
    Runner::Start();
    // The first start only records the time, so the marker no longer reads as never checked. Later
    // starts keep the older time, because the value is static and outlives the scene.
    if (newBundlesLastCheck == 0) {
        newBundlesLastCheck = NetworkTime::NowTS();
    }
    SceneSkinManager::ResetTryPremiumOutfit();
    SceneSkinManager::Reset();
    if (bookPreviewCanvas) {
        bookPreviewCanvas->ClearCache();
    }
    // Two reloads running side by side would each add their own set of shelves, so an earlier one
    // is stopped first.
    StopRoutine(reloadRoutine);
    reloadRoutine = StartRoutine(CR_Reload());
    ScreenLoader::FadeOut();
    AnimateEntrance();
    // Offline, the start-up popups are not scheduled here at all.
    if (App::Internet()) {
        WaitForServerTime();
    }
    if (s_openBookKey) {
        HideFloatingButtons();
        if (bookPreviewCanvas) {
            bookPreviewCanvas->PrepareOpen(*s_openBookKey);
        }
        if (footerUI) {
            footerUI->SelectAfterTransition(std::string(FOOTER_SEASON));
        }
        // Cleared once used; otherwise every later return home would open the same preview again.
        s_openBookKey.reset();
    }
    // The home step is reported only while the landmark stands exactly at the completed episode;
    // at any other value nothing is sent.
    if (Game* game = Game::Instance();
        game != nullptr && game->FTUE_Landmark() == static_cast<int>(FTUE_Steps::STEP_021_EPISODE_COMPLETED)) {
        Analytics::Send_FTUE(FTUE_Steps::STEP_022_HOME);
    }
    CheckNewVersion();
    AudioManager::PlayMusic(MUSIC_HOME);
    // Asking for the daily set's status refreshes it when its time has come.
    if (Quest* quests = Quest::Instance()) {
        quests->GetGroupStatusList(Quest::Group::daily);
    }
}

// The shelves close up from wide gaps while the white panel fades away.
void RunnerLibrary::AnimateEntrance() {
    if (verticalGroup) {
        // Set by hand so the wide gap is there before the tween's first step. OutCubic does most
        // of the closing early: after 0.25 of the 0.5 seconds, seven eighths of the way from 200
        // to 38 is done, leaving a gap of about 58.
        verticalGroup->SetSpacing(SHELVES_SPACING_FROM);
        engine::motion::Tween::Number(*verticalGroup, SHELVES_SPACING_FROM, SHELVES_SPACING_TO, ENTRANCE_SECONDS,
                                      [group = verticalGroup](float spacing) { group->SetSpacing(spacing); })
            .SetEase(engine::motion::Ease::OutCubic);
    }
    if (whitePanel) {
        engine::motion::Tween::Fade(*whitePanel, 0, ENTRANCE_SECONDS);
    }
}

// The timed popups need a time the player cannot move; without one they wait for the next fetch.
void RunnerLibrary::WaitForServerTime() {
    if (ServerTime::IsValid()) {
        StartRoutine(CR_StartupPopups());
        return;
    }
    // A one-shot subscription: the handler removes itself before starting the popups, so a later
    // fetch doesn't start them twice, and the emptied handle tells OnDestroy there is nothing left
    // to remove.
    serverTimeFetched = ServerTime::OnFetch().Subscribe(*this, [this] {
        ServerTime::OnFetch().Unsubscribe(serverTimeFetched);
        serverTimeFetched = {};
        StartRoutine(CR_StartupPopups());
    });
}

void RunnerLibrary::OnDestroy() {
    // Still set when the scene is left before the time arrived; the callback uses this runner and
    // must not outlive it.
    if (serverTimeFetched) {
        ServerTime::OnFetch().Unsubscribe(serverTimeFetched);
    }
    // A home left before its wardrobe opened takes down the overlay it put up, which would stand over the next
    // scene for good.
    if (closetDelayed) {
        App::HideLoadingFast();
    }
}

void RunnerLibrary::OnPause(bool paused) {
    if (!paused) {
        LookForNewBundles();
    }
}

// ---- Shelves, banners and the resume card

engine::Routine RunnerLibrary::CR_Reload() {
    // Without a catalogue the work goes to the downloader, with this runner as its client, and the
    // routine ends. Otherwise it adds the shelves one frame at a time, then the banners, the
    // resume card and the season offer. Each wait lets the scene change, so what is used
    // afterwards is checked again.
    LibraryData* library = App::Library();
    if (library == nullptr || library->GetFileInfo() == nullptr) {
        // Whatever this download brings, the shelves stay empty until the home scene loads again.
        if (DownloadManager* downloader = DownloadManager::Instance()) {
            downloader->Open(this, true);
        } else {
            base::Log::Warning("NOT FOUND DOWNLOADER!");
            PopupInfo::Show("networkError", "unableToConnect");
            if (bookPreviewCanvas) {
                // No content can arrive now, and a preview left marked as opening would keep the
                // back key blocked through IsBlockedBack.
                bookPreviewCanvas->Opening = false;
            }
        }
        co_return;
    }
    if (groupTemplate) {
        // The template is just the pattern for the copies, which are placed beside it, so it stays
        // hidden itself.
        groupTemplate->GetObject().SetActive(false);
        for (const LibraryData::BookGroupPtr& group : library->GetSortedBooksGroups()) {
            LibraryGroupUI& shelf = engine::Instantiate(*groupTemplate, groupTemplate->GetObject().Parent());
            // A group that Setup turns down leaves no empty shelf behind, and costs no frame,
            // since the loop moves on before the wait.
            if (!shelf.Setup(group->key)) {
                engine::Destroy(shelf.GetObject());
                continue;
            }
            shelf.GetObject().SetActive(true);
            // One shelf per frame spreads the building cost instead of stalling the entrance. The
            // template may be gone when the routine resumes, hence the check that follows.
            co_await engine::NextFrame();
            if (!groupTemplate) {
                co_return;
            }
        }
    }
    UpdateBanners();
    // UpdateResume and UpdateNextBookPrompt read the catalogue without a null check of their own,
    // so it has to be confirmed here after the waits.
    if (App::Library() == nullptr) {
        co_return;
    }
    const LibraryData::BookPtr lastBook = FindLastPlayedBook();
    if (lastBook == nullptr) {
        HideResume();
        co_return;
    }
    UpdateResume(*lastBook);
    UpdateNextBookPrompt(*lastBook);
}

void RunnerLibrary::UpdateBanners() {
    if (bannersGrid) {
        bannersGrid->SetCellSize(BANNER_CELL);
        // The fixed cell is a stand-by size; the real one is worked out at the end of the frame,
        // from the width the grid has by then.
        ComponentExtensions::DoOnEndOfFrame(*this, [this] { FitBannerCells(); });
    }
    if (bannerTemplate) {
        bannerTemplate->GetObject().SetActive(false);
        for (const Banners::Banner& banner : Banners::GetActiveBanners()) {
            BannersUI& tile = engine::Instantiate(*bannerTemplate, bannerTemplate->GetObject().Parent());
            tile.GetObject().SetActive(true);
            // Init runs on an active tile, and its answer decides whether the tile stays visible.
            // A refused tile is hidden, not destroyed as a refused shelf is.
            tile.GetObject().SetActive(tile.Init(banner));
        }
    }
    if (bannersRoot) {
        // Comes after the instantiating, since anything added later under the same parent would
        // end up behind the block in sibling order.
        bannersRoot->SetAsLastSibling();
    }
}

// A banner fills the grid's width, less its margins, at four times as wide as high.
void RunnerLibrary::FitBannerCells() {
    if (!bannersGrid) {
        return;
    }
    // A grid 1150 wide gives cells of 1080 by 270.
    const float width = bannersGrid->GetTransform().LocalRect().width - BANNER_MARGIN;
    bannersGrid->SetCellSize({width, width / 4});
}

// Despite being const, it can change the profile: a last book missing from the catalogue is
// replaced there by the default one, so the next visit doesn't meet the bad key again. The result
// is still null when the default book is missing too, or when the lookup throws.
LibraryData::BookPtr RunnerLibrary::FindLastPlayedBook() const {
    const LibraryData* library = App::Library();
    Game* game = Game::Instance();
    if (library == nullptr || game == nullptr) {
        return nullptr;
    }
    try {
        const std::string key = game->BookLast();
        if (LibraryData::BookPtr book = library->GetBook(key)) {
            return book;
        }
        base::Log::Warning("Invalid Playing Book " + key);
        game->SetBookLast(DEFAULT_BOOK);
        return library->GetBook(game->BookLast());
    } catch (const std::exception& exception) {
        base::Log::Warning(std::string("Error getting last played book:") + exception.what());
    }
    return nullptr;
}

// Needs the catalogue to be loaded, which CR_Reload checks before calling. The pieces of the card
// are each optional.
void RunnerLibrary::UpdateResume(const LibraryData::Book& book) {
    const LibraryData* library = App::Library();
    if (resumeImage) {
        resumeImage->SetSprite(library->GetCover(book.key, RESUME_COVER_TILE));
    }
    if (resumeLogo) {
        resumeLogo->SetSprite(library->GetCover(book.key, RESUME_LOGO_TILE));
    }
    if (resumeText) {
        resumeText->SetText(library->GetEpisodeResume(book.key));
    }
    if (resumeTitle) {
        resumeTitle->SetText(book.name);
    }
    if (resumeTag) {
        resumeTag->SetText(book.GetTags());
    }
    if (resumeButton) {
        // The handler keeps a copy of the key, not the book, because the reference is good only
        // for this call while the button can be tapped much later.
        resumeButton->AnswerWith(WhileAlive(*this, [key = book.key](RunnerLibrary& runner) {
            AudioManager::Play(SOUND_TAP);
            runner.OpenBookPreview(key);
        }));
    }
}

// Neither the last played book nor the default one is in the catalogue: there is nothing to resume.
void RunnerLibrary::HideResume() {
    // Hiding the root covers all the pieces, so they are handled one by one only when no root is
    // set. UpdateResume doesn't switch any of them back on.
    if (resumeRoot) {
        resumeRoot->SetActive(false);
        return;
    }
    engine::SetActive(resumeImage, false);
    engine::SetActive(resumeLogo, false);
    engine::SetActive(resumeText, false);
    engine::SetActive(resumeTitle, false);
    engine::SetActive(resumeTag, false);
    engine::SetActive(resumeButton, false);
}

// Offered on every visit while the last played book is finished and another season waits to be played.
void RunnerLibrary::UpdateNextBookPrompt(const LibraryData::Book& lastBook) {
    if (!FirebaseManager::GetPromptNextSeason() || !IsBookFinished(lastBook.key)) {
        return;
    }
    const LibraryData* library = App::Library();
    std::vector<LibraryData::BookPtr> candidates;
    // Leaves out the book just finished, the hidden one and those already completed. The choice
    // then goes by order alone, so a skipped season comes first: after finishing order 3, with 2
    // and 4 still open, 2 is offered.
    for (const LibraryData::BookPtr& book : library->GetAllBooks()) {
        if (book->key != lastBook.key && book->key != HIDDEN_BOOK && !library->IsBookCompleted(book->key)) {
            candidates.push_back(book);
        }
    }
    const LibraryData::BookPtr next = LowestOrder(candidates);
    if (next == nullptr) {
        return;
    }
    // The prompt calls its hide callback after the start one: a season started is not also declined.
    const auto started = std::make_shared<bool>(false);
    // Both callbacks hold the same flag through the shared pointer. A plain bool copied into each
    // would still read false in the hide callback and report a refusal right after a start.
    PopupPromoteNextSeason::Show(next,
                                 WhileAlive(*this,
                                            [next, started](RunnerLibrary&) {
                                                if (!*started) {
                                                    Analytics::Send_NextSeasonPrompt(next->name, false);
                                                }
                                            }),
                                 WhileAlive(*this, [next, started](RunnerLibrary&) {
                                     *started = true;
                                     Analytics::Send_NextSeasonPrompt(next->name, true);
                                     // Goes through a fresh load of the home scene, so Open's
                                     // check applies again: a season with no released episode left
                                     // brings up the home page without a preview.
                                     RunnerLibrary::Open(next->GetID());
                                 }));
}

// ---- The back key

void RunnerLibrary::Update() {
    engine::ui::UiSystem* ui = engine::ui::UiSystem::CurrentOrNull();
    if (ui != nullptr && ui->Events().BackPressed()) {
        HandleBackKey();
    }
}

// The order sets who gets the key: a moving or caching preview and a reward on show swallow it,
// then avatar creation and the wardrobe may use it. The exit question comes last.
void RunnerLibrary::HandleBackKey() {
    // A reward on show is collected by a tap, not left with the back key.
    if (IsBlockedBack() || RewardClaim::Find() != nullptr) {
        return;
    }
    // The avatar-creation screen and the wardrobe, when one is open over home, take the key first.
    if (CharacterCreationManager::HandleEscape() || ClosetManager::HandleEscape()) {
        return;
    }
    const PopupManager* popups = PopupManager::Instance();
    // With a popup already on show the key does nothing here, which keeps the exit question from
    // stacking on top of it. A missing manager counts as no popup showing.
    if (popups == nullptr || !popups->IsShowingPopups()) {
        PopupExitGame::Show("");
    }
}

// Any one of the three states blocks the key; the order of the tests matters only for which reason
// is logged when several hold. Without a preview canvas nothing is blocked.
bool RunnerLibrary::IsBlockedBack() const {
    if (!bookPreviewCanvas) {
        return false;
    }
    if (bookPreviewCanvas->Closing) {
        base::Log::Info("Blocked BACK due to Preview Canvas Closing...");
    } else if (bookPreviewCanvas->Opening) {
        base::Log::Info("Blocked BACK due to Preview Canvas Opening...");
    } else if (bookPreviewCanvas->IsCaching) {
        base::Log::Info("Blocked BACK due to Preview Canvas Caching...");
    } else {
        return false;
    }
    return true;
}

}  // namespace core
