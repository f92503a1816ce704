// The wardrobe screen: the player dresses the avatar of the current book. A top section (an outfit set, or the
// face-and-hair set) shows its sections; a section shows its options, which the avatar tries on at once. Priced
// options the player does not own go into the cart and are paid with gems when the player leaves the set or the
// screen; leaving without paying puts back what was worn before. It opens from the book preview with every set
// usable (the home form), or from a story at the section of the scene's outfit with the other sets locked (the
// story form).
//
//     ClosetManager::Show(App::Book(), onLoaded, [](engine::Object* screen) { engine::Destroy(screen); }, true);
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "avatars/looks/AvatarDress.h"
#include "core/profile/ClosetSection.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Object;
class Template;
}  // namespace engine
namespace engine::motion {
class AnimationClip;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace core {

struct AvatarConfig;
struct SkinConfig;
class AvatarPlayer;
class ClosetCamera;
class ClosetOptionManager;
class ClosetSectionManager;
class ClosetShop;
class ClosetTopSectionItem;

class ClosetManager : public engine::Component {
public:
    using Loaded = std::function<void()>;
    // The screen's object, for the caller to destroy; null when the screen could not open or is already gone.
    using Return = std::function<void(engine::Object* screen)>;

    static constexpr std::string_view DEFAULT_TEMPLATE = "Prefabs/Closet";

    // The home form: opens at the book's default section with every unlocked set usable.
    static void Show(std::string_view bookKey, Loaded onLoaded, Return onReturn, bool showReset);
    // The story form: opens at the section of the dress, the other sets locked and the reset button hidden.
    static void Show(std::string_view bookKey, AvatarDress dress, Loaded onLoaded, Return onReturn);
    // Starts reading ahead on other threads what the screen shows first for the book (its own pictures and the
    // book's option pictures), for a Show a moment later behind a fade; the screen's template, to ask the sprites
    // whether its pictures are still on their way, or null.
    static std::shared_ptr<const engine::Template> Prefetch(std::string_view bookKey);
    // The back key: acts as the return button of the open screen, unless a popup shows. True when it acted.
    static bool HandleEscape();
    static bool IsOpen();

    void SectionSelect(ClosetSection section, bool forceRefresh);
    void OptionSelect(ClosetSection section, const std::string& item, int price, bool forceRefresh, bool clickSound);
    void SelectTopSection(ClosetSection section);
    void ButtonReturn();
    void SaveAndClose();
    void OnButtonRecreate();

    // The cart's answers: a purchase was made (every option re-reads its price), a priced try-on was taken back.
    void ItemBuyed(ClosetSection section, const std::string& item);
    void AvatarReset(ClosetSection section);
    bool CartHasItems() const;
    void CheckOut(std::function<void()> onCheckout, std::function<void()> onCheckoutCancel);
    void EmptyCart();

    ClosetSection CurrentSection() const { return currentSelected; }
    const std::string& BookKey() const { return bookKey; }
    AvatarPlayer* Avatar() const;
    const std::vector<engine::Ref<ClosetTopSectionItem>>& TopSections() const { return topSections; }

    void Bind(engine::Fields& fields) override;

    // Template references.
    engine::Ref<engine::Object> avatarRoot;
    engine::Ref<ClosetSectionManager> sectionManager;
    engine::Ref<ClosetOptionManager> optionManager;
    engine::Ref<ClosetCamera> closetCamera;
    engine::Ref<engine::Object> highlight;
    std::string closetZoomAnim;
    engine::Ref<engine::Object> backgroundContainer;
    engine::Ref<ClosetShop> closetShop;
    engine::Ref<engine::ui::Text> sectionName;
    engine::Ref<engine::ui::Button> returnButton;
    engine::Ref<engine::ui::Button> closeButton;
    engine::Ref<engine::ui::Button> resetCharacter;
    engine::Color colorSectionLock;
    engine::Color colorSectionUnselect;
    engine::Ref<engine::Object> topSectionsRoot;
    engine::Ref<engine::Object> eventPopup;
    engine::Ref<engine::ui::Text> eventTx;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    // The open screen, set at the end of the frame after it opens.
    static inline engine::Ref<ClosetManager> myInstance;

    std::vector<engine::Ref<ClosetTopSectionItem>> topSections;
    std::string bookKey;
    engine::Ref<AvatarPlayer> avatarPlayer;
    std::shared_ptr<AvatarConfig> avatarConfigs;
    std::shared_ptr<SkinConfig> skinConfig;
    ClosetSection currentSelected = ClosetSection::swimwear;
    AvatarDress dressType = AvatarDress::SWIMWEAR;
    bool transitioning = false;
    std::map<ClosetSection, std::string> itemLastOwned;
    // The outfit sets whose change counts as a change of clothes, and what each wore when the screen opened.
    static constexpr std::array<ClosetSection, 7> trackList{
        ClosetSection::daywear, ClosetSection::finale,   ClosetSection::partywear,  ClosetSection::promwear,
        ClosetSection::sleep,   ClosetSection::swimwear, ClosetSection::eveningwear};
    std::map<ClosetSection, std::string> trackConfig;
    std::map<ClosetSection, std::string> previousOutfits;
    std::map<ClosetSection, std::string> newOutfits;
    bool firstEnable = true;
    Return onReturn;

    // The outfit set on show (hair for the face-and-hair set), which the sections of the bar belong to.
    ClosetSection currentSet = ClosetSection::swimwear;
    // Set once the screen has handed itself back, so that a second tap cannot hand back a destroyed screen.
    bool closed = false;
    engine::Subscription unlockChange;

    // Opening.
    static ClosetManager* Instantiate(std::string_view bookKey, const Return& onReturn);
    // The screen's template for the book: the book's own, else the shared one; null when neither is there.
    static std::shared_ptr<const engine::Template> ScreenTemplate(std::string_view bookKey);
    static void Abandon(ClosetManager& screen, const Return& onReturn);
    static ClosetSection OpeningSection(std::string_view bookKey, bool& bookFound);
    void Open(ClosetSection opening, bool lockOthers, Loaded onLoaded, Return onReturn);
    bool CommonInitialization(std::string_view key, ClosetSection opening);
    void CollectTopSections();
    void BuildItemSectionMap() const;
    void BindButtons(const Loaded& onLoaded);
    engine::Routine PlaceHighlightAtEndOfFrame(ClosetSection opening);
    engine::Routine BecomeOpenAtEndOfFrame();

    // Dressing.
    std::vector<std::string> OptionsOf(ClosetSection section, std::string& selected) const;
    void TryOn(ClosetSection section, const std::string& item);
    void Close();

    // The top sections.
    void InitSections(ClosetSection opening, ClosetSection selected, bool lockOthers);
    void ChangeTopSection(ClosetSection section);
    ClosetTopSectionItem* FirstTab(ClosetSection section) const;
    float HighlightTarget(ClosetSection section) const;
    float StripTarget(ClosetSection section) const;
    void OnCurrentUnlockChange();
    void UpdateEventPopup(ClosetSection section, const std::string& item);
    engine::Routine ClearTransitionAfterZoom();
    static engine::Routine Recreate(engine::Ref<engine::Object> screen, Return callerReturn);
};

}  // namespace core
