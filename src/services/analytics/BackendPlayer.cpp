/*
 * Asks the account service afresh on each call and keeps nothing; a missing service and a missing
 * user both give an empty id, which counts as not connected.
 */
#include "services/analytics/BackendPlayer.h"

#include "sdk/Accounts.h"
#include "sdk/Services.h"

namespace core::BackendPlayer {

std::string PlayerId() {
    const sdk::Accounts* accounts = sdk::GetServices().accounts.get();
    const sdk::User* user = accounts != nullptr ? accounts->CurrentUser() : nullptr;
    return user != nullptr ? user->uid : std::string();
}

bool IsRunningAndConnected() {
    return !PlayerId().empty();
}

}  // namespace core::BackendPlayer
