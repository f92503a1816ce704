// The body of an event the local backend stores: {"name", "params", "uid", "device"}.
#pragma once

#include <string>

#include "base/Json.h"

namespace sdk::desktop {

inline base::Json EventBody(const std::string& name, base::Json params, const std::string& uid,
                            const std::string& device) {
    return base::Json::Object()
        .Set("name", name)
        .Set("params", std::move(params))
        .Set("uid", uid)
        .Set("device", device);
}

}  // namespace sdk::desktop
