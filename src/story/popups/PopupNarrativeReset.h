// The restart popup of the current book: replay the last episode (or the one in progress) or the current volume
// from its first episode, each paid in tickets, or restart the whole season for free, which also forgets the
// player's name for the book, the avatar and every story variable of the season. Each restart asks first, and
// raises OnReset once done.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/popups/Popup.h"
#include "engine/scene/Event.h"
#include "home/library/LibraryData.h"
#include "story/popups/ResetTarget.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace core {

class PopupNarrativeReset : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupNarrativeReset";

    // Raised after any of the three restarts; the book preview listens.
    static engine::Event<>& OnReset();

    // Opens the popup for the current book; onClose runs once it has closed.
    static PopupNarrativeReset* Show(std::function<void()> onClose = nullptr);
    // As the corner button.
    void CloseNow();

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    // The restarts themselves, after the question; the paid ones take the tickets or open the store.
    void RestartEpisode();
    void RestartVolume();
    void RestartSeason();

    const ResetTarget& Target() const { return target; }

    engine::Ref<engine::ui::Text> m_restartEpisodePrice;
    engine::Ref<engine::ui::Text> m_restartVolumePrice;
    engine::Ref<PopupButton> m_restartEpisode;
    engine::Ref<PopupButton> m_restartVolume;
    engine::Ref<PopupButton> m_restartSeason;
    engine::Ref<engine::ui::Text> m_restartEpisodeLabel;
    engine::Ref<engine::ui::Text> m_restartEpisodeTipLabel;
    engine::Ref<engine::ui::Text> m_restartVolumeLabel;
    engine::Ref<engine::ui::Text> m_restartVolumeTipLabel;
    engine::Ref<engine::ui::Text> m_restartSeasonLabel;
    engine::Ref<engine::ui::Text> m_restartSeasonTipLabel;
    engine::Ref<engine::ui::Image> bookImage;
    engine::Ref<engine::ui::Image> bookLogo;

protected:
    void OnDestroy() override;

private:
    void Fill();
    void Ask(std::string title, std::string body, void (PopupNarrativeReset::*restart)());
    // True when the tickets reach the cost; otherwise the store opens, and the restart runs again when it closes.
    bool Paid(int cost, void (PopupNarrativeReset::*restart)());
    void SetEpisode(int episode);
    // Closes; onClose runs once the popup is hidden, then the home runner receives the event that plays on.
    void Finish(std::string_view homeEvent);
    void PlayAfterRestart();

    static constexpr std::string_view CONTINUE_BOOK = "continueBook";
    static constexpr std::string_view PLAY_NEW_BOOK = "playNewBookGeneric";

    std::function<void()> onClose;
    std::function<void()> afterHidden;
    std::string_view afterRestart;
    bool closing = false;
    LibraryData::BookPtr book;
    ResetTarget target;
};

}  // namespace core
