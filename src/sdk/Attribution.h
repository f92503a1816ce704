// The attribution service: install and in-app events reported to the marketing partner.
#pragma once

namespace sdk {

class Attribution {
public:
    virtual ~Attribution() = default;
};

}  // namespace sdk
