/*
 * Fills one option tile from a section, an id and a price, then turns taps and unlock events into
 * calls on the screen or changes to the badges. Configure stores the three values first, because
 * the icon, the badges and the listeners all read them back from the fields. A tap only tells the
 * screen; the highlight moves later, through Select, which ClosetOptionManager::OptionsShow also
 * calls. The refs to the screens and the option manager are static, so one button's search up its
 * parents serves the others too.
 */
#include "avatars/wardrobe/options/ClosetOptionButton.h"

#include <exception>

#include "avatars/closet/Closet.h"
#include "avatars/creation/CharacterCreationManager.h"
#include "avatars/wardrobe/ClosetManager.h"
#include "avatars/wardrobe/cart/ClosetShop.h"
#include "avatars/wardrobe/options/ClosetOptionManager.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "core/util/Util.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<ClosetOptionButton>("ClosetOptionButton");

// Option selections made while the game runs; the first sends no first-time step.
struct OptionSelections {
    int made = 0;
};

// The count is held in the world's state, so all option buttons share it. It is separate from the
// section buttons' count, which uses a type of its own.
int& SelectionsMade() {
    return engine::World::Current().State<OptionSelections>().made;
}

// Colour swatches rather than pictures: their icon is named by section whatever the id holds.
bool IsSwatch(ClosetSection section) {
    return section == ClosetSection::tint || section == ClosetSection::iris || section == ClosetSection::lipstick;
}
// Swatches that fill the whole tile, with no plate behind them.
bool IsBareSwatch(ClosetSection section) {
    return section == ClosetSection::iris || section == ClosetSection::lipstick;
}

// The icon's name within the book's wardrobe icons.
std::string IconName(ClosetSection section, const std::string& id) {
    // For section shoes, id "3" gives "shoes.3", "daywear.2" stays as it is, and ".hat" gives
    // "hat". The leading dot has to be tested before the search for a dot anywhere, or ".hat"
    // would be returned with its dot.
    std::string byName = ClosetSectionName(section) + "." + id;
    if (IsSwatch(section)) return byName;
    if (id.starts_with('.')) return id.substr(1);
    if (id.find('.') != std::string::npos) return id;
    return byName;
}
}  // namespace

// The folder must match the one ClosetOptionManager::PrefetchPictures builds, or the pictures read
// ahead would not be those asked for here.
std::string ClosetOptionButton::IconPath(ClosetSection section, const std::string& id) {
    return "Books/BooksData/" + App::Book() + "/Closet/" + IconName(section, id);
}

void ClosetOptionButton::Configure(ClosetSection section, const std::string& itemId, int itemPrice) {
    optionSection = section;
    id = itemId;
    price = itemPrice;

    ShowIcon();
    engine::SetActive(debugRoot, showDebug);
    if (showDebug && debugTx) debugTx->SetText(id);
    // Subscribed once, so configuring the button again does not make one tap count twice. The
    // handler reads the fields when tapped and so uses the latest id and price.
    if (myButton && !clickListener) clickListener = myButton->onClick.Subscribe(*this, [this] { OnClicked(); });

    Game* game = Game::Instance();
    // Without a game nothing counts as locked.
    const bool locked = game != nullptr && game->ClosetItem_Locked(optionSection, id);
    if (m_locked) {
        m_locked->SetActive(locked);
        // Only a locked item needs to hear of unlocks; OnItemUnlock ends the subscription once its
        // own key has come.
        if (locked && !unlockListener) {
            unlockListener = Closet::OnUnlock().Subscribe(*this, [this](const std::string& key) { OnItemUnlock(key); });
        }
    }
    if (cost) {
        // The lock and the price never show together: a locked item priced 50 shows just the lock.
        // The text is still written now, so the badge is right when OnItemUnlock reveals it.
        cost->SetActive(!locked && price > 0);
        if (priceTx) priceTx->SetText(Util::NumberToString(price, false));
    }
    engine::SetActive(m_event, Closet::IsClosetEventItem(optionSection, id).has_value());
    // The result is dropped on purpose: the call fills the shared ref ahead of Select.
    Manager();
}

void ClosetOptionButton::ShowIcon() {
    const std::string path = IconPath(optionSection, id);
    engine::ui::SpritePtr icon = ResourcesEx::LoadSprite(path);
    if (!icon) base::Log::Warning("<color=orange>Not found icon:</color> " + path);
    if (foreground) {
        foreground->SetSprite(icon);
        // Without a sprite the image is switched off, so a missing picture leaves no blank block
        // on the tile.
        foreground->SetEnabled(icon != nullptr);
        if (IsSwatch(optionSection)) foreground->SetColor(engine::WHITE);
    }
    if (background && IsBareSwatch(optionSection)) {
        background->SetColor(engine::WHITE);
        background->SetEnabled(false);
    }
}

// Searches the parents only while the shared ref is empty. The result can be null when no manager
// is above the button, so callers must test it.
ClosetOptionManager* ClosetOptionButton::Manager() {
    if (!optionManager) optionManager = GetObject().GetComponentInParent<ClosetOptionManager>();
    return optionManager.Get();
}

// Passes the choice to the wardrobe or, failing that, to the creation screen. The highlight is not
// touched here, and the sound plays even if neither screen is found.
void ClosetOptionButton::OnClicked() {
    if (!closetManager && !creationManager) {
        closetManager = GetObject().GetComponentInParent<ClosetManager>();
        creationManager = GetObject().GetComponentInParent<CharacterCreationManager>();
    }
    if (closetManager) {
        closetManager->OptionSelect(optionSection, id, price, false, false);
    } else if (creationManager) {
        // The creation screen is given price 0 whatever the button holds, so choices made there
        // carry no cost.
        creationManager->OptionSelect(optionSection, id, 0, false, false);
    }
    AudioManager::Play("Ui_Tap_Basic");
}

void ClosetOptionButton::Select() {
    try {
        ClosetOptionManager* manager = Manager();
        if (engine::Object* frame = manager != nullptr ? manager->Highlight() : nullptr) {
            // The manager has a single frame for all its buttons. Moving it here takes it off the
            // last one, which is why Deselect has nothing to do.
            frame->SetParent(&GetObject());
            frame->SetActive(true);
        }
        Closet::UnlockedRemove(optionSection, id);
        // The mark's own visibility tells whether the item was new, so this must come before
        // ShowNewMark hides it; the other way round, the item would never be reported as seen.
        if (m_new && m_new->ActiveSelf()) Closet::MarkItemAsSeen(optionSection, id);
        ShowNewMark(false);
        // The test uses the count before it rises: the first selection sees 0 and sends nothing,
        // the second sees 1 and sends the step.
        if (SelectionsMade()++ > 0) Analytics::Send_FTUE(FTUE_Steps::STEP_009_CHANGE_SECTION);
    } catch (const std::exception& failure) {
        base::Log::Error(std::string("ERROR - ClosetOptionButton: ") + failure.what());
    }
}

void ClosetOptionButton::ShowNewMark(bool visible) {
    engine::SetActive(m_new, visible);
}

// With a price of 50 and a cart price of 0, the option becomes bought and 1 is returned; the next
// call compares 0 with 0 and returns 0. A null cart counts as no change.
int ClosetOptionButton::SyncPrice(ClosetShop* cart) {
    if (cart == nullptr) return 0;
    const int current = cart->CurrentPrice(optionSection, id);
    if (current == price) return 0;
    if (current == 0) OptionBuyed();
    return 1;
}

// Zeroing the price, not just hiding the badge, keeps a later unlock from showing the badge again
// and makes the next tap pass 0 to the wardrobe.
void ClosetOptionButton::OptionBuyed() {
    price = 0;
    engine::SetActive(cost, false);
}

std::string ClosetOptionButton::fullId() const {
    return ClosetSectionName(optionSection) + "_" + id;
}

std::string ClosetOptionButton::DotKey() const {
    return Game::ClosetItem_GetDotKey(optionSection, id);
}

// Each button still listening hears every unlock, so it must pick out its own key. On a match the
// price badge, held back while locked, appears if there is something to pay.
void ClosetOptionButton::OnItemUnlock(const std::string& itemKey) {
    // The unlock names the item by its dot key ("shoes.3", or "daywear.2" for an id that is its own), not by
    // the bare id.
    if (itemKey.empty() || itemKey != DotKey()) return;
    ShowNewMark(true);
    engine::SetActive(m_locked, false);
    engine::SetActive(cost, price > 0);
    StopListeningForUnlock();
}

void ClosetOptionButton::StopListeningForUnlock() {
    if (!unlockListener) return;
    Closet::OnUnlock().Unsubscribe(unlockListener);
    // Emptied so that a second call returns early and Configure can subscribe afresh.
    unlockListener = {};
}

void ClosetOptionButton::OnDestroy() {
    StopListeningForUnlock();
    closetManager.Reset();
    // This ref is shared, so the end of one button clears it for the rest as well; Manager() finds
    // it again when next asked.
    optionManager.Reset();
}

// The section, id and price are left out because Configure supplies them at run time.
void ClosetOptionButton::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("myButton", myButton)
        .Add("background", background)
        .Add("foreground", foreground)
        .Add("cost", cost)
        .Add("priceTx", priceTx)
        .Add("m_new", m_new)
        .Add("m_locked", m_locked)
        .Add("m_event", m_event)
        .Add("showDebug", showDebug)
        .Add("debugRoot", debugRoot)
        .Add("debugTx", debugTx);
}

}  // namespace core
