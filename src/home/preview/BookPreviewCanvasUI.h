// The home scene's page of one book, the "season" page: its cover, title and released line, the list of its
// episodes grouped by volume with a volume dropdown, the play button, the restart button, the wardrobe and
// character-page buttons and the share button. The same canvas hosts the other pages of the footer (the quests of
// the inbox, the store, the character pages) and slides them in and out. Every action goes to the home runner as a
// game event.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/motion/Tween.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "home/library/LibraryData.h"

namespace engine::ui {
class Button;
class Dropdown;
class Image;
class ScrollRect;
class Text;
class VerticalLayout;
}  // namespace engine::ui

namespace core {

class EndOfDayChestBanner;
class EpisodePreview;
class LibraryFooterUI;
class RunnerLibrary;

class BookPreviewCanvasUI : public engine::Component {
public:
    // The key of the book on show; emptied when the preview goes.
    static inline std::string book;

    // Prepares the book and, once its information file is there, asks the runner to open its preview; downloads
    // the book's content first when the file is missing.
    void Open(const std::string& bookKey);
    // Makes the book current and last played; an unknown key changes nothing.
    void PrepareOpen(const std::string& bookKey);
    // Shows the preview of the book; the answer to the runner's "openPreview".
    void OpenPreview(const std::string& bookKey);
    void QueryOpen(const std::string& bookKey, const std::string& eventName);
    void PlayButton();
    void OnEvent(const std::string& eventName);
    void UpdateStatus();
    // After a restart: the status, and the cards of a page on show, follow the player's new episode.
    void UpdateStatusReset();
    // Slides the season page in and moves the footer to its tab.
    void AnimateAndUpdateUI();
    // The footer's page switch.
    void OnClickFooter(const std::string& key);
    // Slides the page of a footer tab in.
    void AnimateRoot(const std::string& item);
    void Close();
    void Hide();
    void OnOpenCloset();
    // The wardrobe's answers: it has come up over the preview, and it has gone (its screen object, which may be
    // missing, is destroyed) and the preview shows the book again.
    void OnClosetLoaded();
    void OnClosetReturn(engine::Object* closet);
    void OnOpenCharacters();
    void ToggleUIVisibility(bool visible);
    void ShowShareReward();
    void UpdateNewMarkItems();
    bool IsStorePageOpen() const;
    bool IsCharacterPageOpen() const;
    void ClearCache();
    void ClearCacheAndInstances();
    // The list's scroll position changed: the volume on show and its cover follow.
    void CheckScroll(float position);

    bool Opening = false;
    bool Closing = false;
    // The episode cards are being built.
    bool IsCaching = false;

    LibraryData::BookPtr currentBook;
    int currentVolume = 0;

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Image> cover;
    engine::Ref<engine::ui::Text> seasonTitle;
    engine::Ref<engine::ui::Text> seasonSubtitle;
    engine::Ref<engine::ui::Text> playText;
    engine::Ref<engine::Object> newContent;
    engine::Ref<engine::ui::Button> playButton;
    engine::Ref<engine::ui::Button> resetButton;
    engine::Ref<EpisodePreview> episodeTemplate;
    engine::Ref<engine::Object> volumeTitleTemplate;
    engine::Ref<engine::ui::Dropdown> volumesDropdown;
    engine::Ref<engine::Object> closetNewItemsMark;
    engine::Ref<engine::ui::Button> closetBtt;
    engine::Ref<engine::ui::Button> charactersBtt;
    engine::Ref<EndOfDayChestBanner> EOD_Banner;
    engine::Ref<engine::ui::Button> shareButton;
    engine::Ref<LibraryFooterUI> footerUI;
    engine::Ref<engine::Object> libraryRoot;
    engine::Ref<engine::Object> questsPage;
    engine::Ref<engine::Object> charactersPage;
    engine::Ref<engine::Object> storePage;
    engine::Ref<engine::Object> seasonRoot;
    engine::Ref<engine::Object> iboxPageRoot;
    engine::Ref<engine::Object> charactersPageRoot;
    engine::Ref<engine::Object> storePageRoot;
    engine::Ref<engine::ui::VerticalLayout> episodesRoot;
    engine::Ref<engine::Object> topUIRoot;
    engine::Ref<engine::Object> avatarRoot;
    engine::Ref<engine::Object> bottomUI;
    engine::Ref<engine::Object> contentRect;
    std::vector<engine::Ref<engine::Object>> hideOnDisplay;
    std::vector<engine::Ref<engine::Object>> hideOnDisplayPage;

    // The volume cover on show (-1 for the cover of a volume not reached yet) and its book.
    int CoverOnShow() const { return coverID; }
    const std::string& CoverBook() const { return coverBook; }
    // Where each volume's part of the list ends, from the list's top.
    const std::vector<float>& VolumePositions() const { return volumePositions; }
    // Scrolls the list to a volume: to the player's episode when it is among the volume's first four, else to the
    // volume's first episode; past the last volume, to the last one's first episode. At once for a time below a
    // thousandth of a second.
    void MoveToVolume(int volume, float seconds);
    // The index (from 0) of the episode a volume scrolls to, given the episodes of the volumes before it.
    static int ScrollIndex(int lastPlayed, int episodesBefore);
    // The index of the volume that holds the player's episode; past the last episode, the volume count, since
    // every volume has then been reached.
    static int GetMaxVolumeAvailable(const LibraryData::Book& shown, int lastPlayed);

protected:
    void Wake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // The episode cards built for one book, by episode index from 0, kept while that book shows again in the
    // same home visit.
    struct CardCache {
        std::string bookKey;
        std::map<int, engine::Ref<EpisodePreview>> list;
    };

    // The list of episodes, its volumes and cover.
    void InitEpisodes();
    void InitVolumesDropdown();
    engine::Routine CR_LoadEpisodes();
    engine::Routine CR_BuildCards(LibraryData::BookPtr shown, int lastPlayed);
    engine::Routine CR_Layout(int volume);
    engine::Routine CR_CoverChange();
    void BuildVolumeTitle(const LibraryData::BookVolume& volume, int index);
    void BuildCard(const LibraryData::BookPtr& shown, const std::vector<std::string>& entry, int episode,
                   int indexInVolume, int lastPlayed);
    void OnFinishOpen();
    void ComputeVolumePositions();
    void StartCoverChange();
    int TargetCover() const;
    float CardStep() const;
    float TitleStep() const;
    void DestroyCards();

    // The pages and the runner.
    int LastPlayed() const;
    static RunnerLibrary* Runner();
    void RaiseGameEvent(const std::string& eventName, const std::string& param, const std::string& data = {});
    void NeedsDownload(const std::string& bookKey);
    // Shown unless the book has been played to its end.
    void ShowPlayButton();
    void ShowSeasonPage();
    void ReturnToSeasonPage();
    void RestoreAfterCloset(bool cardsCleared);
    void SlideIn(const engine::Ref<engine::Object>& root);
    void ShowNewItemsMark();
    engine::Routine CR_Close();
    void OnResetClicked();

    int coverID = -99;
    std::string coverBook;
    float layoutSpacing = 0;
    std::vector<float> volumePositions;
    bool scrollDragging = false;
    bool coverChange = false;
    bool doMoving = false;
    // The list of an opening is under way; whatever stops it must also end the opening.
    bool building = false;
    std::optional<CardCache> cardCache;
    engine::RoutineHandle loadRoutine;
    engine::RoutineHandle layoutRoutine;
    engine::RoutineHandle coverRoutine;
    engine::motion::Tween moveTween;
    engine::Subscription resetSubscription;
};

}  // namespace core
