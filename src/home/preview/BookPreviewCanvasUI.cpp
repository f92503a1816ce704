/*
 * Takes one book's page from the request to open it to the moment it is hidden, and switches the
 * canvas between that page and the inbox, store and character pages. Open picks the book and
 * raises "openPreview" on the home runner; OpenPreview then shows the canvas and starts the
 * episode list, and OnFinishOpen ends the opening. Close slides the page roots away, and Hide
 * switches the canvas off. The Opening and Closing flags refuse a new opening while either is set,
 * so a path that gives up early has to clear the flag it leaves behind.
 */
#include "home/preview/BookPreviewCanvasUI.h"

#include <exception>
#include <memory>

#include "avatars/closet/Closet.h"
#include "avatars/wardrobe/ClosetManager.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/config/Constants.h"
#include "core/popups/PopupInfo.h"
#include "core/profile/Game.h"
#include "economy/chest/EndOfDayChestBanner.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "home/preview/EpisodePreview.h"
#include "home/runner/RunnerLibrary.h"
#include "home/share/PopupShare.h"
#include "home/shelves/LibraryFooterUI.h"
#include "services/analytics/Analytics.h"
#include "services/content/DownloadManager.h"
#include "story/popups/PopupNarrativeReset.h"
#include "story/stage/TransitionFX.h"

namespace core {

namespace {

using engine::motion::Ease;
using engine::motion::Tween;

// Registration is a side effect of initialising this constant, so it happens during static
// initialisation, before any code here is called.
const bool registered = engine::RegisterComponent<BookPreviewCanvasUI>("BookPreviewCanvasUI");

constexpr std::string_view SOUND_TAP = "Ui_Tap_Basic";
// These keys are shared: OnClickFooter compares the footer's key with them, AnimateRoot picks the
// root to slide by them, and AnimateAndUpdateUI hands the season one to the footer.
constexpr std::string_view PAGE_SEASON = "season";
constexpr std::string_view PAGE_INBOX = "inbox";
constexpr std::string_view PAGE_STORE = "store";
constexpr std::string_view PAGE_HOME = "home";
// Where a page waits off the screen, to the right, before it slides in.
constexpr float OFF_SCREEN_X = 2048;
constexpr float SLIDE_IN_SECONDS = 0.25f;
constexpr float SLIDE_OUT_SECONDS = 0.25f;
constexpr float CHARACTERS_SLIDE_OUT_SECONDS = 0.125f;
// Longer than the 0.25 s slide-out, so the pages have left the screen before CR_Close calls Hide.
// Raise it along with SLIDE_OUT_SECONDS, or the canvas vanishes in mid-slide.
constexpr double CLOSE_SECONDS = 0.3;
constexpr float MARK_POP_SECONDS = 0.3f;
constexpr float MARK_POP_DELAY = 0.25f;

void SetAllShown(const std::vector<engine::Ref<engine::Object>>& objects, bool shown) {
    for (const engine::Ref<engine::Object>& object : objects) {
        engine::SetActive(object, shown);
    }
}

// Changes x alone and keeps the y the root already has; an unset reference is ignored, so a page
// may lack a root.
void SetX(const engine::Ref<engine::Object>& root, float x) {
    if (root) {
        engine::Transform& transform = root->GetTransform();
        transform.SetAnchoredPosition({x, transform.AnchoredPosition().y});
    }
}

void KillTweens(const engine::Ref<engine::Object>& root) {
    if (root) {
        engine::motion::TweenSystem::Of(root->GetWorld()).KillTweensOf(*root);
    }
}

}  // namespace

// --- Opening and closing.

void BookPreviewCanvasUI::Open(const std::string& bookKey) {
    // A second tap during an opening or a closing is dropped, not queued.
    if (Opening || Closing) {
        return;
    }
    LibraryData* library = App::Library();
    if (library == nullptr || library->GetBook(bookKey) == nullptr) {
        base::Log::Warning("Unable to open the preview of a book the catalogue lacks: " + bookKey);
        return;
    }
    // The catalogue was checked just above, so PrepareOpen finds the book and currentBook can be
    // read without a check below.
    PrepareOpen(bookKey);
    // Stays set after this method returns normally. OnFinishOpen clears it once the list is up;
    // until then further calls to Open are refused and the footer's home tab does nothing.
    Opening = true;
    const std::string key = currentBook->key;
    if (library->GetBookInfo(key, false) == nullptr) {
        NeedsDownload(key);
        return;
    }
    if (Runner() == nullptr) {
        base::Log::Warning("No home runner to open the preview of " + key);
        Opening = false;
        return;
    }
    RaiseGameEvent("openPreview", key);
}

void BookPreviewCanvasUI::NeedsDownload(const std::string& bookKey) {
    base::Log::Info("NEEDS DOWNLOAD");
    RunnerLibrary* runner = Runner();
    DownloadManager* downloader = DownloadManager::Instance();
    if (runner != nullptr && downloader != nullptr) {
        // The event to raise after the download is stored before the download is asked for, so it
        // is already in place whatever Open answers. It is the same "openPreview" that Open raises
        // when the information file is present.
        runner->SetPendingDownloadNextEvent({"openPreview", bookKey, bookKey});
        App::ShowLoading(true);
        // Refused while another download runs: the request stays pending for that one's end, and the player is
        // not left behind the overlay meanwhile.
        if (!downloader->Open(runner, true)) {
            App::HideLoadingFast();
            Opening = false;
        }
        return;
    }
    base::Log::Warning("NOT FOUND DOWNLOADER!");
    PopupInfo::Show("networkError", "unableToConnect");
    Opening = false;
}

void BookPreviewCanvasUI::PrepareOpen(const std::string& bookKey) {
    LibraryData* library = App::Library();
    LibraryData::BookPtr found = library != nullptr ? library->GetBook(bookKey) : nullptr;
    if (found == nullptr) {
        base::Log::Warning("PrepareOpen - Book not in the catalogue: " + bookKey);
        return;
    }
    // The key has to be read before the move on the next line, which leaves found without its
    // book. The catalogue's own spelling of the key is kept, not the caller's.
    book = found->key;
    currentBook = std::move(found);
    App::SetBook(book);
    if (Game* game = App::GetGame()) {
        game->SetBookLast(book);
    }
    ShowPlayButton();
}

void BookPreviewCanvasUI::ShowPlayButton() {
    const LibraryData* library = App::Library();
    // Hidden too when there is no current book or no library, since completion cannot be asked for
    // then.
    engine::SetActive(playButton,
                      currentBook != nullptr && library != nullptr && !library->IsBookCompleted(currentBook->key));
}

void BookPreviewCanvasUI::OpenPreview(const std::string& bookKey) {
    // The runner's answer may name another book than the one Open prepared, or come without Open
    // at all, so the book is prepared here when it differs. The comparison lowers only the
    // incoming key, which means that catalogue keys have to be in lower case to match.
    if (currentBook == nullptr || currentBook->key != base::ToLower(bookKey)) {
        PrepareOpen(bookKey);
    }
    // PrepareOpen leaves the former book in place when the key is unknown. Checking again catches
    // that, so the preview does not come up with the wrong book, and Opening is released for the
    // next try.
    if (currentBook == nullptr || currentBook->key != base::ToLower(bookKey)) {
        Opening = false;
        return;
    }
    Game* game = App::GetGame();
    if (game != nullptr) {
        game->TEST_FixMissingData(book);
    }
    if (EOD_Banner) {
        EOD_Banner->SetBook(book);
    }
    engine::SetActive(shareButton, game != nullptr && game->canShowSharedAppReward());
    // The canvas has to be active before InitEpisodes: the list is built by routines, and
    // StartCoverChange does nothing while the object is inactive.
    GetObject().SetActive(true);
    InitEpisodes();
    InitVolumesDropdown();
    if (RunnerLibrary* runner = Runner()) {
        runner->CalculateCharacterCards(book);
    }
    SetAllShown(hideOnDisplayPage, true);
    UpdateNewMarkItems();
}

void BookPreviewCanvasUI::OnFinishOpen() {
    // Cleared before anything else, so that an OnDisable or ClearCacheAndInstances from here on no
    // longer treats the list as unfinished.
    building = false;
    SetAllShown(hideOnDisplay, false);
    if (Game* game = App::GetGame(); game != nullptr && currentBook != nullptr) {
        // Records the number of episodes released at this moment as seen by the player.
        game->SeenEpisodesSet(currentBook->key, currentBook->episodes);
    }
    Opening = false;
}

void BookPreviewCanvasUI::Close() {
    // On a character page, closing means one step back to the season page; it takes a second call
    // to close the preview itself.
    if (IsCharacterPageOpen()) {
        ReturnToSeasonPage();
        return;
    }
    if (Closing) {
        base::Log::Info("Wait Close...");
        return;
    }
    Closing = true;
    // Undoes what OnFinishOpen hid, at the start of the slide, so these objects are already there
    // as the page leaves.
    SetAllShown(hideOnDisplay, true);
    for (const engine::Ref<engine::Object>& root : {seasonRoot, iboxPageRoot, storePageRoot, charactersPageRoot}) {
        // A slide-in still running would pull the root back towards 0 while the new tween pushes
        // it out.
        KillTweens(root);
    }
    for (const engine::Ref<engine::Object>& root : {seasonRoot, iboxPageRoot, storePageRoot}) {
        if (root) {
            Tween::AnchoredX(*root, OFF_SCREEN_X, SLIDE_OUT_SECONDS).SetEase(Ease::InCubic);
        }
    }
    if (charactersPageRoot) {
        Tween::AnchoredX(*charactersPageRoot, OFF_SCREEN_X, CHARACTERS_SLIDE_OUT_SECONDS).SetEase(Ease::InCubic);
    }
    engine::SetActive(avatarRoot, false);
    // An inactive object cannot see a routine through, so the wait is skipped and Closing is
    // cleared at once by Hide. Otherwise the flag would stay set and block every later Open.
    if (GetObject().ActiveInHierarchy()) {
        StartRoutine(CR_Close());
    } else {
        Hide();
    }
}

engine::Routine BookPreviewCanvasUI::CR_Close() {
    co_await engine::Seconds(CLOSE_SECONDS);
    Hide();
}

void BookPreviewCanvasUI::Hide() {
    GetObject().SetActive(false);
    engine::SetActive(questsPage, false);
    engine::SetActive(charactersPage, false);
    engine::SetActive(storePage, false);
    if (RunnerLibrary* runner = Runner()) {
        runner->ShowfloatingButtons();
    }
    // Cleared last, so Open stays refused until the canvas and its pages are off and the floating
    // buttons have been asked back.
    Closing = false;
}

// --- Requests to the home runner.

RunnerLibrary* BookPreviewCanvasUI::Runner() {
    return RunnerLibrary::GetInstance();
}

int BookPreviewCanvasUI::LastPlayed() const {
    // Episodes count from 1, so the 0 given without a book reads as "never started" to the
    // callers.
    return currentBook != nullptr ? RunnerLibrary::GetBookLastPlayedEpisode(currentBook->key) : 0;
}

void BookPreviewCanvasUI::RaiseGameEvent(const std::string& eventName, const std::string& param,
                                         const std::string& data) {
    if (RunnerLibrary* runner = Runner()) {
        runner->OnGameEvent(eventName, param, data);
    } else {
        base::Log::Warning("No home runner for the game event " + eventName);
    }
}

void BookPreviewCanvasUI::QueryOpen(const std::string& bookKey, const std::string& eventName) {
    base::Log::Info("Query Open " + eventName + " (book: " + bookKey + ")");
    RaiseGameEvent(eventName, bookKey);
}

void BookPreviewCanvasUI::OnEvent(const std::string& eventName) {
    RaiseGameEvent(eventName, {});
}

void BookPreviewCanvasUI::PlayButton() {
    if (currentBook == nullptr) {
        return;
    }
    const int last = LastPlayed();
    // Written to the book before the choice below, so it holds the player's episode even when
    // nothing is raised.
    currentBook->currentEpisode = last;
    // Three cases: nothing played starts the book anew, a finished and fully released book asks
    // for a reset, and anything else continues. With 7 as the last episode of an unfinished book,
    // the runner gets "continueBook", the key and "7".
    if (last <= 0) {
        if (RunnerLibrary* runner = Runner()) {
            runner->OnPlayNewBook(*currentBook);
        }
        return;
    }
    if (RunnerLibrary::IsBookFinished(currentBook->key)) {
        // A book still being written shows its new-content mark instead.
        if (currentBook->IsFullyReleased()) {
            RaiseGameEvent("resetBook", currentBook->key);
        }
        return;
    }
    RaiseGameEvent("continueBook", currentBook->key, std::to_string(last));
}

void BookPreviewCanvasUI::OnResetClicked() {
    if (currentBook != nullptr) {
        base::Log::Info("CLICK RESET ON BOOK:" + currentBook->key);
        RaiseGameEvent("resetBook", currentBook->key);
    } else {
        base::Log::Warning("Hay algún problema con currentBook, es nulo: {0}, libro: {1}", "null", book);
    }
}

// --- Status.

void BookPreviewCanvasUI::UpdateStatus() {
    if (currentBook == nullptr) {
        return;
    }
    const int last = LastPlayed();
    const bool finished = RunnerLibrary::IsBookFinished(currentBook->key);
    // The player has read all there is, but more episodes are to come. The new-content mark then
    // shows and playText keeps its former text, as none of the branches below applies.
    const bool awaitsEpisodes = finished && !currentBook->IsFullyReleased();
    if (playText) {
        if (last <= 0) {
            playText->SetText(App::T("playBook"));
        } else if (!finished) {
            playText->SetText(App::T("continueBook"));
        } else if (!awaitsEpisodes) {
            playText->SetText(App::T("resetBook"));
        }
    }
    engine::SetActive(newContent, awaitsEpisodes);
    // A restart brings back the play button of a book played to its end.
    ShowPlayButton();
    Game* game = App::GetGame();
    // On the first episode there is nothing to restart, so the button needs a playing episode of 2
    // or more.
    engine::SetActive(resetButton, game != nullptr && game->PlayingEpisodeGet(currentBook->key) > 1);
}

void BookPreviewCanvasUI::UpdateStatusReset() {
    base::Log::Info(" ---------- UPDATE BOOK PREVIEW STATUS");
    // The cards kept in the cache were given their state when they were built and are not
    // refreshed on reuse. They have to go before InitEpisodes, which would otherwise show the same
    // book's old cards again.
    ClearCacheAndInstances();
    UpdateStatus();
    // The player's episode has moved: a page still on show lists its cards anew, or it would stay empty while the
    // restarted episode does not open (when its download fails, say).
    if (currentBook != nullptr && GetObject().ActiveInHierarchy()) {
        InitEpisodes();
        InitVolumesDropdown();
    }
}

void BookPreviewCanvasUI::UpdateNewMarkItems() {
    base::Log::Info("<color=white>Closet</color> - Update New Items Mark?");
    try {
        ShowNewItemsMark();
        Game* game = App::GetGame();
        // The wardrobe and character buttons appear only once the player has played this book;
        // without a profile or a book they are hidden.
        const bool played = game != nullptr && currentBook != nullptr && game->PlayedBook(currentBook->key);
        engine::SetActive(closetBtt, played);
        engine::SetActive(charactersBtt, played);
        Constants::LogVerbose(base::Format("Is Season Played {0}? {1}", book, played));
    } catch (const std::exception& failure) {
        base::Log::Warning(std::string("Exception setting New Mark: ") + failure.what());
    }
}

void BookPreviewCanvasUI::ShowNewItemsMark() {
    if (!closetNewItemsMark) {
        return;
    }
    // This runs both from OpenPreview and from AnimateRoot, so an earlier pop may still be
    // running; it is stopped before the scale is reset.
    KillTweens(closetNewItemsMark);
    const bool shown = Closet::HasNewItems() > 0;
    closetNewItemsMark->SetActive(shown);
    if (shown) {
        // Starts from nothing and grows to full size: with a 0.25 s delay and a 0.3 s pop, the
        // mark is complete after 0.55 s.
        closetNewItemsMark->GetTransform().SetLocalScale(0);
        Tween::Scale(*closetNewItemsMark, 1, MARK_POP_SECONDS).SetDelay(MARK_POP_DELAY).SetEase(Ease::InOutExpo);
    }
}

// --- Pages.

void BookPreviewCanvasUI::AnimateAndUpdateUI() {
    AnimateRoot(std::string(PAGE_SEASON));
    if (footerUI) {
        footerUI->DoTransition(std::string(PAGE_SEASON));
    }
}

void BookPreviewCanvasUI::OnClickFooter(const std::string& key) {
    engine::SetActive(bottomUI, true);
    if (key == PAGE_SEASON) {
        Game* game = App::GetGame();
        // The "or" binds before the question mark: the static book is used when it is set or when
        // there is no profile, and the last book of the profile only when book is empty. With
        // neither, Open gets an empty key, which goes through the same catalogue check as any
        // other.
        Open(!book.empty() || game == nullptr ? book : game->BookLast());
        // Runs even if Open refused, which is what brings the season page back from the inbox or
        // store while the preview is already up.
        ShowSeasonPage();
    } else if (key == PAGE_INBOX) {
        // From the home page the preview is hidden, and the page lives on it.
        GetObject().SetActive(true);
        engine::SetActive(charactersPage, false);
        engine::SetActive(seasonRoot, false);
        engine::SetActive(avatarRoot, false);
        engine::SetActive(storePage, false);
        engine::SetActive(questsPage, true);
        SetAllShown(hideOnDisplayPage, false);
    } else if (key == PAGE_STORE) {
        GetObject().SetActive(true);
        engine::SetActive(questsPage, false);
        engine::SetActive(charactersPage, false);
        engine::SetActive(avatarRoot, false);
        engine::SetActive(storePage, true);
        SetAllShown(hideOnDisplayPage, false);
        engine::SetActive(seasonRoot, false);
        Analytics::Send_OpenStore();
    } else if (key == PAGE_HOME) {
        // While the list is still being built, the home tab is ignored, so a close cannot start
        // halfway through an opening.
        if (!Opening) {
            Close();
        }
    } else if (key == "openCharacters" || key == "openCloset" || key == "resetBook") {
        // These go to the runner with the application's current book, not with the static book of
        // this class.
        QueryOpen(App::Book(), key);
    } else {
        base::Log::Info("CLICK ON:" + key);
    }
}

void BookPreviewCanvasUI::ShowSeasonPage() {
    engine::SetActive(seasonRoot, true);
    engine::SetActive(questsPage, false);
    engine::SetActive(charactersPage, false);
    engine::SetActive(storePage, false);
    engine::SetActive(avatarRoot, false);
    SetAllShown(hideOnDisplayPage, true);
}

void BookPreviewCanvasUI::ReturnToSeasonPage() {
    engine::SetActive(bottomUI, true);
    ShowSeasonPage();
}

void BookPreviewCanvasUI::AnimateRoot(const std::string& item) {
    if (item == PAGE_SEASON) {
        SlideIn(seasonRoot);
        // Close leaves all the roots at 2048. The ones not sliding in are put back at 0, so that
        // switching their page on later is enough to see it; which page shows is decided by the
        // active flags, not by the position. The character root is not among them, so
        // OnOpenCharacters places it itself.
        SetX(iboxPageRoot, 0);
        SetX(storePageRoot, 0);
        ShowNewItemsMark();
    } else if (item == PAGE_INBOX) {
        SlideIn(iboxPageRoot);
        SetX(seasonRoot, 0);
        SetX(storePageRoot, 0);
    } else if (item == PAGE_STORE) {
        SlideIn(storePageRoot);
        SetX(iboxPageRoot, 0);
        SetX(seasonRoot, 0);
    } else {
        base::Log::Error("ITEM TO MOVE NOT FOUND " + item);
    }
}

void BookPreviewCanvasUI::SlideIn(const engine::Ref<engine::Object>& root) {
    if (!root) {
        return;
    }
    // The tween of an earlier slide is ended before the root jumps to its start, or it would go on
    // moving the root away from there.
    KillTweens(root);
    SetX(root, OFF_SCREEN_X);
    Tween::AnchoredX(*root, 0, SLIDE_IN_SECONDS).SetEase(Ease::OutExpo);
}

void BookPreviewCanvasUI::ToggleUIVisibility(bool visible) {
    engine::SetActive(libraryRoot, visible);
    engine::SetActive(footerUI, visible);
    engine::SetActive(topUIRoot, visible);
}

void BookPreviewCanvasUI::ShowShareReward() {
    Game* game = App::GetGame();
    if (game == nullptr || !game->canShowSharedAppReward()) {
        return;
    }
    AudioManager::Play(SOUND_TAP);
    // Once the reward is taken the button goes.
    PopupShare::Show([button = shareButton] {
        Game* profile = App::GetGame();
        engine::SetActive(button, profile != nullptr && profile->canShowSharedAppReward());
    });
}

bool BookPreviewCanvasUI::IsStorePageOpen() const {
    return storePage && storePage->ActiveInHierarchy();
}

bool BookPreviewCanvasUI::IsCharacterPageOpen() const {
    return charactersPage && charactersPage->ActiveInHierarchy();
}

// --- The wardrobe and the character pages.

void BookPreviewCanvasUI::OnOpenCloset() {
    // Kept as a copy, since it is used again after PrepareOpen and inside the call to the
    // wardrobe.
    const std::string current = App::Book();
    if (currentBook == nullptr || currentBook->key != current) {
        // Read before PrepareOpen replaces currentBook, so the log names the book that was wrongly
        // on show. This call only puts the book right; the wardrobe opens on the next one.
        const std::string shown = currentBook != nullptr ? currentBook->key : std::string();
        PrepareOpen(current);
        base::Log::Error("Wrong set book to open Closet: " + shown + " != " + current);
        return;
    }
    engine::SetActive(questsPage, false);
    engine::SetActive(charactersPage, false);
    engine::SetActive(storePage, false);
    engine::SetActive(avatarRoot, false);
    TransitionFX::Start(TransitionFX::BLACK);
    SetAllShown(hideOnDisplayPage, false);
    // Taken before ClearCacheAndInstances, which sets IsCaching back to false. RestoreAfterCloset
    // needs to know whether the half-built cards were removed and the list has to be built again.
    const bool cardsCleared = IsCaching;
    if (IsCaching) {
        base::Log::Info("FIX - Stop Caching before opening Closet");
        ClearCacheAndInstances();
    }
    // A wardrobe that never loaded hands back nothing and the page comes back as it was; one that loaded and then
    // went (for avatar creation) hands back nothing too, and the preview opens again as after a return.
    const auto loaded = std::make_shared<bool>(false);
    ClosetManager::Show(
        current,
        [self = engine::Ref<BookPreviewCanvasUI>(*this), loaded] {
            *loaded = true;
            if (BookPreviewCanvasUI* preview = self.Get()) {
                preview->OnClosetLoaded();
            }
        },
        [self = engine::Ref<BookPreviewCanvasUI>(*this), cardsCleared, loaded](engine::Object* closet) {
            BookPreviewCanvasUI* preview = self.Get();
            // With the preview gone there is nobody to take over the wardrobe's object, so it is
            // destroyed here rather than left in the scene.
            if (preview == nullptr) {
                if (closet != nullptr) {
                    engine::Destroy(*closet);
                }
            } else if (closet == nullptr && !*loaded) {
                preview->RestoreAfterCloset(cardsCleared);
            } else {
                preview->OnClosetReturn(closet);
            }
        },
        true);
}

void BookPreviewCanvasUI::RestoreAfterCloset(bool cardsCleared) {
    TransitionFX::Stop();
    ShowSeasonPage();
    if (cardsCleared) {
        InitEpisodes();
    }
}

void BookPreviewCanvasUI::OnClosetLoaded() {
    TransitionFX::Stop();
    // OnOpenCloset has already switched the character page off. If it were still active, Close
    // would merely return to the season page and the preview would stay open behind the wardrobe.
    Close();
    ToggleUIVisibility(false);
}

void BookPreviewCanvasUI::OnClosetReturn(engine::Object* closet) {
    TransitionFX::Stop();
    // The close begun in OnClosetLoaded may have left its flag set, and Open at the end of this
    // method refuses while either flag is up. Both are reset first.
    Closing = false;
    Opening = false;
    ToggleUIVisibility(true);
    // The close moved the season root off the screen; this slides it back, which Open alone does
    // not do.
    AnimateAndUpdateUI();
    // The page closed behind the wardrobe, which brought the home's floating buttons back; the page now covers
    // the home again, and they would float over its episode cards.
    if (RunnerLibrary* runner = Runner()) {
        runner->HideFloatingButtons();
    }
    Open(App::Book());
    if (closet != nullptr) {
        engine::Destroy(*closet);
    }
}

void BookPreviewCanvasUI::OnOpenCharacters() {
    // A close slid the page's root away, and no footer tab slides it back.
    KillTweens(charactersPageRoot);
    SetX(charactersPageRoot, 0);
    engine::SetActive(questsPage, false);
    engine::SetActive(storePage, false);
    engine::SetActive(avatarRoot, true);
    engine::SetActive(charactersPage, true);
    // The character page has no footer below it. ReturnToSeasonPage, reached through Close, shows
    // it again, as does any call of OnClickFooter.
    engine::SetActive(bottomUI, false);
    SetAllShown(hideOnDisplayPage, false);
}

// --- Life cycle.

void BookPreviewCanvasUI::Wake() {
    // The templates stay hidden and serve only to be copied; each copy is switched on when it is
    // built.
    engine::SetActive(episodeTemplate, false);
    engine::SetActive(volumeTitleTemplate, false);
    engine::SetActive(questsPage, false);
    if (resetButton) {
        resetButton->AnswerWith([this] { OnResetClicked(); });
    }
    if (contentRect) {
        if (auto* scroll = contentRect->GetComponentInParent<engine::ui::ScrollRect>()) {
            // CheckScroll gets the vertical part of the position but works from the content's own
            // y, so a missing scroll view only means that the volume and cover do not follow the
            // finger.
            scroll->onValueChanged.Subscribe(*this, [this](engine::Vec2 position) { CheckScroll(position.y); });
        }
    }
    resetSubscription = PopupNarrativeReset::OnReset().Subscribe(*this, [this] { UpdateStatusReset(); });
}

void BookPreviewCanvasUI::OnDisable() {
    // Routines end with the page; what they were doing must not stay marked as under way.
    coverChange = false;
    doMoving = false;
    IsCaching = false;
    // Opening is released only if the list was under way. An opening that still waits for the
    // runner or a download has not reached the list, and keeps its flag.
    if (building) {
        building = false;
        Opening = false;
    }
    // A fade cut short would leave the cover half transparent. coverID changes only when the
    // picture does, so a change stopped before the swap is noticed and started again by the next
    // check.
    if (cover) {
        cover->SetAlpha(1);
    }
}

void BookPreviewCanvasUI::OnDestroy() {
    // The key is static and outlives this object; left filled, it would make the footer of a later
    // canvas prefer it to the profile's last book.
    book.clear();
    PopupNarrativeReset::OnReset().Unsubscribe(resetSubscription);
}

void BookPreviewCanvasUI::Bind(engine::Fields& fields) {
    engine::Component::Bind(fields);
    // Ties each name to its member. A member missing from this chain gets no value through it, and
    // the methods at the end are the handlers that can be reached by name; the two with an
    // argument copy the view into a string, as the handlers expect one.
    fields.Add("cover", cover)
        .Add("seasonTitle", seasonTitle)
        .Add("seasonSubtitle", seasonSubtitle)
        .Add("playText", playText)
        .Add("newContent", newContent)
        .Add("playButton", playButton)
        .Add("resetButton", resetButton)
        .Add("episodeTemplate", episodeTemplate)
        .Add("volumeTitleTemplate", volumeTitleTemplate)
        .Add("volumesDropdown", volumesDropdown)
        .Add("closetNewItemsMark", closetNewItemsMark)
        .Add("closetBtt", closetBtt)
        .Add("charactersBtt", charactersBtt)
        .Add("EOD_Banner", EOD_Banner)
        .Add("shareButton", shareButton)
        .Add("footerUI", footerUI)
        .Add("libraryRoot", libraryRoot)
        .Add("questsPage", questsPage)
        .Add("charactersPage", charactersPage)
        .Add("storePage", storePage)
        .Add("seasonRoot", seasonRoot)
        .Add("iboxPageRoot", iboxPageRoot)
        .Add("charactersPageRoot", charactersPageRoot)
        .Add("storePageRoot", storePageRoot)
        .Add("episodesRoot", episodesRoot)
        .Add("topUIRoot", topUIRoot)
        .Add("avatarRoot", avatarRoot)
        .Add("bottomUI", bottomUI)
        .Add("contentRect", contentRect)
        .Add("hideOnDisplay", hideOnDisplay)
        .Add("hideOnDisplayPage", hideOnDisplayPage)
        .Method("PlayButton", [this] { PlayButton(); })
        .Method("OnClickFooter", [this](std::string_view key) { OnClickFooter(std::string(key)); })
        .Method("ShowShareReward", [this] { ShowShareReward(); })
        .Method("OnEvent", [this](std::string_view name) { OnEvent(std::string(name)); });
}

}  // namespace core
