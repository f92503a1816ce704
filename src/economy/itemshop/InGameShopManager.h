// The item shop a story scene opens: a row of pictures swiped left and right, some free and some priced in gems.
// The player takes a free or owned item, or buys the one shown; the shop then hands the item's value to the story,
// which stores it in the story variable the shop file names. Bought items are owned like wardrobe items of no
// section, so they are free next time in any shop that lists the same value.
//
//     InGameShopManager::Show("sunvara_6", "Gifts", [](auto variable, auto value, Popup* shop, auto hide) { ... });
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/popups/Popup.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Button;
class HorizontalLayout;
class Text;
}  // namespace engine::ui

namespace core {

class InGameShop;
class SwipeItemShop;

// One item of a shop file: its price (0 or less is free), its picture and the value it gives the story.
struct InGameItemShop {
    int gems = 0;
    std::string img;
    std::string value;
};

// A shop file: its title, the story variable that receives the choice, and its items in display order.
struct InGameShopData {
    std::string header;
    std::string variable;
    std::vector<InGameItemShop> items;
};

class InGameShopManager : public Popup {
public:
    static constexpr std::string_view TEMPLATE = "PopupInGameShop";
    static constexpr std::string_view RESOURCES_ROOT_PATH_ITEMSHOP_DATA = "Books/BooksData/";

    // Called once with the story variable's name, the chosen value, the shop popup and an action that hides the
    // shop's content (once the chosen item has had a moment on show with its sparkles); the story closes the popup
    // itself.
    using Return = std::function<void(const std::string& variable, const std::string& value, Popup* shop,
                                      std::function<void()> hide)>;
    // Called instead, once, when the shop cannot open (no such file, a file that does not parse, no items).
    using Failed = std::function<void()>;

    static InGameShopManager* Show(std::string_view bookKey, std::string_view shopName, Return onReturn,
                                   Failed onFailed = nullptr);

    void SelectNewItem(int index);
    void Checkout();
    void CloseButton();
    int CurrentIndex() const { return currentIndex; }
    const InGameShopData& Data() const { return inGameShopData; }
    bool Closing() const { return closing; }

    // The shop file's text read into its record; nothing when it does not parse (logged).
    static std::optional<InGameShopData> Parse(std::string_view text);
    // The left and right padding of the row for a screen of that width over height.
    static float RowPadding(float screenRatio);
    // Free, or bought before: taken without paying.
    static bool Owned(const InGameItemShop& item);

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> header;
    engine::Ref<engine::ui::Text> gemCost;
    engine::Ref<engine::ui::Button> returnButton;
    engine::Ref<engine::ui::Button> checkout;
    engine::Ref<engine::Object> background;
    engine::Ref<engine::ui::HorizontalLayout> horizontalLayoutGroup;
    engine::Ref<engine::Object> content;
    engine::Ref<engine::Object> cellTemplate;
    engine::Ref<engine::Object> selectableParticles;
    engine::Ref<engine::Object> safeArea;
    engine::Ref<InGameShop> inGameShop;
    engine::Ref<SwipeItemShop> swiper;

private:
    // Reads the shop file and fills the popup; false, with the error logged, when it cannot open.
    bool Initialize(std::string_view bookKey, std::string_view shopName);
    void SlideTitle(float from, float to);
    void AddCell(const InGameItemShop& item, int index);
    // The item shown is free or bought: the return button's, not the checkout's.
    bool ShownIsOwned() const;
    void CloseWithChoice();
    // The story's close action: the shop's content goes, and the sparkles, which stand outside it, play on while
    // the story waits to close the popup.
    void HideContent();

    InGameShopData inGameShopData;
    std::string bookKey;
    int currentIndex = 0;
    std::optional<engine::motion::Sequence> buttonsSequence;
    Return onReturn;
    float titleX = 0;
    // Closing has begun: the buttons no longer answer.
    bool closing = false;
};

}  // namespace core
