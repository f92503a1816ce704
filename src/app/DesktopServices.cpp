/*
 * Settles which backend address the game talks to, then fills the shared sdk::Services record with
 * desktop implementations. Install takes the named server or starts a local backend, copies one
 * prepared client configuration for the services that talk to the backend, and hands the caller an
 * object that owns the local backend and shares three fault switches with their clients. The
 * address has to be settled before the clients are made, because it is copied into their options.
 * A backend that fails to start ends Install before the shared record is touched.
 */
#include "app/DesktopServices.h"

#include "engine/Engine.h"
#include "engine/host/Host.h"
#include "engine/scene/World.h"
#include "sdk/Accounts.h"
#include "sdk/Ads.h"
#include "sdk/Analytics.h"
#include "sdk/Attribution.h"
#include "sdk/Database.h"
#include "sdk/GamesServices.h"
#include "sdk/Messaging.h"
#include "sdk/Notifications.h"
#include "sdk/Purchasing.h"
#include "sdk/RemoteValues.h"
#include "sdk/Services.h"
#include "sdk/Share.h"
#include "sdk/SocialLogin.h"
#include "sdk/Support.h"
#include "sdk/desktop/BackendClient.h"
#include "sdk/desktop/DesktopAccounts.h"
#include "sdk/desktop/DesktopAds.h"
#include "sdk/desktop/DesktopAnalytics.h"
#include "sdk/desktop/DesktopAttribution.h"
#include "sdk/desktop/DesktopDatabase.h"
#include "sdk/desktop/DesktopMessaging.h"
#include "sdk/desktop/DesktopNotifications.h"
#include "sdk/desktop/DesktopPurchasing.h"
#include "sdk/desktop/DesktopRemoteValues.h"
#include "sdk/desktop/DesktopShare.h"
#include "sdk/desktop/DesktopSocialLogin.h"
#include "sdk/desktop/DesktopSupport.h"
#include "server/Backend.h"
#include "server/Folders.h"

namespace app {

namespace {

constexpr std::string_view BACKEND_FOLDER = "backend";

// On failure the reason in error gets a prefix and the backend object is destroyed on return, so
// the caller sees either a started backend or null.
std::unique_ptr<server::Backend> StartLocalBackend(const engine::Host& host, std::string& error) {
    server::BackendOptions options;
    options.dataFolder = host.DataFolder() / BACKEND_FOLDER;
    options.contentFolder = server::DefaultContentFolder();
    options.remoteFolder = server::DefaultRemoteFolder();
    auto backend = std::make_unique<server::Backend>(std::move(options));
    if (!backend->Start(error)) {
        error = "the local backend could not start: " + error;
        return nullptr;
    }
    return backend;
}

}  // namespace

// The switches exist from construction on, so the accessors can dereference them without a check
// and Install can share them with the clients.
DesktopServices::DesktopServices()
    : accountsFaults(std::make_shared<sdk::desktop::FaultSwitch>()),
      databaseFaults(std::make_shared<sdk::desktop::FaultSwitch>()),
      remoteValuesFaults(std::make_shared<sdk::desktop::FaultSwitch>()) {}

// backend is null when a server was named, and there is nothing to stop then. The destructor is
// defined here because the header only forward-declares server::Backend, and unique_ptr needs the
// whole type to delete it.
DesktopServices::~DesktopServices() {
    if (backend) {
        backend->Stop();
    }
}

std::unique_ptr<DesktopServices> DesktopServices::Install(engine::Engine& engine, const ServiceOptions& options,
                                                          std::string& error) {
    auto installed = std::make_unique<DesktopServices>();
    engine::Host& host = engine.GetHost();
    if (options.server) {
        installed->address = *options.server;
    } else {
        installed->backend = StartLocalBackend(host, error);
        if (!installed->backend) {
            return nullptr;
        }
        installed->address = installed->backend->Address();
    }

    sdk::Services& services = sdk::GetServices();
    services.backendAddress = installed->address;
    sdk::desktop::BackendClientOptions client;
    client.http = &engine.GetHttp();
    client.address = installed->address;
    client.dataFolder = host.DataFolder();
    // Opened once; the options that made hands out are all copied from this one value.
    client.session = sdk::desktop::BackendSession::Open(host.DataFolder());
    // The clock holds host by reference, so the host has to outlive whatever keeps this function.
    client.nowMs = [&host] { return host.NowMilliseconds(); };
    // A client given no switch of the application's makes its own.
    const auto made = [&client](std::shared_ptr<sdk::desktop::FaultSwitch> faults) {
        // Works on a copy, so a switch put in for one client does not carry over to the next.
        sdk::desktop::BackendClientOptions own = client;
        own.faults = std::move(faults);
        return own;
    };
    services.accounts = sdk::desktop::MakeDesktopAccounts(made(installed->accountsFaults));
    services.database = sdk::desktop::MakeDesktopDatabase(made(installed->databaseFaults));
    services.remoteValues = sdk::desktop::MakeDesktopRemoteValues(made(installed->remoteValuesFaults));
    services.messaging = sdk::desktop::MakeDesktopMessaging(engine.GetWorld());
    services.analytics = sdk::desktop::MakeDesktopAnalytics(made(nullptr));
    services.attribution = sdk::desktop::MakeDesktopAttribution(made(nullptr));
    services.socialLogin = sdk::desktop::MakeDesktopSocialLogin(made(nullptr));
    services.gamesServices = sdk::desktop::MakeDesktopGamesServices(made(nullptr));
    services.support = sdk::desktop::MakeDesktopSupport();
    services.notifications = sdk::desktop::MakeDesktopNotifications();
    services.share = sdk::desktop::MakeDesktopShare();
    services.ads = sdk::desktop::MakeDesktopAds(engine.GetWorld());
    services.purchasing = sdk::desktop::MakeDesktopPurchasing(engine.GetWorld(), host.DataFolder());
    return installed;
}

}  // namespace app
