// The customer-support service: installed with an application id and domain, it opens its conversation and FAQ screens.
#pragma once

namespace sdk {

class Support {
public:
    virtual ~Support() = default;
};

}  // namespace sdk
