// The end-of-day chest: each book promises a chest of rewards for every block of 20 episodes played. No chest is
// ever pending, so the book preview's banner always shows the next goal and opens the information popup.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/popups/Popup.h"
#include "core/profile/GameItem.h"

namespace core {

class PopupChest : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupChest";
    static constexpr std::string_view END_OF_DAY_PRIZES_FILE = "EndDayPrizes.json";
    static constexpr int EPISODES_A_CHEST = 20;

    static int GetNextGoal(std::string_view bookKey);
    static bool HasPendingToClaim(std::string_view bookKey);
    static int GetBookLastPlayedLevel(std::string_view bookKey);
    static bool HasBookPlayerConfig(std::string_view bookKey);
    static int GetBookPlayedChapters(std::string_view bookKey);
    static void Show(std::string_view bookKey, std::function<void()> onClose);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;
};

class PopupChestInfo : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupChestInfo";

    static void Show(std::string_view bookKey, std::function<void()> onClose);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

private:
    std::function<void()> onClose;
};

}  // namespace core
