// One option of the wardrobe's list: its icon, its price badge and its lock, new and event marks. A tap tries it
// on in whichever screen is among its parents, the wardrobe first. The object is named by its full id,
// section + "_" + item id.
#pragma once

#include <string>

#include "core/profile/ClosetSection.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace core {

class CharacterCreationManager;
class ClosetManager;
class ClosetOptionManager;
class ClosetShop;

class ClosetOptionButton : public engine::Component {
public:
    void Configure(ClosetSection section, const std::string& itemId, int price);
    void Select();
    void Deselect() {}
    void ShowNewMark(bool visible);
    // Re-reads the price from the cart: 1 when it changed (a price now 0 marks the option bought), else 0.
    int SyncPrice(ClosetShop* cart);
    void OptionBuyed();
    std::string fullId() const;
    int GetCost() const { return price; }
    const std::string& Id() const { return id; }
    ClosetSection Section() const { return optionSection; }
    engine::Color GetColor() const { return engine::WHITE; }
    // Where the icon of a book's option is found: "Books/BooksData/<book>/Closet/<name>".
    static std::string IconPath(ClosetSection section, const std::string& itemId);

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Button> myButton;
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::ui::Image> foreground;
    engine::Ref<engine::Object> cost;
    engine::Ref<engine::ui::Text> priceTx;
    engine::Ref<engine::Object> m_new;
    engine::Ref<engine::Object> m_locked;
    engine::Ref<engine::Object> m_event;
    bool showDebug = false;
    engine::Ref<engine::Object> debugRoot;
    engine::Ref<engine::ui::Text> debugTx;

protected:
    void OnDestroy() override;

private:
    void OnItemUnlock(const std::string& itemKey);
    void OnClicked();
    void ShowIcon();
    // The item's name in the wardrobe's tables: section + "." + item id, or the id itself when it holds a ".".
    std::string DotKey() const;
    ClosetOptionManager* Manager();
    void StopListeningForUnlock();

    static inline engine::Ref<ClosetOptionManager> optionManager;
    static inline engine::Ref<ClosetManager> closetManager;
    static inline engine::Ref<CharacterCreationManager> creationManager;

    ClosetSection optionSection = ClosetSection::hair;
    std::string id;
    int price = 0;
    engine::Subscription unlockListener;
    engine::Subscription clickListener;
};

}  // namespace core
