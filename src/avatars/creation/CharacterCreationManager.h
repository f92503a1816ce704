// Avatar creation: the player builds the avatar of a book (skin tone, body, hair and its colour, eyes, brows,
// iris colour, nose, mouth, lipstick, piercing and tattoos), then confirms and names the character. Every choice
// is written into the book's wardrobe in the profile at once; priced items go into the gem cart and must be paid
// before the screen can be confirmed, or are taken back. It reuses the wardrobe's section bar, option list, camera
// and cart, and shows the player's avatar, skeletal or layered, as it changes.
//
//     CharacterCreationManager::Show(App::Book(), onLoaded, [](engine::Object* screen) { ... }, false);
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "avatars/looks/AvatarDress.h"
#include "core/profile/ClosetSection.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Object;
}
namespace engine::ui {
class Button;
}

namespace core {

struct AvatarConfig;
struct SkinConfig;
class AvatarPlayer;
class ClosetCamera;
class ClosetOptionManager;
class ClosetSectionManager;
class ClosetShop;
class CreationBodyButton;

class CharacterCreationManager : public engine::Component {
public:
    using Loaded = std::function<void()>;
    // The screen's object after the player confirmed; null when the screen could not open.
    using Return = std::function<void(engine::Object* screen)>;

    static constexpr std::string_view DEFAULT_TEMPLATE = "Prefabs/CharacterCreation";

    // Opens the screen for the book; from the wardrobe the name popup is skipped.
    static void Show(std::string_view bookKey, Loaded onLoaded, Return onReturn, bool skipNameConfig);
    // The back key: runs the Done sequence on the open screen unless a popup shows. True when it acted.
    static bool HandleEscape();
    static bool IsOpen();
    // The open screen, until the player has said yes; null without one.
    static CharacterCreationManager* Current();

    void SectionSelect(ClosetSection section, bool forceRefresh);
    void OptionSelect(ClosetSection section, const std::string& newSelected, int price, bool forceRefresh,
                      bool clickSound);
    void SelectBodyType(const std::string& sid);
    void SelectBodyType(int id);
    // The cart's answers.
    void ItemBuyed(ClosetSection section, const std::string& item);
    void AvatarReset(ClosetSection section);
    bool CartHasItems() const;
    void CheckOut(std::function<void()> onCheckout, std::function<void()> onCheckoutCancel);
    // The Done button.
    void Done();

    // The options a section offers, in list order: all of them in a priced section, else the free ones, except
    // in the sections that always show their priced looks (hair, lipstick, piercing and tattoos).
    static std::vector<std::string> OfferedOptions(ClosetSection section, const std::vector<std::string>& options,
                                                   const std::vector<int>& prices,
                                                   const std::vector<ClosetSection>& pricedSections);
    // How analytics names a stored body choice.
    static std::string BodyTypeReport(std::string_view body);

    const std::string& BookKey() const { return bookKey; }
    AvatarPlayer* Avatar() const;

    void Bind(engine::Fields& fields) override;

    // Template references and settings.
    engine::Ref<engine::Object> avatarRoot;
    engine::Ref<ClosetSectionManager> sectionManager;
    engine::Ref<ClosetOptionManager> optionManager;
    engine::Ref<ClosetCamera> closetCamera;
    engine::Ref<engine::ui::Button> doneButtton;
    engine::Ref<ClosetShop> closetShop;
    std::vector<engine::Ref<CreationBodyButton>> bodyOptions;
    // The same first name the name popup falls back on.
    std::string defaultName = "Alex";
    AvatarDress defaultDress = AvatarDress::SWIMWEAR;
    std::vector<ClosetSection> pricedSections;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<CharacterCreationManager> myInstance;

    // Set-up once the template is built; false when the book gives no player avatar.
    bool Initialize(std::string_view key, Loaded onLoaded, Return onReturn, bool skipName);
    bool ReloadAvatar();
    void SyncAfterSkinChange();
    void LightDefaultBody();
    void SyncSection(ClosetSection section, const std::string& choice);
    void CheckoutThenDone();
    void AskName();
    void Confirm();
    void Confirmed();
    void Finish();
    std::vector<std::string> OptionList(ClosetSection section) const;
    std::string ChoiceOf(ClosetSection section) const;
    int PriceNow(ClosetSection section, const std::string& item) const;

    std::shared_ptr<AvatarConfig> avatarConfigs;
    std::shared_ptr<SkinConfig> skinConfig;
    Return onComplete;
    engine::Ref<AvatarPlayer> avatarPlayer;
    std::map<ClosetSection, std::string> itemLastOwned;
    bool skipNameConfig = false;
    bool doneButtonBlocked = false;
    std::string bookKey;
    // The section on show, which a refused bill shows again.
    ClosetSection currentSection = ClosetSection::skin;
};

}  // namespace core
