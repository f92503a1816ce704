/*
 * Keeps a pool of option buttons, found again by section and id, and shows the ones a section
 * needs. OptionsShow orders the ids, makes or reuses their buttons, then selects one, and each
 * step relies on the one before. Buttons are hidden rather than destroyed when the section
 * changes. OptionsShow does not hide what was shown before, so OptionsHideCurrent has to be called
 * first, as ClosetSectionManager::Select does.
 */
#include "avatars/wardrobe/options/ClosetOptionManager.h"

#include <algorithm>
#include <optional>

#include "avatars/closet/Closet.h"
#include "avatars/wardrobe/cart/ClosetShop.h"
#include "avatars/wardrobe/options/ClosetOptionButton.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "engine/scene/Component.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/SpriteLibrary.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<ClosetOptionManager>("ClosetOptionManager");

// The order file, or an empty object (no ordering) when it is missing or unreadable.
base::Json LoadOrder() {
    const std::optional<std::string> text = ResourcesEx::LoadText(ClosetOptionManager::ORDER_FILE);
    if (!text) {
        base::Log::Warning("No wardrobe order file: the options keep their book's order");
        return base::Json::Object();
    }
    std::optional<base::Json> parsed = base::Json::TryParse(*text);
    // Text that does not parse and valid JSON of another kind, such as an array, are treated
    // alike, so callers can rely on getting an object.
    if (!parsed || !parsed->IsObject()) {
        base::Log::Error("The wardrobe order file is no JSON object: the options keep their book's order");
        return base::Json::Object();
    }
    return std::move(*parsed);
}

// Without a game nothing is owned, so OptionsCreate then hides every option whose event has
// elapsed.
bool Owned(ClosetSection section, const std::string& item) {
    Game* game = Game::Instance();
    return game != nullptr && game->ClosetItem_Owned(section, item, App::Book());
}
}  // namespace

void ClosetOptionManager::PrefetchPictures(std::string_view bookKey) {
    engine::ui::SpriteLibrary* sprites = engine::ui::SpriteLibrary::CurrentOrNull();
    if (sprites == nullptr) return;
    // The marks share one page; the book's pictures may fill several, each read through one of its sprites.
    sprites->Prefetch("sections/new");
    const std::string folder = "Books/BooksData/" + std::string(bookKey) + "/Closet";
    const std::optional<std::string> index = ResourcesEx::LoadText(folder + "/atlas");
    // Each missing piece turns into a null for the next step, so a book without a readable index
    // just ends here, with the marks already requested. The parsed value must outlive the pointer
    // taken from it below.
    const std::optional<base::Json> parsed = index ? base::Json::TryParse(*index) : std::nullopt;
    const base::Json* pictures = parsed ? parsed->Find("sprites") : nullptr;
    if (pictures == nullptr || !pictures->IsObject()) return;
    std::set<int> pages;
    for (const auto& [name, sprite] : pictures->Members()) {
        // The insert succeeds only the first time a page number turns up: sprites on pages 0, 0
        // and 1 lead to two requests, one per page.
        if (pages.insert(sprite.GetInt("page")).second) sprites->Prefetch(folder + "/" + name);
    }
}

void ClosetOptionManager::OrderSection(ClosetSection section, std::vector<std::string>& items,
                                       std::vector<int>& prices) {
    // A later call leaves the lists as given. That does no harm to buttons already made, since
    // they are reused and not placed again.
    if (!alreadyOrdered.insert(section).second) return;
    // A failed load stores an empty object, so the file is not tried again, nor its warning
    // repeated, for each further section.
    if (!order) order = LoadOrder();
    const base::Json* leading = order->Find(ClosetSectionName(section));
    if (leading == nullptr || !leading->IsArray()) return;
    const auto& ids = leading->Items();
    // Walked backwards because each id found goes to the very front. With "c, b" in the file and
    // items a, b, c priced 1, 2, 3, moving b gives b, a, c and moving c gives c, b, a, priced 3,
    // 2, 1. Ids the section does not offer are passed over.
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        auto found = std::ranges::find(items, id->AsString());
        if (found == items.end()) continue;
        const auto index = found - items.begin();
        // Rotating this range brings the one item to the front and shifts those before it by one
        // place, keeping their order.
        std::rotate(items.begin(), found, found + 1);
        // The price list may be shorter than the items; an index past its end has no price to move
        // and would rotate out of range.
        if (static_cast<std::size_t>(index) < prices.size()) {
            std::rotate(prices.begin(), prices.begin() + index, prices.begin() + index + 1);
        }
    }
}

// Both lists are taken by value, so ordering them leaves the caller's own untouched. If the
// selected id has no button, the options still show but the highlight is not moved.
void ClosetOptionManager::OptionsShow(ClosetSection section, std::vector<std::string> options,
                                      const std::string& selected, std::vector<int> prices) {
    OrderSection(section, options, prices);
    OptionsCreate(section, options, prices);
    if (ClosetOptionButton* button = OptionGet(section, selected)) {
        button->Select();
    } else {
        base::Log::Warning("No button found for optionSelected:" + selected);
    }
}

ClosetOptionButton* ClosetOptionManager::MakeButton(ClosetSection section, const std::string& item, int price) {
    if (!optionTemplate) {
        base::Log::Error("ClosetOptionManager: no option template");
        return nullptr;
    }
    // Without a content object the buttons go directly under the manager's own object.
    engine::Object* parent = content ? content.Get() : &GetObject();
    engine::Object& made = engine::Instantiate(*optionTemplate, parent);
    auto* button = made.GetComponent<ClosetOptionButton>();
    if (button == nullptr) {
        base::Log::Error("ClosetOptionManager: the option template has no ClosetOptionButton");
        // The copy is already in the scene, so it has to be removed or it would stay as an option
        // nobody fills.
        engine::Destroy(made);
        return nullptr;
    }
    optionButtons.emplace_back(button);
    button->Configure(section, item, price);
    // The name can only be set after Configure, since fullId reads the section and id stored
    // there.
    made.SetName(button->fullId());
    return button;
}

void ClosetOptionManager::OptionsCreate(ClosetSection section, const std::vector<std::string>& options,
                                        const std::vector<int>& prices) {
    for (std::size_t i = 0; i < options.size(); ++i) {
        const std::string& item = options[i];
        ClosetOptionButton* button = OptionGet(section, item);
        // An option without an entry in the prices costs 0 and shows no badge. The price reaches
        // only a new button; a pooled one keeps its own until SyncItemPrices.
        if (button == nullptr) button = MakeButton(section, item, i < prices.size() ? prices[i] : 0);
        // A null means that the template is missing or unusable, which would fail the same way for
        // each remaining option.
        if (button == nullptr) return;
        button->ShowNewMark(Closet::IsItemNew(section, item));
        button->GetObject().SetActive(true);
        // Items the player owns stay visible after their event has ended. The button is made all
        // the same and then hidden, so OptionGet still finds it.
        if (!Owned(section, item) && Closet::IsItemInElapsedEvent(Game::ClosetItem_GetDotKey(section, item))) {
            button->GetObject().SetActive(false);
            if (App::IsDebugMode()) {
                base::Log::Info(
                    " - Hide Elapsed Event Option. Section <color=yellow>{0}</color> ID "
                    "<color=yellow>{1}</color>",
                    ClosetSectionName(section), item);
            }
        }
    }
}

ClosetOptionButton* ClosetOptionManager::OptionGet(ClosetSection section, const std::string& item) const {
    // The same as comparing full ids, since no section name holds a "_", without making a text per button.
    for (const engine::Ref<ClosetOptionButton>& button : optionButtons) {
        if (button && button->Section() == section && button->Id() == item) {
            return button.Get();
        }
    }
    return nullptr;
}

// Covers the whole pool, not one section, because buttons of all the sections visited lie in it
// together.
void ClosetOptionManager::OptionsHideCurrent() {
    for (const engine::Ref<ClosetOptionButton>& button : optionButtons) {
        if (button) button->GetObject().SetActive(false);
    }
}

void ClosetOptionManager::OptionsDeselectCurrent() {
    for (const engine::Ref<ClosetOptionButton>& button : optionButtons) {
        if (button && button->GetObject().ActiveSelf()) button->Deselect();
    }
}

// Hidden buttons are included, so sections visited earlier are up to date when shown again. Each
// button adds 0 or 1.
int ClosetOptionManager::SyncItemPrices(ClosetShop* cart) {
    int changed = 0;
    for (const engine::Ref<ClosetOptionButton>& button : optionButtons) {
        if (button) changed += button->SyncPrice(cart);
    }
    return changed;
}

// Null when no highlight is bound; ClosetOptionButton::Select tests for it.
engine::Object* ClosetOptionManager::Highlight() const {
    return highlight.Get();
}

void ClosetOptionManager::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    // The key "template" differs from the member's name because that word is reserved in C++.
    fields.Add("template", optionTemplate).Add("content", content).Add("highlight", highlight);
}

}  // namespace core
