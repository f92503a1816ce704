// The backend's remote values on the desktop, over HTTP to the local backend. The values last activated are kept in
// the data folder, so that a launch without the backend can still use them.
#pragma once

#include <memory>

#include "sdk/RemoteValues.h"
#include "sdk/desktop/BackendClient.h"

namespace sdk::desktop {

std::unique_ptr<sdk::RemoteValues> MakeDesktopRemoteValues(BackendClientOptions options);

}  // namespace sdk::desktop
