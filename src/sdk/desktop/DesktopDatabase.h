// The backend's JSON database on the desktop, over HTTP to the local backend, as the signed-in user of the shared
// session.
#pragma once

#include <memory>

#include "sdk/Database.h"
#include "sdk/desktop/BackendClient.h"

namespace sdk::desktop {

std::unique_ptr<sdk::Database> MakeDesktopDatabase(BackendClientOptions options);

}  // namespace sdk::desktop
