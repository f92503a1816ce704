// The backend's accounts on the desktop, over HTTP to the local backend.
#pragma once

#include <memory>

#include "sdk/Accounts.h"
#include "sdk/desktop/BackendClient.h"

namespace sdk::desktop {

std::unique_ptr<sdk::Accounts> MakeDesktopAccounts(BackendClientOptions options);

}  // namespace sdk::desktop
