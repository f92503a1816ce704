/*
 * Opens a shop from its file and sees the player's choice through to the story. Show creates the
 * popup, and Initialize parses the file, builds a cell for each item and wires the buttons before
 * the popup appears. SelectNewItem then keeps currentIndex and swaps between the return and
 * checkout buttons, depending on whether the item is owned. Both buttons end in CloseWithChoice,
 * directly or after a payment, which sets `closing` and calls the story's callback once.
 */
#include "economy/itemshop/InGameShopManager.h"

#include <cmath>

#include "base/Json.h"
#include "base/Log.h"
#include "core/popups/PopupManager.h"
#include "core/profile/ClosetSection.h"
#include "core/profile/Game.h"
#include "core/resources/ResourcesEx.h"
#include "economy/itemshop/InGameItemData.h"
#include "economy/itemshop/InGameShop.h"
#include "economy/itemshop/SwipeItemShop.h"
#include "engine/motion/Ease.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFields.h"
#include "engine/ui/UiSystem.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<InGameShopManager>("InGameShopManager");

using engine::motion::Ease;
using engine::motion::Sequence;
using engine::motion::Tween;

constexpr float TITLE_SLIDE = 700;
constexpr float TITLE_DELAY = 0.2f;
constexpr float TITLE_TIME = 0.25f;
constexpr float BUTTON_OUT_TIME = 0.05f;
constexpr float BUTTON_IN_TIME = 0.25f;
constexpr float BUTTONS_CLOSE_TIME = 0.25f;

// Serves shop files and item pictures alike: "sunvara_6" and "Gifts" give
// "Books/BooksData/sunvara_6/ItemShops/Gifts".
std::string ShopPath(std::string_view bookKey, std::string_view name) {
    return std::string(InGameShopManager::RESOURCES_ROOT_PATH_ITEMSHOP_DATA) + std::string(bookKey) + "/ItemShops/" +
           std::string(name);
}

// A member read as text: shop files may write a value as a number.
std::string TextOf(const base::Json* value) {
    // A missing member reads as empty text, and a number such as 7 becomes "7".
    if (value == nullptr) {
        return {};
    }
    if (value->IsNumber()) {
        const std::int64_t whole = value->AsInt64();
        return std::to_string(whole);
    }
    return value->AsString();
}

float ScreenRatio() {
    const engine::ui::UiSystem* ui = engine::ui::UiSystem::CurrentOrNull();
    const engine::ui::Screen screen = ui != nullptr ? ui->GetScreen() : engine::ui::Screen{};
    // A height of 0 gives a ratio of 1, which avoids the division and leads RowPadding to its
    // widest padding, 230.
    return screen.size.height > 0 ? static_cast<float>(screen.size.width) / static_cast<float>(screen.size.height) : 1;
}

void Fail(const InGameShopManager::Failed& onFailed) {
    if (onFailed) {
        onFailed();
    }
}

}  // namespace

InGameShopManager* InGameShopManager::Show(std::string_view bookKey, std::string_view shopName, Return onReturn,
                                           Failed onFailed) {
    auto* popup = dynamic_cast<InGameShopManager*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        base::Log::Error("The item shop has no popup template: " + std::string(TEMPLATE));
        Fail(onFailed);
        return nullptr;
    }
    // Stored before Initialize, so it has to be dropped again when the shop cannot open; only one
    // of the two callbacks may run.
    popup->onReturn = std::move(onReturn);
    if (!popup->Initialize(bookKey, shopName)) {
        // Never shown: the story goes on with its variable untouched.
        popup->onReturn = nullptr;
        engine::Destroy(popup->GetObject());
        Fail(onFailed);
        return nullptr;
    }
    PopupManager::Show(popup);
    return popup;
}

std::optional<InGameShopData> InGameShopManager::Parse(std::string_view text) {
    const auto json = base::Json::TryParse(text);
    if (!json || !json->IsObject()) {
        base::Log::Error("<b>JSON Deserialize error.</b>" + std::string(text));
        base::Log::Error("Corrupted JSON");
        return std::nullopt;
    }
    InGameShopData data;
    data.header = TextOf(json->Find("header"));
    data.variable = TextOf(json->Find("variable"));
    // A file without an items array still parses, with an empty list; Initialize is what refuses a
    // shop without items.
    if (const base::Json* items = json->Find("items"); items != nullptr && items->IsArray()) {
        for (const base::Json& entry : items->Items()) {
            // An item without a price gets 0 and is therefore free.
            const base::Json* gems = entry.Find("gems");
            data.items.push_back({gems != nullptr ? static_cast<int>(gems->AsInt64()) : 0, TextOf(entry.Find("img")),
                                  TextOf(entry.Find("value"))});
        }
    }
    return data;
}

float InGameShopManager::RowPadding(float screenRatio) {
    // Two decimals, ties to even, as the row was tuned on.
    const double rounded = std::nearbyint(static_cast<double>(screenRatio) * 100) / 100;
    // A 1080 by 2400 screen has ratio 0.45 and gets 170; 1080 by 2160 has 0.5 and gets 190; 1080
    // by 1920 rounds to 0.56 and gets 230. Rounding comes first, so 0.484 still counts as 0.48.
    if (rounded <= 0.48) {
        return 170;
    }
    return rounded <= 0.5 ? 190 : 230;
}

// Free items count as owned without a look at the profile; with no profile, a priced item counts
// as not owned.
bool InGameShopManager::Owned(const InGameItemShop& item) {
    if (item.gems <= 0) {
        return true;
    }
    Game* game = Game::Instance();
    return game != nullptr && game->ClosetItem_Owned(ClosetSection::unknown, item.value);
}

bool InGameShopManager::Initialize(std::string_view book, std::string_view shopName) {
    const std::string path = ShopPath(book, shopName);
    const auto text = ResourcesEx::LoadText(path);
    if (!text) {
        base::Log::Error("Item shop not found: " + path);
        return false;
    }
    auto data = Parse(*text);
    if (!data) {
        return false;
    }
    // Later code indexes the items with currentIndex, which starts at 0, so at least one item must
    // exist.
    if (data->items.empty()) {
        base::Log::Error("Item shop without items: " + path);
        return false;
    }
    // These five are used below without further checks. The title, the layout group and the safe
    // area are optional and tested where they are used.
    if (!content || !cellTemplate || !swiper || !returnButton || !checkout) {
        base::Log::Error("The item shop's popup template lacks its row or its buttons");
        return false;
    }
    inGameShopData = std::move(*data);
    bookKey = book;

    if (header) {
        header->SetText(inGameShopData.header);
        // The resting place is remembered because closing slides the title on from there: it
        // enters from 700 to the left and leaves to 700 on the right.
        titleX = header->GetTransform().AnchoredPosition().x;
        SlideTitle(titleX - TITLE_SLIDE, titleX);
    }
    const float padding = RowPadding(ScreenRatio());
    if (horizontalLayoutGroup) {
        horizontalLayoutGroup->SetPadding({padding, 0, padding, 0});
    }
    // A cell is as wide as the row less the padding on both sides. This must be set before the
    // loop, since AddCell sizes the cells from it.
    swiper->cellSize = SwipeItemShop::ROW_WIDTH - 2 * padding;
    cellTemplate->SetActive(false);
    for (std::size_t i = 0; i < inGameShopData.items.size(); ++i) {
        AddCell(inGameShopData.items[i], static_cast<int>(i));
    }

    if (safeArea) {
        safeArea->GetTransform().SetLocalScale(1);
    }
    // Both buttons start at scale 0, so that the first selection grows just the one that fits the
    // item.
    returnButton->GetTransform().SetLocalScale(0);
    checkout->GetTransform().SetLocalScale(0);
    returnButton->onClick.Subscribe(*this, [this] { CloseButton(); });
    checkout->onClick.Subscribe(*this, [this] { Checkout(); });
    // Comes last, when the cells and buttons that a selection works on are in place.
    swiper->Inititalize(this);
    return true;
}

void InGameShopManager::SlideTitle(float from, float to) {
    engine::Transform& place = header->GetTransform();
    // The title jumps to its start at once, so it waits there during the tween's delay instead of
    // showing at its old place.
    place.SetAnchoredPosition({from, place.AnchoredPosition().y});
    Tween::AnchoredX(header->GetObject(), to, TITLE_TIME).SetDelay(TITLE_DELAY).SetEase(Ease::OutCubic);
}

void InGameShopManager::AddCell(const InGameItemShop& item, int index) {
    engine::Object& cell = engine::Instantiate(*cellTemplate, content.Get());
    cell.SetName(item.value);
    cell.GetTransform().SetSizeDelta({swiper->cellSize, swiper->cellSize});
    auto* data = &cell.GetOrAddComponent<InGameItemData>();
    if (!data->image) {
        // A cell that names no picture of its own pictures the item in its image.
        data->image = engine::Ref<engine::ui::Image>(cell.GetComponentInChildren<engine::ui::Image>(true));
    }
    if (data->image) {
        const auto sprite = ResourcesEx::LoadSprite(ShopPath(bookKey, item.img));
        // A missing picture is only logged and the cell is kept, so cell indexes go on matching
        // the item list.
        if (!sprite) {
            base::Log::Warning("ITEM IMAGE NOT FOUND: " + item.img);
        }
        data->image->SetSprite(sprite);
    }
    data->index = index;
    if (auto* button = cell.GetComponent<engine::ui::Button>()) {
        button->onClick.Subscribe(*this, [this, index] {
            if (swiper && !closing) {
                // The tap goes to the swiper rather than straight to this popup's SelectNewItem,
                // so the row can follow the selection.
                swiper->SelectNewItem(index, false);
            }
        });
    }
    // The template is inactive, so its copy has to be switched on.
    cell.SetActive(true);
}

void InGameShopManager::SelectNewItem(int index) {
    // Because an index outside the list is ignored, currentIndex stays valid and the other methods
    // can use it unchecked.
    if (closing || index < 0 || index >= static_cast<int>(inGameShopData.items.size())) {
        return;
    }
    currentIndex = index;
    // A fast swipe can arrive while the last swap is still running; two live sequences would pull
    // the same buttons towards different scales.
    if (buttonsSequence) {
        buttonsSequence->Kill();
    }
    const InGameItemShop& item = inGameShopData.items[static_cast<std::size_t>(index)];
    Sequence sequence = Sequence::Create();
    // The outgoing button shrinks before the other grows. Moving from a free item to one for 30
    // gems shrinks the return button, then grows the checkout button, labelled 30.
    if (Owned(item)) {
        sequence.Append(Tween::Scale(checkout, 0, BUTTON_OUT_TIME))
            .Append(Tween::Scale(returnButton, 1, BUTTON_IN_TIME));
    } else {
        if (gemCost) {
            gemCost->SetText(base::Format("{0}", item.gems));
        }
        sequence.Append(Tween::Scale(returnButton, 0, BUTTON_OUT_TIME))
            .Append(Tween::Scale(checkout, 1, BUTTON_IN_TIME));
    }
    sequence.BindTo(*this);
    buttonsSequence = sequence;
}

bool InGameShopManager::ShownIsOwned() const {
    return Owned(inGameShopData.items[static_cast<std::size_t>(currentIndex)]);
}

void InGameShopManager::Checkout() {
    // A tap can land on a button as it shrinks away after another item was shown: each button answers only for
    // the kind of item it stands for, so nothing is paid twice and nothing priced is taken unpaid.
    if (closing || !inGameShop || ShownIsOwned()) {
        return;
    }
    const InGameItemShop& item = inGameShopData.items[static_cast<std::size_t>(currentIndex)];
    if (inGameShop->item) {
        return;  // a payment is under way (the store may be in front)
    }
    engine::Ref<InGameShopManager> self(this);
    // The index is kept apart from currentIndex, which may change while the payment is under way.
    const int shown = currentIndex;
    inGameShop->Checkout(
        item,
        [self, shown] {
            if (!self || self->closing) {
                return;
            }
            // Brings back the item that was paid for, since CloseWithChoice hands the story
            // whatever currentIndex points to.
            self->SelectNewItem(shown);
            if (Game* game = Game::Instance()) {
                game->Save(false, true);
            }
            self->CloseWithChoice();
        },
        [] {}, false);
}

void InGameShopManager::CloseButton() {
    if (closing || !ShownIsOwned()) {
        return;
    }
    CloseWithChoice();
}

void InGameShopManager::CloseWithChoice() {
    // Set first, so that selections and taps arriving during the close change neither the choice
    // nor the buttons.
    closing = true;
    if (buttonsSequence) {
        // A sequence still running could grow a button back while the tweens below shrink it.
        buttonsSequence->Kill();
        buttonsSequence.reset();
    }
    Tween::Scale(returnButton, 0, BUTTONS_CLOSE_TIME);
    Tween::Scale(checkout, 0, BUTTONS_CLOSE_TIME);
    if (swiper) {
        swiper->CloseSelect(currentIndex, nullptr);
    }
    if (selectableParticles) {
        selectableParticles->SetActive(true);
    }
    if (header) {
        Tween::AnchoredX(header->GetObject(), titleX + TITLE_SLIDE, TITLE_TIME)
            .SetDelay(TITLE_DELAY)
            .SetEase(Ease::OutCubic);
    }

    // Moved out and cleared before the call, so the story hears of the choice only once.
    Return call = std::move(onReturn);
    onReturn = nullptr;
    if (!call) {
        return;
    }
    const InGameItemShop& item = inGameShopData.items[static_cast<std::size_t>(currentIndex)];
    engine::Ref<InGameShopManager> self(this);
    // The story may keep the hide action for later, so it checks that the popup still exists.
    call(inGameShopData.variable, item.value, this, [self] {
        if (self) {
            self->HideContent();
        }
    });
}

void InGameShopManager::HideContent() {
    if (safeArea) {
        safeArea->SetActive(false);
    }
}

void InGameShopManager::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    // The bound names are the ones scene data uses; the cell's is "template", a reserved word in
    // C++, so its member has another name.
    fields.Add("header", header)
        .Add("gemCost", gemCost)
        .Add("returnButton", returnButton)
        .Add("checkout", checkout)
        .Add("background", background)
        .Add("horizontalLayoutGroup", horizontalLayoutGroup)
        .Add("content", content)
        .Add("template", cellTemplate)
        .Add("selectableParticles", selectableParticles)
        .Add("safeArea", safeArea)
        .Add("inGameShop", inGameShop)
        .Add("swiper", swiper);
}

}  // namespace core
