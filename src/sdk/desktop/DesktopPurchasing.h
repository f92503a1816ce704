// The app store's purchasing on the desktop: consumable products priced from the store's own product table
// ("Sdk/StoreProducts"), a purchase sheet that simulates the store's payment with each outcome as a button, and,
// as a real store does, every purchase the game has not completed kept in a file of the data folder and reported
// again at the next start. A purchase the player chose to pay later is reported as paid at a later start. Every
// report comes on a later frame. A test can make it unavailable, fail its start or stall.
#pragma once

#include <filesystem>
#include <memory>

#include "sdk/Purchasing.h"

namespace engine {
class World;
}

namespace sdk::desktop {

// What goes wrong on purpose.
struct PurchasingFaults {
    // In-app purchases are turned off on this device: the start and every purchase fail so.
    bool unavailable = false;
    // The store does not know the application: the start fails.
    bool failStart = false;
    // Nothing is reported while it is on: the start, fetches and purchases wait, and a purchase sheet answered
    // meanwhile is lost.
    bool stall = false;
};

// The purchase sheet's outcomes, top to bottom.
enum class PurchaseSheetOutcome { Buy = 0, PayLater = 1, Cancel = 2, Decline = 3 };

// The fault switch of the desktop purchasing installed in the world's services; null when another is installed.
PurchasingFaults* DesktopPurchasingFaults();

// The store's file of unfinished purchases lies in that folder.
std::unique_ptr<sdk::Purchasing> MakeDesktopPurchasing(engine::World& world, std::filesystem::path dataFolder);

}  // namespace sdk::desktop
