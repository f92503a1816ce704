// The home runner's game events: the requests to play, continue or restart a book and to open its preview,
// character pages, wardrobe or the store. A book whose content is missing is fetched first and the request is
// repeated once the download has ended; an episode after the first costs one ticket the first time it is played.

#include <charconv>
#include <utility>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupQuestion.h"
#include "core/profile/Game.h"
#include "core/scenes/ScreenLoader.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"
#include "player/canvas/NarrativeCanvas.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/FTUE_Steps.h"
#include "services/attribution/AppsFlyerWrapper.h"
#include "story/popups/PopupNarrativeReset.h"

namespace core {

// How each game event is taken: whether it names a book, whether the book's content must be there first and
// whether the loading overlay stays up while that content downloads.
struct RunnerLibrary::GameEventRule {
    // Compared exactly, case included, with the incoming event name. StartBookDownload also copies
    // it into the pending request, so the same rule is found again after the download.
    std::string_view name;
    // When set, the event's parameter must be a book in the catalogue, and the handler gets that
    // book's own key. When clear, the parameter is passed on unchecked.
    bool needsBook;
    // Read only for a rule that also has needsBook, since it is the book that is asked whether its
    // content is missing.
    bool needsContent;
    bool overlayWhileDownloading;
    // Called last, once the checks above have passed. The loading overlay may still be up at that
    // point, so each handler takes it down itself.
    void (RunnerLibrary::*run)(const std::string& bookKey, const std::string& eventData);
};

namespace {

constexpr double QUERY_DOWNLOAD_DELAY = 0.25;
constexpr double OPEN_CLOSET_DELAY = 0.25;
// Episodes count from 1. This is also the fallback when no usable number comes with the event, and
// the one episode that needs no ticket.
constexpr int FIRST_EPISODE = 1;
// Named once because both the rule table and the unreleased-episode check in OnGameEvent compare
// with it; the two must stay the same text.
constexpr std::string_view CONTINUE_BOOK = "continueBook";

// The whole text as a whole number, blanks around it allowed.
std::optional<int> ParseEpisode(std::string_view text) {
    // from_chars accepts no leading blanks, so they are cut off first. " 12 " gives 12.
    const std::string_view trimmed = base::Trim(text);
    int value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [last, error] = std::from_chars(trimmed.data(), end, value);
    // All three tests are needed: an empty text has no digits, the error covers a text that is no
    // number or too large for an int, and the end test refuses leftovers. "12a" reads 12 but stops
    // at the "a", so it gives nothing.
    if (trimmed.empty() || error != std::errc() || last != end) {
        return std::nullopt;
    }
    return value;
}

std::string_view ErrorName(DownloadManager::Error error) {
    return error == DownloadManager::Error::None ? "None" : "UnableToDownload";
}

void ShowNetworkError() {
    PopupInfo::Show("networkError", "unableToConnect");
}

}  // namespace

// Returns null for an unknown name, which OnGameEvent ignores. The table is static, so the
// returned pointer stays valid, also while a handler runs.
const RunnerLibrary::GameEventRule* RunnerLibrary::FindGameEventRule(std::string_view eventName) {
    static const GameEventRule rules[] = {
        {"playNewBookGeneric", true, true, false, &RunnerLibrary::PlayFirstEpisode},
        {CONTINUE_BOOK, true, true, false, &RunnerLibrary::ContinueBook},
        {"resetBook", true, true, true, &RunnerLibrary::ResetBook},
        // The preview checks the book's information file itself.
        {"openPreview", true, false, false, &RunnerLibrary::ShowBookPreview},
        {"openCharacters", true, true, true, &RunnerLibrary::OpenCharacters},
        {"openCloset", true, true, true, &RunnerLibrary::OpenCloset},
        {"openStore", false, false, false, &RunnerLibrary::OpenStore},
    };
    for (const GameEventRule& rule : rules) {
        if (rule.name == eventName) {
            return &rule;
        }
    }
    return nullptr;
}

// The one way in for requests, from the home's buttons and from OnFinishDownload alike. A request
// passes the rule lookup, the catalogue lookup and the content check in that order; it either
// reaches its handler or is stored and comes back here with the same three values once the
// download has ended.
void RunnerLibrary::OnGameEvent(const std::string& eventName, const std::string& eventParam,
                                const std::string& eventData) {
    // The newest request wins: without this, a download ending later would repeat an older one
    // over it.
    pendingBookDownload.reset();
    base::Log::Info("OnGameEvent: <color=yellow>" + eventName + "</color>, Book: <color=yellow>" + eventParam +
                    (eventData.empty() ? "</color>" : "</color> eventData: <color=yellow>" + eventData + "</color>"));
    const GameEventRule* rule = FindGameEventRule(eventName);
    if (rule == nullptr) {
        return;
    }
    std::string bookKey = eventParam;
    if (rule->needsBook) {
        // A null book means RequestedBook has already ended the request, so there is nothing to
        // tidy up here.
        const LibraryData::BookPtr book = RequestedBook(eventName, eventParam);
        if (book == nullptr) {
            return;
        }
        // Asked before the content check, so that no download starts for an episode that is not
        // out yet.
        if (eventName == CONTINUE_BOOK && RefuseUnreleased(*book, eventData)) {
            return;
        }
        // From here on the catalogue's key is used, for the download as well as for the handler.
        bookKey = book->key;
        if (rule->needsContent && book->CheckRequireDownload()) {
            StartBookDownload(*rule, bookKey, eventData);
            return;
        }
    }
    (this->*rule->run)(bookKey, eventData);
}

// On a miss this also closes the request, overlay and preview flag included; callers just return.
LibraryData::BookPtr RunnerLibrary::RequestedBook(const std::string& eventName, const std::string& bookKey) {
    const LibraryData* library = App::Library();
    LibraryData::BookPtr book = library != nullptr ? library->GetBook(std::string_view(bookKey)) : nullptr;
    if (book == nullptr) {
        base::Log::Warning(
            base::Format("OnGameEvent: {0} names the book {1}, which the catalogue lacks", eventName, bookKey));
        EndRequest();
    }
    return book;
}

// True means the request has been answered with a popup and must stop. With 5 released episodes,
// "6" is refused and "5" goes on. Text that is empty or no number is not refused either:
// ContinueBook turns it into episode 1. The overlay is hidden in both cases.
bool RunnerLibrary::RefuseUnreleased(const LibraryData::Book& book, const std::string& eventData) {
    App::HideLoadingFast();
    const std::optional<int> episode = ParseEpisode(eventData);
    if (!episode || *episode <= book.episodes) {
        return false;
    }
    base::Log::Info(base::Format("Unreleased Episode ID {0} ({1} Released)", *episode, book.episodes));
    PopupInfo::ShowLiteral(base::Format("{0} {1}", App::T("episode"), *episode), App::T("episodeUnreleased"));
    return true;
}

// Stores the request and starts the query; the handler runs only later, through OnFinishDownload
// and a second OnGameEvent.
void RunnerLibrary::StartBookDownload(const GameEventRule& rule, const std::string& bookKey,
                                      const std::string& eventData) {
    if (DownloadManager::Instance() == nullptr) {
        App::HideLoadingFast();
        base::Log::Warning("NOT FOUND DOWNLOADER!");
        ShowNetworkError();
        if (BookPreviewCanvasUI* preview = bookPreviewCanvas.Get()) {
            preview->Opening = false;
        }
        return;
    }
    // Stored before the routine starts, because the downloader's callbacks read it:
    // IsPackageNeededNow for the book's key, OnFinishDownload for the event to repeat.
    pendingBookDownload = PendingDownloadInfo(std::string(rule.name), bookKey, eventData);
    if (rule.overlayWhileDownloading) {
        App::ShowLoading(true);
    } else {
        App::HideLoadingFast();
    }
    StartRoutine(CR_QueryDownload());
}

engine::Routine RunnerLibrary::CR_QueryDownload() {
    base::Log::Info("Query Download...");
    co_await engine::Seconds(QUERY_DOWNLOAD_DELAY);
    // Looked up again after the wait, since the instance found by StartBookDownload may have gone
    // meanwhile. In that case the request is dropped, so no later download picks it up.
    DownloadManager* downloader = DownloadManager::Instance();
    if (downloader == nullptr) {
        pendingBookDownload.reset();
        App::ShowLoading(false);
        co_return;
    }
    // Refused while another download runs: that one's ending takes the request, or reloads the home for new
    // content, and closes the overlay either way.
    downloader->Open(this, true);
}

// Common ending for a request that will not be carried out: the overlay goes down and the preview,
// if there is one, stops counting as opening.
void RunnerLibrary::EndRequest() {
    App::ShowLoading(false);
    if (BookPreviewCanvasUI* preview = bookPreviewCanvas.Get()) {
        preview->Opening = false;
    }
}

// Goes through OnGameEvent rather than straight to Play, so that missing content is fetched first.
// The data stays empty because PlayFirstEpisode does not read it.
void RunnerLibrary::OnPlayNewBook(const LibraryData::Book& book) {
    base::Log::Info("<b>PLAY NEW BOOK:</b> " + book.ToString());
    OnGameEvent("playNewBookGeneric", book.key, "");
}

// ---- What each event does once its book and content are there

void RunnerLibrary::PlayFirstEpisode(const std::string& bookKey, const std::string& /*eventData*/) {
    App::ShowLoading(false);
    Play(bookKey, FIRST_EPISODE);
}

void RunnerLibrary::ContinueBook(const std::string& bookKey, const std::string& eventData) {
    App::ShowLoading(false);
    std::optional<int> episode = ParseEpisode(eventData);
    // Empty data is the normal way to ask for no particular episode and passes silently; other
    // text that is no number is logged. Both play episode 1, while "3" plays episode 3.
    if (!episode && !eventData.empty()) {
        base::Log::Error("continueBook: the episode \"" + eventData + "\" is not a number; playing episode 1");
    }
    Play(bookKey, episode.value_or(FIRST_EPISODE));
}

void RunnerLibrary::ResetBook(const std::string& /*bookKey*/, const std::string& /*eventData*/) {
    App::HideLoadingFast();
    if (Game* game = App::GetGame()) {
        game->SetBookLast(App::Book());
    }
    PopupNarrativeReset::Show();
}

void RunnerLibrary::ShowBookPreview(const std::string& bookKey, const std::string& /*eventData*/) {
    App::ShowLoading(false);
    if (BookPreviewCanvasUI* preview = bookPreviewCanvas.Get()) {
        preview->OpenPreview(bookKey);
        preview->AnimateAndUpdateUI();
    }
}

void RunnerLibrary::OpenCharacters(const std::string& /*bookKey*/, const std::string& /*eventData*/) {
    // The pictures may be captured over several frames; by then the home may have gone.
    App::CreateScreenshots(App::Book(), false, [self = engine::Ref<RunnerLibrary>(this)] {
        // If the runner has gone, nothing is touched, the overlay included.
        if (RunnerLibrary* runner = self.Get()) {
            App::HideLoadingFast();
            if (BookPreviewCanvasUI* preview = runner->bookPreviewCanvas.Get()) {
                preview->OnOpenCharacters();
            }
        }
    });
}

void RunnerLibrary::OpenCloset(const std::string& /*bookKey*/, const std::string& /*eventData*/) {
    base::Log::Info("Delay Open Closet...");
    App::ShowLoading(true);
    // Stays true until CR_OpenCloset has finished its wait.
    closetDelayed = true;
    StartRoutine(CR_OpenCloset());
}

engine::Routine RunnerLibrary::CR_OpenCloset() {
    co_await engine::Seconds(OPEN_CLOSET_DELAY);
    // The flag and the overlay are cleared before the preview is looked up, so neither is left on
    // when there is no preview to open the wardrobe.
    closetDelayed = false;
    App::HideLoadingFast();
    if (BookPreviewCanvasUI* preview = bookPreviewCanvas.Get()) {
        preview->OnOpenCloset();
    }
}

void RunnerLibrary::OpenStore(const std::string& /*bookKey*/, const std::string& /*eventData*/) {
    App::ShowLoading(false);
    // The store is reached through an outlet that may be unset; then the event only hides the
    // overlay. No follow-up is passed, since nothing waits for the store to close.
    if (const auto& showStore = Game::GetOutlets().showStore) {
        showStore(nullptr);
    }
}

// ---- The ticket gate

void RunnerLibrary::Play(const std::string& bookKey, int episode) {
    Game* game = App::GetGame();
    if (game == nullptr) {
        base::Log::Warning("Play: no profile to play " + bookKey);
        return;
    }
    // The book becomes the current one before the ticket question, so it stays selected even if
    // the player has no ticket and nothing opens.
    App::SetBook(bookKey);
    game->SetBookLast(bookKey);
    // The mark is the highest episode already paid for, so replaying or continuing one is free.
    if (episode <= FIRST_EPISODE || game->TicketEpisodesGet(bookKey) >= episode) {
        // With a mark of 4, episodes 2 to 4 come through here and episode 5 goes on to the
        // tickets. Episode 1 passes whatever the mark is.
        PlayNoTicket(bookKey, episode);
        return;
    }
    if (game->Tickets() > 0) {
        SpendTicketAndPlay(bookKey, episode, true);
        return;
    }
    Analytics::Send_BeOutOfTickets();
    // The answer may come after the home has gone, so the question holds a Ref and not a bare
    // pointer.
    const engine::Ref<RunnerLibrary> self(this);
    PopupQuestion::Show("no_tickets_title", "no_tickets_body", [self, bookKey, episode] {
        if (self) {
            self->OpenStoreForTickets(bookKey, episode);
        }
    });
}

// Ends in one retry of the purchase, run by the store when one is set and at once otherwise.
void RunnerLibrary::OpenStoreForTickets(const std::string& bookKey, int episode) {
    const auto& showStore = Game::GetOutlets().showStore;
    // Everything is checked afresh when this runs: the runner and the profile may have gone, and
    // the ticket count may have changed. If there is still no ticket, only a log line is written
    // and nothing opens.
    auto retry = [self = engine::Ref<RunnerLibrary>(this), bookKey, episode] {
        Game* game = App::GetGame();
        if (!self || game == nullptr) {
            return;
        }
        if (game->Tickets() > 0) {
            // The false keeps the landmark step for tickets the player already had when asking to
            // play.
            self->SpendTicketAndPlay(bookKey, episode, false);
        } else {
            base::Log::Info(base::Format("! UNABLE TO CONSUME TICKET TO UNLOCK EPISODE {0}.{1}", bookKey, episode));
        }
    };
    if (showStore) {
        showStore(std::move(retry));
    } else {
        retry();
    }
}

// Callers must have checked that a profile exists and holds at least one ticket; neither is tested
// again here.
void RunnerLibrary::SpendTicketAndPlay(const std::string& bookKey, int episode, bool countLandmark) {
    Game& game = *App::GetGame();
    base::Log::Info(base::Format("- CONSUME TICKET TO UNLOCK EPISODE {0}.{1}", bookKey, episode));
    game.TicketsAdd(-1, Analytics::ISOURCE_UNLOCKEPISODE);
    // Raising the mark is what makes the next visit free. With 3 tickets and a mark of 4, playing
    // episode 5 leaves 2 tickets and a mark of 5, so Play lets episode 5 through without paying
    // again.
    game.TicketEpisodesSet(bookKey, episode);
    if (countLandmark && game.FTUE_Landmark() == static_cast<int>(FTUE_Steps::STEP_022_HOME)) {
        Analytics::Send_FTUE(FTUE_Steps::STEP_023_NEXT_EPISODE);
    }
    // Saved after both changes, so that the spent ticket and the unlocked episode go into the same
    // save, and before the scene changes.
    game.Save(false, true);
    AppsFlyerWrapper::Send_TicketSpent("unlock_episode", episode, 1);
    PlayNoTicket(bookKey, episode);
}

// The last step of every play, paid or free. The book is looked up again by key because the popup
// and store callbacks carry only the key.
void RunnerLibrary::PlayNoTicket(const std::string& bookKey, int episode) {
    const LibraryData* library = App::Library();
    const LibraryData::BookPtr book = library != nullptr ? library->GetBook(std::string_view(bookKey)) : nullptr;
    if (book == nullptr) {
        base::Log::Warning("PlayNoTicket: the catalogue lacks the book " + bookKey);
        EndRequest();
        return;
    }
    App::SetBook(book->key);
    if (Game* game = App::GetGame()) {
        game->SetBookLast(book->key);
    }
    // The story player counts the episode as finished only when this is the profile's playing episode (or 0),
    // so it must name the episode that opens, also after a restart or a relaunch.
    book->currentEpisode = episode;
    // Static parameters outlive the home scene, so they must be filled before the story scene is
    // opened.
    NarrativeCanvas::sharedParams.SetupFromBookEpisode(book->key, episode);
    ScreenLoader::Open(book->GetBookScene(), true);
}

// ---- The downloader's client

void RunnerLibrary::SetPendingDownloadNextEvent(PendingDownloadInfo info) {
    // Replaces a request already waiting. It is repeated when the download ends, unless another
    // game event clears it first.
    pendingBookDownload = std::move(info);
}

void RunnerLibrary::DownloadNewContent(const std::string& bookKey) {
    DownloadManager* downloader = DownloadManager::Instance();
    if (downloader == nullptr) {
        return;
    }
    // The empty event name means that nothing is repeated afterwards; the key only makes
    // IsPackageNeededNow count this book's packages. The previous request and flag are kept in
    // case Open refuses.
    std::optional<PendingDownloadInfo> running =
        std::exchange(pendingBookDownload, PendingDownloadInfo("", bookKey, ""));
    const bool runningIsNewContent = std::exchange(waitingNewBundles, true);
    // Refused while another download runs: that one's ending must still find its own request, and not take this
    // one's place.
    if (!downloader->Open(this, false)) {
        // If a "resetBook" download was running, its request comes back and the flag returns to
        // false, so its ending still resets the book instead of reloading the home.
        pendingBookDownload = std::move(running);
        waitingNewBundles = runningIsNewContent;
    }
}

// Both marks are cleared first, so that a later download neither repeats the failed request nor
// reloads the home on its account.
void RunnerLibrary::ReportDownloadFailure(std::string_view message) {
    pendingBookDownload.reset();
    waitingNewBundles = false;
    EndRequest();
    base::Log::Warning(message);
    ShowNetworkError();
}

// A download ends in one of three ways: an error drops the request, new content reloads the home,
// and otherwise the stored request is repeated. New content is tested before the request, so a
// request waiting at that time is not repeated.
void RunnerLibrary::OnFinishDownload(DownloadManager::Error err) {
    if (err != DownloadManager::Error::None) {
        ReportDownloadFailure(
            base::Format("<b><color=orange>DOWNLOADER ERROR: </color></b> Download Finish: {0}", ErrorName(err)));
        return;
    }
    if (waitingNewBundles) {
        waitingNewBundles = false;
        // A request refused while new content downloaded left the overlay up; the reload must not keep it.
        App::HideLoadingFast();
        // The catalogue and the language are read again before the scene opens, so that the new
        // home is built from the new content.
        if (LibraryData* library = App::Library()) {
            library->Init();
        }
        App::LoadLanguage();
        ScreenLoader::Open(Constants::SCENE_LIBRARY, false);
        return;
    }
    // A copy is essential: OnGameEvent resets pendingBookDownload before it reads its arguments,
    // and references into the stored request would dangle.
    const PendingDownloadInfo request = pendingBookDownload.value_or(PendingDownloadInfo("", "", ""));
    if (!request.eventParam.empty()) {
        const LibraryData* library = App::Library();
        const LibraryData::BookPtr book =
            library != nullptr ? library->GetBook(std::string_view(request.eventParam)) : nullptr;
        // A download may end without error and still leave this book incomplete. Repeating the
        // request then would only start the same download again, without end.
        if (book == nullptr || book->CheckRequireDownload()) {
            ReportDownloadFailure(
                base::Format("<b><color=orange>DOWNLOADER ERROR: </color></b> Can't load files: {0}", ErrorName(err)));
            return;
        }
    }
    // Empty when no request is stored, or when it only named a book for the package choice.
    if (!request.eventName.empty()) {
        OnGameEvent(request.eventName, request.eventParam, request.eventData);
    }
}

// The size is only logged; the download starts without asking the player. The overlay goes down
// here even for a rule that kept it up during the query.
void RunnerLibrary::OnNeedsDownload(int kb) {
    base::Log::Info(base::Format("Needs Download:{0} KB", kb));
    if (DownloadManager* downloader = DownloadManager::Instance()) {
        App::HideLoadingFast();
        downloader->DoDownload();
    }
}

void RunnerLibrary::OnCompletedLoadPackage(const std::string& bundleName) {
    Constants::LogVerbose("Download Complete: " + bundleName);
}

// Base packages count whatever is pending; others count only if they belong to the pending
// request's book. With "MyBook" pending, "Game/MyBook/Art" counts, because both sides are lowered
// before the prefix "game/mybook" is compared.
bool RunnerLibrary::IsPackageNeededNow(const std::string& packageName) {
    if (packageName.empty()) {
        return false;
    }
    const std::string name = base::ToLower(packageName);
    if (DownloadManager::IsBasePackage(name)) {
        return true;
    }
    return pendingBookDownload && !pendingBookDownload->eventParam.empty() &&
           base::StartsWith(name, "game/" + base::ToLower(pendingBookDownload->eventParam));
}

}  // namespace core
