// The runner of the home scene "2_MyLibrary". It builds the shelves, the banners and the resume card of the last
// played book, runs the start-up popups, asks whether a newer version of the game exists, looks for new content,
// routes the clicks of the home widgets and the back key, and computes the character cards of the character pages.
// It also takes the game events that play, continue or restart a book behind the ticket gate, fetching a book's
// missing content first, and is the downloader's client for those downloads and for new content.
//
// Other screens come home through Open and OpenNoAds:
//
//     RunnerLibrary::Open(NarrativeCanvas::sharedParams.bookID);
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/Maps.h"
#include "core/app/Runner.h"
#include "engine/core/Math.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "home/library/BookCharacterCard.h"
#include "home/library/LibraryData.h"
#include "services/content/DownloadManager.h"

namespace engine::ui {
class Button;
class GridLayout;
class Image;
class Text;
class VerticalLayout;
}  // namespace engine::ui

namespace core {

class BannersUI;
class BookPreviewCanvasUI;
class LibraryFooterUI;
class LibraryGroupUI;
class MobilePanel;
class NarrativeVarsRAM;

class RunnerLibrary : public Runner, public DownloadManager::IDownload {
public:
    // In the order the character pages show them: the carded characters by key, then the rest of the cast. Keys
    // are lower case and found whatever their case.
    using CharacterCards =
        base::OrderedMap<std::string, LibraryCharacterCard, base::CaseInsensitiveHash, base::CaseInsensitiveEqual>;

    static constexpr std::string_view DEFAULT_BOOK = "sunvara_4";
    static constexpr std::string_view SOUND_TAP = "Ui_Tap_Basic";
    static constexpr std::string_view MUSIC_HOME = "Play_Music_Home";

    // The home runner, or null outside the home scene.
    static RunnerLibrary* GetInstance();
    // Opens the home scene, asking for the book's preview when its current episode is below its released ones.
    static void Open(int bookID);
    // Opens the home scene on the book's preview, or on the home page for no book.
    static void OpenNoAds(std::optional<std::string> bookKey, bool manualFadeOut);
    // Forgets the preview asked for and the time of the last new-content check.
    static void CleanInstance();

    // The book whose preview the next home start opens.
    static inline std::optional<std::string> s_openBookKey;
    // When new content was last looked for, in epoch seconds; 0 until the first home start.
    static inline std::int64_t newBundlesLastCheck = 0;

    // The character cards of a book, once computed: character key to card and story record.
    CharacterCards GetCharacterCards(std::string_view bookKey) const;
    void CalculateCharacterCards(std::string_view bookKey);
    // The book's playing episode; 0 for a book never started.
    static int GetBookLastPlayedEpisode(std::string_view bookKey);
    static bool HasBookPlayerConfig(std::string_view bookKey);
    static bool IsBookFinished(std::string_view bookKey);
    static std::string GetLastPlayedBook();
    bool IsStorePageOpen() const;
    void ShowfloatingButtons();
    void HideFloatingButtons();
    LibraryFooterUI* FooterUI() const;
    // Bound to the home page's settings button.
    void ShowHUB();
    static void DeleteChilds(engine::Object& parent);

    bool OnClick(const CoreEvent& event) override;
    bool OnEvent(const CoreEvent& event) override;

    // The requests of the preview, the restart popup and the debug tools: "playNewBookGeneric", "continueBook"
    // (data: the episode number), "resetBook", "openPreview", "openCharacters", "openCloset", "openStore".
    void OnGameEvent(const std::string& eventName, const std::string& eventParam, const std::string& eventData);
    void OnPlayNewBook(const LibraryData::Book& book);
    // The ticket gate, then PlayNoTicket.
    void Play(const std::string& bookKey, int episode);
    // Opens the episode's story scene, without asking for a ticket.
    void PlayNoTicket(const std::string& bookKey, int episode);
    void SetPendingDownloadNextEvent(PendingDownloadInfo info);
    const std::optional<PendingDownloadInfo>& PendingDownload() const { return pendingBookDownload; }

    void OnFinishDownload(DownloadManager::Error err) override;
    void OnNeedsDownload(int kb) override;
    void OnCompletedLoadPackage(const std::string& bundleName) override;
    bool IsPackageNeededNow(const std::string& packageName) override;

    // Whether new content packages have been published; asked at the home's start and on every resume.
    void LookForNewBundles();
    // Downloads the newer content packages, with those of the book; the home reloads once they are in.
    void DownloadNewContent(const std::string& bookKey);

    void Bind(engine::Fields& fields) override;

    // The resume card of the last played book.
    engine::Ref<engine::ui::Image> resumeImage;
    engine::Ref<engine::ui::Image> resumeLogo;
    engine::Ref<engine::ui::Text> resumeText;
    engine::Ref<engine::ui::Text> resumeTitle;
    engine::Ref<engine::ui::Text> resumeTag;
    engine::Ref<engine::ui::Button> resumeButton;
    // The shelves.
    engine::Ref<engine::ui::VerticalLayout> verticalGroup;
    engine::Ref<LibraryGroupUI> groupTemplate;
    // The banners block, its grid and its banner template.
    engine::Ref<engine::Object> bannersRoot;
    engine::Ref<engine::ui::GridLayout> bannersGrid;
    engine::Ref<BannersUI> bannerTemplate;
    engine::Ref<BookPreviewCanvasUI> bookPreviewCanvas;
    engine::Ref<engine::ui::Image> whitePanel;
    engine::Ref<LibraryFooterUI> footerUI;
    engine::Ref<MobilePanel> mobilePanel;
    engine::Ref<engine::Object> avatarRoot;
    engine::Ref<engine::Object> floatingButtons;

protected:
    void Wake() override;
    void Start() override;
    void Update() override;
    void OnPause(bool paused) override;
    void OnDestroy() override;

private:
    // Start-up, shelves and checks.
    static constexpr int FRAME_RATE = 60;
    static constexpr double STARTUP_POPUPS_DELAY = 0.75;
    static constexpr float SHELVES_SPACING_FROM = 200;
    static constexpr float SHELVES_SPACING_TO = 38;
    static constexpr float ENTRANCE_SECONDS = 0.5f;
    static constexpr engine::Vec2 BANNER_CELL{1024, 256};
    static constexpr float BANNER_MARGIN = 70;
    static constexpr int RESUME_COVER_TILE = 3;
    static constexpr int RESUME_LOGO_TILE = 0;
    static constexpr std::int64_t VERSION_CHECK_CACHE_SECONDS = 900;
    static constexpr std::int64_t VERSION_DECLINED_SECONDS = 86400;
    static constexpr double VERSION_CHECK_TIMEOUT = 20;
    static constexpr std::string_view VERSION_CHECK_FUNCTION = "/checkGameVersion";
    static constexpr std::string_view HIDDEN_BOOK = "sunvara_99";
    static constexpr std::string_view SPECIAL_OFFER_BUTTON = "Popups/SpecialOfferButton";
    static constexpr std::string_view STARTER_OFFER = "offer_starter";

    void AnimateEntrance();
    void WaitForServerTime();
    engine::Routine CR_Reload();
    engine::Routine CR_StartupPopups();
    void ShowOffersAndGifts();
    void ShowSeasonalGift();
    void ShowSpinWheel();
    void AddFloatingButton(std::string_view templateName);
    void UpdateBanners();
    void FitBannerCells();
    LibraryData::BookPtr FindLastPlayedBook() const;
    void UpdateResume(const LibraryData::Book& book);
    void HideResume();
    void UpdateNextBookPrompt(const LibraryData::Book& lastBook);
    void OpenBookPreview(const std::string& bookKey);
    void CheckNewVersion();
    engine::Routine CR_CheckNewVersion();
    void OnVersionAnswer(const engine::HttpResult& answer);
    void OnNewBundlesAnswer(bool found);
    void DownloadNewBundles();
    bool IsBlockedBack() const;
    void HandleBackKey();
    void AddInProgressCards(std::string_view bookKey, int episode);

    // The resume card itself, hidden when there is no book to resume; its pieces are hidden when it is not set.
    engine::Ref<engine::Object> resumeRoot;
    engine::RoutineHandle reloadRoutine;
    engine::Subscription serverTimeFetched;
    engine::HttpCall versionCall;
    std::optional<engine::HttpResult> versionAnswer;
    engine::Ref<NarrativeVarsRAM> varsRAM;

    // Game events, the ticket gate and downloads.
    struct GameEventRule;
    static const GameEventRule* FindGameEventRule(std::string_view eventName);
    // The catalogue's book for a request, or null after closing the request with a warning.
    LibraryData::BookPtr RequestedBook(const std::string& eventName, const std::string& bookKey);
    // True, after the unreleased popup, when "continueBook" asks for an episode not released yet.
    bool RefuseUnreleased(const LibraryData::Book& book, const std::string& eventData);
    // Starts fetching the book's content; the request is repeated once it is there.
    void StartBookDownload(const GameEventRule& rule, const std::string& bookKey, const std::string& eventData);
    // A request that cannot go on: the overlay closes and the preview may be asked for again.
    void EndRequest();
    void ReportDownloadFailure(std::string_view message);
    void SpendTicketAndPlay(const std::string& bookKey, int episode, bool countLandmark);
    void OpenStoreForTickets(const std::string& bookKey, int episode);

    void PlayFirstEpisode(const std::string& bookKey, const std::string& eventData);
    void ContinueBook(const std::string& bookKey, const std::string& eventData);
    void ResetBook(const std::string& bookKey, const std::string& eventData);
    void ShowBookPreview(const std::string& bookKey, const std::string& eventData);
    void OpenCharacters(const std::string& bookKey, const std::string& eventData);
    void OpenCloset(const std::string& bookKey, const std::string& eventData);
    void OpenStore(const std::string& bookKey, const std::string& eventData);

    engine::Routine CR_QueryDownload();
    engine::Routine CR_OpenCloset();

    std::optional<PendingDownloadInfo> pendingBookDownload;
    // The overlay is up for a wardrobe about to open.
    bool closetDelayed = false;
    bool waitingNewBundles = false;

    std::map<std::string, CharacterCards> characterCards;
    std::int64_t lastVersionCheckTS = 0;
};

}  // namespace core
