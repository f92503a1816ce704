// The end-of-day chest: each book promises a chest of rewards for every block of 20 episodes played. No chest is
// ever pending, so the book preview's banner always shows the next goal and opens the information popup; the chest
// popup itself refuses to open while every started block of 20 episodes already has its chest.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/popups/Popup.h"
#include "core/profile/GameItem.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace base {
class JsonFields;
}
namespace engine::motion {
class Animator;
}
namespace engine::skeleton {
class SkeletonGraphic;
}
namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace core {

class PopupChest : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupChest";
    static constexpr std::string_view END_OF_DAY_PRIZES_FILE = "EndDayPrizes.json";
    static constexpr std::string_view PRIZES_FOLDER = "Data";
    static constexpr std::string_view OPEN_SOUND = "Open_Gift";
    static constexpr int EPISODES_A_CHEST = 20;
    // The goal shown without a profile.
    static constexpr int NO_GOAL = 9999;

    // The built-in prizes: entry 0 is the default, entry k the chest after k - 1 chests claimed.
    struct ListPrizes {
        std::vector<std::vector<GameItem>> list;
        void Map(base::JsonFields& fields);
    };

    static int GetNextGoal(std::string_view bookKey);
    static bool HasPendingToClaim(std::string_view bookKey);
    // The book's current episode; 0 for a book never started (episode 1 and no avatar made for it).
    static int GetBookLastPlayedLevel(std::string_view bookKey);
    static bool HasBookPlayerConfig(std::string_view bookKey);
    static int GetBookPlayedChapters(std::string_view bookKey);
    static void Show(std::string_view bookKey, std::function<void()> onClose);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    bool IsOpening() const { return isOpening; }

    engine::Ref<engine::skeleton::SkeletonGraphic> boxSkeleton;
    engine::Ref<engine::motion::Animator> animator;
    std::vector<GameItem> listPrizes;
    std::string bookKey;

protected:
    void Start() override;

private:
    engine::Routine CR_Open();
    void PlayOpening();

    std::function<void()> onClose;
    bool isOpening = false;
};

class PopupChestInfo : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupChestInfo";

    static void Show(std::string_view bookKey, std::function<void()> onClose);

    void OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* button) override;
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> textTX;
    engine::Ref<engine::ui::Slider> slider;

private:
    std::function<void()> onClose;
    bool closing = false;
};

}  // namespace core
