// The testers' navigation panel, reachable only in debug mode: jump straight into any episode of any book in QA mode
// (its content downloaded first), open character creation or the wardrobe for a book, clear the package cache, the
// autosaves, the progress, the purchases and the captured pictures, make the daily prize claimable again, add quest
// progress, show ads and the mediation's debugger, and open any seasonal-gift design by name.
//
// The panel is made afresh at each opening; the last book and episode chosen stay for the process, so that it
// reopens on them. It is the downloader's client while a chosen episode's content comes in: a panel closed before
// the download ends plays nothing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/popups/Popup.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "services/content/DownloadManager.h"

namespace engine::ui {
class Dropdown;
class InputField;
}  // namespace engine::ui

namespace core {

// The home-screen objects that character creation covers: hidden while it shows and shown again after (those that
// were showing when they were found; one already hidden, as the book preview hides the home page, stays hidden). A
// plain value: whoever holds a copy can show them again after the panel that found them is gone.
class HiddenObjects {
public:
    struct Found {
        std::string name;
        engine::Ref<engine::Object> object;
        bool wasActive = false;
    };

    // Every object of those names in the open scenes; names that match nothing are left out.
    static HiddenObjects Find(const std::vector<std::string>& names);

    void Hide() const;
    void Show() const;

private:
    std::vector<Found> objects;
};

class PopupDebugNavigation : public Popup, public DownloadManager::IDownload {
public:
    static constexpr std::string_view TEMPLATE = "PopupDebugNavigation";
    // The entry after the released episodes: the book's test script, played as episode 0.
    static constexpr std::string_view TEST_ENTRY = "TEST";

    using HideCall = std::function<void()>;

    // The last book key and episode entry chosen, lower-cased; kept for the process.
    struct LastChoice {
        std::string s_bookKey;
        std::string s_episodeKey;
    };
    static LastChoice& Last();

    static PopupDebugNavigation* Show(HideCall onHide = nullptr);
    // Shows the hidden objects again and opens a new panel.
    static void Reopen(const HiddenObjects& hidden);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;

    void OnChangeBook();
    void OnChangeEpisode();
    void OnImporterDropdownChange(int value);
    void UpdateEpisodeList(int bookIndex);
    void TestEpisode();
    void OnTestPopup(std::string_view name);
    void AddAchievementStep();
    void TestPopup();
    void ShowMediationDebugger();
    void ShowInterstitial();
    void ShowRewarded();
    void ResetAssetsBundleCache();
    void ResetProgress();
    void DeletePlayerScreenshots();
    void OnResetPurchases();
    void ReopenDebug();

    // The content download of the chosen episode.
    void OnFinishDownload(DownloadManager::Error err) override;
    void OnNeedsDownload(int kb) override;
    void OnCompletedLoadPackage(const std::string& bundleName) override;
    bool IsPackageNeededNow(const std::string& packageName) override;

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Dropdown> BookDrop;
    engine::Ref<engine::ui::Dropdown> EpisodeDrop;
    engine::Ref<engine::ui::Dropdown> AchievementDrop;
    engine::Ref<engine::ui::InputField> _popupsInputField;
    engine::Ref<engine::ui::Dropdown> _importer;
    std::vector<std::string> hideList;
    HiddenObjects cacheHideList;
    HideCall onHide;

protected:
    void Start() override;

private:
    // Keeps only the book entries of the catalogue.
    void PruneBooks();
    void SelectCurrentBookAndEpisode();
    void FillAchievements();
    void ConnectImporter();
    void StoreSelection();
    std::string SelectedText(const engine::Ref<engine::ui::Dropdown>& dropdown) const;
    // Plays the selected episode in QA mode and closes the panel.
    void PlaySelected();
    void Close(HideCall afterClose = nullptr);

    engine::Subscription importerListener;
    bool closing = false;
};

}  // namespace core
