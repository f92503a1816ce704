#include "sdk/Services.h"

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
#include "sdk/Review.h"
#include "sdk/Share.h"
#include "sdk/SocialLogin.h"
#include "sdk/Support.h"

namespace sdk {

Services::Services() = default;
Services::~Services() = default;

Services& GetServices() {
    // The running world, whether an engine runs it or a test steps it.
    return engine::World::Current().State<Services>();
}

}  // namespace sdk
