// The game's core with its store: the cloud front over small fakes, the desktop store over the game's own product
// table, and the built-in catalogue. Start() brings purchasing up the way a launch does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupManager.h"
#include "economy/store/IAP.h"
#include "economy/store/ShopConfig.h"
#include "engine/host/Preferences.h"
#include "engine/ui/Text.h"
#include "sdk/Services.h"
#include "sdk/desktop/DesktopPurchasing.h"
#include "sdk/desktop/SimulationSheet.h"
#include "tests/services/cloud/CloudFixture.h"

namespace core::testing {

class StoreTest : public CloudTest {
protected:
    using Outcome = sdk::desktop::PurchaseSheetOutcome;

    StoreTest() { sdk::GetServices().purchasing = sdk::desktop::MakeDesktopPurchasing(world, host.DataFolder()); }

    // The backend, its remote values and purchasing started, with the catalogue loaded.
    void Start() {
        StartUp();
        Seconds(1);
        ASSERT_NE(IAP::Instance(), nullptr);
        ASSERT_TRUE(IAP::Instance()->Initialized());
    }
    ShopConfig& Shop() { return *ShopConfig::Instance(); }
    IAP& Store() { return *IAP::Instance(); }
    sdk::desktop::PurchasingFaults& Faults() { return *sdk::desktop::DesktopPurchasingFaults(); }
    ShopConfig::Item Item(std::string_view id) { return Shop().Find(id); }

    // A tap on a tile: the item recorded as the purchase in progress, then bought.
    bool Tap(std::string_view id) {
        Shop().SetLastItemPurchased(Item(id));
        return Store().DoBuyConsumableAsync(id);
    }
    // The purchase sheet answered once it shows, and the store's report awaited.
    void Answer(Outcome outcome) {
        Seconds(0.1);
        ASSERT_NE(sdk::desktop::ShownSimulationSheet(), nullptr);
        ASSERT_TRUE(sdk::desktop::AnswerSimulationSheet(static_cast<int>(outcome)));
        Seconds(1);
    }
    // A later run of the catalogue: what it read of the pending file and the item tapped are forgotten.
    void RestartCatalogue() {
        engine::Object& root = Shop().GetObject();
        engine::Destroy(Shop());
        Step(1);
        root.AddComponent<ShopConfig>().LoadFromJSON(FirebaseManager::ShopConfigJsonLocal(), false);
    }

    // A later run of purchasing: the store, the catalogue and the controller come up again, as after a kill.
    void RestartPurchasing() {
        engine::Object& root = Store().GetObject();
        engine::Destroy(Store());
        Step(1);
        sdk::GetServices().purchasing = sdk::desktop::MakeDesktopPurchasing(world, host.DataFolder());
        RestartCatalogue();
        root.AddComponent<IAP>().Init();
        Seconds(1);
    }

    engine::Preferences& Prefs() { return preferences; }
    int Purchased(std::string_view id) { return ShopConfig::PurchaseCount(id); }
    // The title of the information popup in front, or nothing.
    std::optional<std::string> InfoTitle() {
        PopupManager* manager = PopupManager::Instance();
        auto* info = manager != nullptr ? dynamic_cast<PopupInfo*>(manager->FrontPopup()) : nullptr;
        return info != nullptr && info->title ? std::optional(info->title->GetText()) : std::nullopt;
    }
    int Events(std::string_view name) {
        return static_cast<int>(std::ranges::count(Analytics().events, std::string(name)));
    }
};

}  // namespace core::testing
