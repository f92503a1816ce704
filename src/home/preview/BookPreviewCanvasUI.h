// The home scene's page of one book, the "season" page: its cover, title and released line, the list of its
// episodes grouped by volume with a volume dropdown, the play button, the restart button, the wardrobe and
// character-page buttons and the share button. The same canvas hosts the other pages of the footer (the quests of
// the inbox, the store, the character pages) and slides them in and out. Every action goes to the home runner as a
// game event.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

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

class EpisodePreview;
class LibraryFooterUI;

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
    engine::Ref<engine::Object> EOD_Banner;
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

protected:
    void Wake() override;
    void OnDestroy() override;
};

}  // namespace core
