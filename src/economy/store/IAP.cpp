/*
 * Connects the game's shop with the device's store: it starts purchasing with the catalogue's
 * products, looks up prices, begins purchases and passes finished ones to App::OnBuyIAP. Init
 * starts a routine that waits for the remote configuration and the engine services, loads the
 * catalogue and hands this object to the purchasing service as its listener. The service answers
 * through OnInitialized, ProcessPurchase and the failure methods; before OnInitialized no product
 * is found and no purchase begins. DoBuyConsumableAsync puts up the loading overlay, and the
 * methods that report an outcome take it down. A deferred purchase only sets a flag, which Update
 * turns into a message.
 */
#include "economy/store/IAP.h"

#include <algorithm>
#include <exception>

#include "base/Enum.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/config/Config.h"
#include "core/config/Constants.h"
#include "core/popups/PopupInfo.h"
#include "core/time/NetworkTime.h"
#include "economy/store/ShopConfig.h"
#include "engine/host/Host.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"
#include "engine/scene/World.h"
#include "sdk/ApplicationIdentifier.h"
#include "sdk/Services.h"
#include "services/analytics/Analytics.h"
#include "services/cloud/FirebaseManager.h"
#include "services/social/EngineServicesInitializer.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<IAP>("IAP");

constexpr std::string_view UNAVAILABLE_TITLE = "purchase";
constexpr std::string_view UNAVAILABLE_BODY = "inapp_not_allow";
constexpr std::string_view DEFERRED_TITLE = "deferred_title";
constexpr std::string_view DEFERRED_BODY = "deferred_body";
constexpr std::string_view CATALOGUE_FILE = "ShopConfig";

// Kept in the world's state and not in the component, so onPurchase can be reached without an IAP
// object. It does need a current world.
struct PurchaseEvents {
    engine::Event<> onPurchase;
};

// Read without making the services: the controller also ends while the world itself is being taken down.
sdk::Purchasing* Service() {
    // The result is null when there is no world, no services or no purchasing among them, so it
    // has to be tested at each use.
    const engine::World* world = engine::World::CurrentOrNull();
    const sdk::Services* services = world != nullptr ? world->FindState<sdk::Services>() : nullptr;
    return services != nullptr ? services->purchasing.get() : nullptr;
}

void Warn(std::string_view text) {
    base::Log::Warning(IAP::logHeaderError() + std::string(text));
}

// Purchasing switched off on the device is the one failure the player is told of.
void TellWhenUnavailable(bool unavailable) {
    if (unavailable) {
        PopupInfo::Show(UNAVAILABLE_TITLE, UNAVAILABLE_BODY);
    }
}

}  // namespace

IAP* IAP::Instance() {
    return engine::SoleInstance<IAP>::Get();
}

engine::Event<>& IAP::onPurchase() {
    return engine::World::Current().State<PurchaseEvents>().onPurchase;
}

const std::string& IAP::logHeaderError() {
    static const std::string header = "<b><color=red>IAP</color></b>\n";
    return header;
}

std::string IAP::prefix() {
    std::string text(sdk::APPLICATION_IDENTIFIER);
    text.push_back('.');
    return text;
}

// Turns a store id into the catalogue's form: if the application identifier were
// "org.sample.game", "org.sample.game.gems5" would become "gems5". An id without the prefix is
// only trimmed, so both forms lead to the same result.
std::string IAP::CatalogueId(std::string_view definitionId) {
    return std::string(base::Trim(base::ReplaceAll(definitionId, prefix(), "")));
}

void IAP::Wake() {
    engine::SoleInstance<IAP>::Claim(*this);
}

void IAP::Init() {
    StartRoutine(CR_Startup());
}

bool IAP::Initialized() const {
    return started;
}

// The order matters. The catalogue is read only after the remote configuration has arrived, as
// LoadCatalogue would otherwise take the local one merely for being early, and the engine services
// are initialized before the store is started. The first two waits have no time limit here, and
// purchasing does not start until they end.
engine::Routine IAP::CR_Startup() {
    co_await engine::Until([] { return FirebaseManager::IsRunning() && FirebaseManager::IsRunningRemoteConfig(); });
    co_await engine::Until([] { return Config::HasRemoteConfig(); });
    co_await EngineServicesInitializer::Initialize();
    ShopConfig* shop = ShopConfig::Instance();
    if (shop == nullptr) {
        Warn("No store catalogue on the root object: purchasing does not start");
        co_return;
    }
    LoadCatalogue(*shop);
    StartPurchasing(*shop);
}

void IAP::LoadCatalogue(ShopConfig& shop) {
    // Only an absent remote text leads to the local one here. A text that yields no product list
    // is dealt with in StartPurchasing.
    if (const auto remote = FirebaseManager::ShopConfigJsonRemote()) {
        base::Log::Info("Loaded shop config from remote config");
        shop.LoadFromJSON(*remote, true);
    } else {
        base::Log::Info("Loaded shop config from local config");
        shop.LoadFromJSON(FirebaseManager::ShopConfigJsonLocal(), false);
    }
}

void IAP::StartPurchasing(ShopConfig& shop) {
    sdk::Purchasing* service = Service();
    if (service == nullptr) {
        Warn("No purchasing service on this device");
        return;
    }
    try {
        // The listener is set before Initialize, so that a deferred purchase reported during the
        // start finds it in place.
        ListenForDeferredPurchases(*service);
        const std::vector<std::string>* list = shop.GetInAppList();
        // Null means that the loaded catalogue gave no product list, and the bundled one is then
        // tried once. If that gives none either, the service is still initialized, with no
        // products.
        if (list == nullptr) {
            base::Log::Info("<color=orange><b>Invalid ShopConfig Data.</b></color> Reloading default...");
            shop.LoadFromJSON(
                App::LoadTextBundled(CATALOGUE_FILE, {std::string(ShopConfig::DATA_FOLDER)}).value_or(std::string()),
                false);
            list = shop.GetInAppList();
        }
        inapps.clear();
        // The conditional yields a list of its own, which lives until the loop ends, so a null
        // list simply means no passes.
        for (const std::string& id : list != nullptr ? *list : std::vector<std::string>{}) {
            if (!id.empty() && std::ranges::find(inapps, id) == inapps.end()) {
                inapps.push_back(GetFullIAP(id));
            }
        }
        // Set before Initialize, so that OnDestroy withdraws this object even if the call throws.
        listening = true;
        service->Initialize(this, inapps);
    } catch (const std::exception& failure) {
        base::Log::Error(failure.what());
        base::Log::Info("In-app purchasing failed to start");
    }
}

void IAP::ListenForDeferredPurchases(sdk::Purchasing& service) {
    try {
        // The callback holds a Ref and not a plain this, since a report may come after the
        // component has ended.
        service.SetDeferredPurchaseListener([self = engine::Ref<IAP>(*this)](const sdk::Product& product) {
            if (IAP* iap = self.Get()) {
                iap->OnDeferredPurchase(product);
            }
        });
        if (Device::Host().IsDevelopmentBuild()) {
            base::Log::Info("Initialize Android Defered Payments");
        }
    } catch (const std::exception&) {
        // Only the Android store knows of deferred payments; the others go without.
    }
}

// Refreshes the products member and returns a pointer into it. That pointer is good only until the
// next GetProduct, which GetLocalizedText, GetPrice and DoBuyConsumableAsync call too, so anything
// needed for longer has to be copied. An unknown id gives null.
const sdk::Product* IAP::GetProduct(std::string_view catalogueId) {
    products = GetProducts();
    const auto found = std::ranges::find_if(products, [catalogueId](const sdk::Product& product) {
        return !product.definitionId.empty() && CatalogueId(product.definitionId) == catalogueId;
    });
    if (found == products.end()) {
        base::Log::Warning("Not found inapp with id: " + std::string(catalogueId));
        return nullptr;
    }
    return &*found;
}

// Stays empty until OnInitialized has run, even if the service already exists.
std::vector<sdk::Product> IAP::GetProducts() const {
    const sdk::Purchasing* service = Service();
    return started && service != nullptr ? service->Products() : std::vector<sdk::Product>{};
}

std::string IAP::GetLocalizedText(std::string_view catalogueId) {
    const sdk::Product* product = GetProduct(catalogueId);
    return product != nullptr ? product->metadata.localizedPriceString : std::string();
}

// A result of 0 also stands for a product that was not found, so it does not mean that the product
// is free.
double IAP::GetPrice(std::string_view catalogueId) {
    const sdk::Product* product = GetProduct(catalogueId);
    return product != nullptr ? product->metadata.localizedPrice : 0;
}

// True says only that a purchase was begun; its outcome comes later through ProcessPurchase or
// OnPurchaseFailed. Before the start GetProduct finds nothing either, so Initialized is tested
// first and the warning names the real cause.
bool IAP::DoBuyConsumableAsync(std::string_view productId) {
    const sdk::Product* product = GetProduct(productId);
    if (!Initialized()) {
        Warn("IAP purchases not initialized yet");
        return false;
    }
    if (product == nullptr) {
        Warn("Unable to find product ID:" + std::string(productId));
        return false;
    }
    if (!product->availableToPurchase) {
        Warn("Can't purchase the item ID:" + std::string(productId));
        return false;
    }
    // The overlay stays until the store answers.
    App::ShowLoading(true);
    StartRoutine(CR_InitiatePurchase(product->definitionId));
    return true;
}

// Takes the id by value, because the coroutine goes on a frame later, when the products list it
// came from may have been replaced.
engine::Routine IAP::CR_InitiatePurchase(std::string definitionId) {
    // The overlay shows before the store's sheet covers the game.
    co_await engine::NextFrame();
    if (sdk::Purchasing* service = Service()) {
        service->InitiatePurchase(definitionId);
    }
}

void IAP::FetchAdditionalProducts(const std::vector<std::string>& ids) {
    sdk::Purchasing* service = Service();
    // One request runs at a time. A call made during another, or before the start, is dropped and
    // not queued.
    if (!Initialized() || service == nullptr || fetchingAdditionalProducts || ids.empty()) {
        return;
    }
    std::vector<std::string> fresh;
    for (const std::string& id : ids) {
        if (!id.empty() && std::ranges::find(inapps, id) == inapps.end()) {
            inapps.push_back(id);
            fresh.push_back(GetFullIAP(id));
        }
    }
    if (fresh.empty()) {
        return;
    }
    if (Constants::VERBOSE()) {
        base::Log::Info("--- Fetch for inapps:");
        for (const std::string& id : fresh) {
            base::Log::Info("--- " + id);
        }
    }
    // Raised before the call, so that a callback that runs at once can lower it again. Success and
    // failure both lower it, which lets the next request through.
    fetchingAdditionalProducts = true;
    const engine::Ref<IAP> self(*this);
    service->FetchAdditionalProducts(
        std::move(fresh),
        [self] {
            base::Log::Info("--- Fetched successfully!");
            if (IAP* iap = self.Get()) {
                iap->fetchingAdditionalProducts = false;
            }
        },
        [self](sdk::InitializationFailureReason reason) {
            base::Log::Info("--- Fetching failed for the specified reason: " + base::EnumName(reason));
            if (IAP* iap = self.Get()) {
                iap->fetchingAdditionalProducts = false;
            }
        });
}

void IAP::OnInitialized() {
    started = true;
    base::Log::Info("In-app purchasing started");
}

// The started flag is not touched, so a store that has not started goes on refusing purchases.
void IAP::OnInitializeFailed(sdk::InitializationFailureReason reason, const std::string& message) {
    App::ShowLoading(false);
    Warn("Purchasing failed to start: " + base::EnumName(reason) + (message.empty() ? "" : " (" + message + ")"));
    TellWhenUnavailable(reason == sdk::InitializationFailureReason::PurchasingUnavailable);
}

// Complete is returned only after App::OnBuyIAP has accepted the product; the two other ways out
// leave the purchase pending with the store. A deferred purchase is not granted here, it only sets
// the flag that Update reads.
sdk::PurchaseProcessingResult IAP::ProcessPurchase(const sdk::Product& product) {
    App::ShowLoading(false);
    const sdk::Purchasing* service = Service();
    if (service != nullptr && service->IsPurchasedProductDeferred(product)) {
        onDeferredPurchaseTriggered = true;
        return sdk::PurchaseProcessingResult::Pending;
    }
    // The grant looks the product up as the catalogue knows it, as GetProduct does.
    const std::string id = CatalogueId(product.definitionId);
    if (!App::OnBuyIAP(id)) {
        // Nothing was granted: the store keeps the purchase and reports it again.
        return sdk::PurchaseProcessingResult::Pending;
    }
    Analytics::Send_TransactionIAP(id, product.transactionId,
                                   NetworkTime::TimestampToString(NetworkTime::NowTS(), false), product.transactionId);
    // Raised after the grant, so listeners already find the goods in the game.
    onPurchase().Raise();
    return sdk::PurchaseProcessingResult::Complete;
}

// Every failure takes down the overlay and is logged and counted, but a popup appears only when
// purchasing is unavailable.
void IAP::OnPurchaseFailed(const sdk::Product& product, sdk::PurchaseFailureReason reason) {
    App::ShowLoading(false);
    Warn("Purchase failed:" + base::EnumName(reason) + " (" + product.definitionId + ")");
    TellWhenUnavailable(reason == sdk::PurchaseFailureReason::PurchasingUnavailable);
    Analytics::Send_PurchaseNotCompleted(base::EnumName(reason));
}

void IAP::OnDeferredPurchase(const sdk::Product& /*product*/) {
    onDeferredPurchaseTriggered = true;
}

void IAP::Update() {
    // ProcessPurchase and the deferred listener set the same flag, so several reports between two
    // updates give one message. It is lowered before the popup is shown, so the message does not
    // come back on the next update.
    if (onDeferredPurchaseTriggered) {
        onDeferredPurchaseTriggered = false;
        App::ShowLoading(false);
        PopupInfo::Show(DEFERRED_TITLE, DEFERRED_BODY);
    }
}

void IAP::OnDestroy() {
    engine::SoleInstance<IAP>::Release(*this);
    // The onPurchase call uses the current world, so it is left out when the world is already
    // gone. Service makes that test itself.
    if (engine::World::CurrentOrNull() != nullptr) {
        onPurchase().Clear();
    }
    if (sdk::Purchasing* service = Service(); service != nullptr && listening) {
        // StartPurchasing gave the service a plain pointer to this object. Null is passed in its
        // place here, because the pointer must not be used once the object has ended.
        service->SetDeferredPurchaseListener(nullptr);
        service->Initialize(nullptr, {});
    }
}

}  // namespace core
