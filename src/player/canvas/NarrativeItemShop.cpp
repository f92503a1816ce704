// The item shop a scene opens: the stage slides aside, the shop shows, and the player's pick becomes a story
// variable. The pick is also kept in the stored preferences, so that a replay after an interruption gives the
// story the same pick without opening the shop again.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/Log.h"
#include "core/app/Device.h"
#include "core/audio/AudioManager.h"
#include "core/popups/Popup.h"
#include "core/popups/PopupManager.h"
#include "economy/itemshop/InGameShopManager.h"
#include "engine/host/Preferences.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "player/canvas/NarrativeCanvas.h"
#include "player/canvas/NarrativeStage.h"
#include "story/stage/NarrativeDialogGroup.h"

namespace core {

namespace {

constexpr std::string_view TAP_SOUND = "Ui_Tap_Narrative";
constexpr float SLIDE_SECONDS = 0.5f;
constexpr double ASIDE_SECONDS = 0.25;
constexpr double HIDE_SECONDS = 0.75;
constexpr double CLOSE_SECONDS = 0.25;
// The stage's pieces slide ten stage units aside, out of the shop's way. A stage unit is a tenth of the height the
// stage is drawn for, so ten of them take any piece clear of the screen at the side.
constexpr float STAGE_UNIT = engine::ui::Canvas::REFERENCE_SIZE.y / 10;
constexpr float ASIDE_DISTANCE = 10 * STAGE_UNIT;

constexpr std::string_view VARIABLE_SUFFIX = ".variable";
constexpr std::string_view VALUE_SUFFIX = ".value";

struct Pick {
    std::string variable;
    std::string value;
};

std::optional<Pick> StoredPick(const std::string& key) {
    const engine::Preferences* preferences = Device::Preferences();
    if (preferences == nullptr) {
        return std::nullopt;
    }
    Pick pick{preferences->GetString(key + std::string(VARIABLE_SUFFIX)),
              preferences->GetString(key + std::string(VALUE_SUFFIX))};
    if (pick.variable.empty()) {
        return std::nullopt;
    }
    return pick;
}

void StorePick(const std::string& key, const Pick& pick) {
    if (engine::Preferences* preferences = Device::Preferences()) {
        preferences->SetString(key + std::string(VARIABLE_SUFFIX), pick.variable);
        preferences->SetString(key + std::string(VALUE_SUFFIX), pick.value);
        preferences->Save();
    }
}

void SlideBy(engine::Object& piece, float distance, float seconds) {
    DisableAnimator(piece);
    engine::motion::Tween::AnchoredX(piece, distance, seconds).SetRelative();
}

// A slot's speech bubble may stand apart from its figure, on the band: then it goes aside with the figure, or the
// line said as the shop opens would stay under the shop.
engine::Object* DetachedBubble(const NarrativeDialogGroup& slot) {
    engine::Object* bubble = slot.textRoot.Get();
    for (const engine::Object* holder = bubble; holder != nullptr; holder = holder->Parent()) {
        if (holder == &slot.GetObject()) {
            return nullptr;
        }
    }
    return bubble;
}

}  // namespace

std::string NarrativeCanvas::ItemShopPickKey(std::string_view bookKey, std::string_view shopName) {
    return "ItemShop." + std::string(bookKey) + "." + std::string(shopName);
}

void NarrativeCanvas::Command_ItemShop(const OptionalWords& words) {
    if (!words || words->empty()) {
        base::Log::Error("Invalid call to command: itemShop needs the shop's name");
        return;
    }
    const std::string& shopName = words->front();
    if (InReplay()) {
        // The dialogue goes on at once past this non-blocking command: the variable is set before it does.
        if (const std::optional<Pick> pick = StoredPick(ItemShopPickKey(sharedParams.bookKey, shopName))) {
            if (vrellRunner && vrellRunner->variableStorage) {
                vrellRunner->variableStorage->SetValue(pick->variable, pick->value);
            }
            base::Log::Info("INGAME SHOP --- REPLAY VALUE --- " + pick->variable + " : " + pick->value);
            return;
        }
        // The pick was lost with the stored preferences: the shop must be seen, so the replay goes on in view.
        OnFinishedSceneLoading();
    }
    if (IsActiveAndEnabled()) {
        StartRoutine(CR_ItemShop(shopName));
    }
}

engine::Routine NarrativeCanvas::CR_ItemShop(std::string shopName) {
    co_await engine::EndOfFrame();
    SetActive(clickScreen, false);
    ItemShopTransition(true, SLIDE_SECONDS);
    co_await engine::Seconds(ASIDE_SECONDS);

    // The shop answers once: with the pick, or with its failure to open.
    auto answered = std::make_shared<bool>(false);
    engine::Ref<NarrativeCanvas> self(this);
    const std::string bookKey = sharedParams.bookKey;
    // An earlier visit's pick must not stand in for this one's in a replay: until the player picks, there is none.
    StorePick(ItemShopPickKey(bookKey, shopName), {});
    ItemShopReturn onReturn = [self, answered, bookKey, shopName](const std::string& variable, const std::string& value,
                                                                  Popup* shop, std::function<void()> hide) {
        if (std::exchange(*answered, true) || !self) {
            return;
        }
        StorePick(ItemShopPickKey(bookKey, shopName), {variable, value});
        self->StartRoutine(self->CR_ItemShopEnd(variable, value, engine::Ref<Popup>(shop), std::move(hide)));
    };
    Completion onFailed = [self, answered] {
        if (std::exchange(*answered, true) || !self) {
            return;
        }
        base::Log::Error("The item shop could not be shown: the story goes on without a pick");
        self->StartRoutine(self->CR_ItemShopBack());
    };
    if (itemShopOpener) {
        itemShopOpener(bookKey, shopName, std::move(onReturn), std::move(onFailed));
    } else {
        InGameShopManager::Show(bookKey, shopName, std::move(onReturn), std::move(onFailed));
    }
}

engine::Routine NarrativeCanvas::CR_ItemShopEnd(std::string variable, std::string value, engine::Ref<Popup> shop,
                                                std::function<void()> hide) {
    AudioManager::Play(TAP_SOUND);
    if (vrellRunner && vrellRunner->variableStorage) {
        vrellRunner->variableStorage->SetValue(variable, value);
    }
    base::Log::Info("INGAME SHOP --- SET VALUE --- " + variable + " : " + value);
    if (hide) {
        hide();
    }
    co_await engine::Seconds(HIDE_SECONDS);
    if (shop) {
        PopupManager::Done(shop.Get(), hide);
    }
    co_await engine::Seconds(CLOSE_SECONDS);
    co_await CR_ItemShopBack();
}

engine::Routine NarrativeCanvas::CR_ItemShopBack() {
    ItemShopTransition(false, SLIDE_SECONDS);
    SetActive(clickScreen, true);
    co_return;
}

void NarrativeCanvas::ItemShopTransition(bool outOfView, float duration) {
    const float away = outOfView ? ASIDE_DISTANCE : -ASIDE_DISTANCE;
    const auto slide = [this, duration](engine::Object* piece, float distance) {
        if (piece != nullptr) {
            SlideBy(*piece, CanvasDistanceFor(*piece, {distance, 0}).x, duration);
        }
    };
    const auto slideSlot = [&slide](const engine::Ref<NarrativeDialogGroup>& slot, float distance) {
        if (slot) {
            slide(&slot->GetObject(), distance);
            slide(DetachedBubble(*slot), distance);
        }
    };
    if (!groupMarovans.empty()) {
        slideSlot(groupMarovans[0], away);
    }
    if (groupMarovans.size() >= 2) {
        slideSlot(groupMarovans[1], -away);
    }
    for (const engine::Ref<NarrativeDialogGroup>& offScreen : groupOutscreens) {
        slideSlot(offScreen, away);
    }
    slideSlot(groupPlayer, -away);
    slideSlot(groupNarrator, away);
    slide(separatorUI.Get(), -away);
}

}  // namespace core
