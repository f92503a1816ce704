// The backend's remote configuration: named values fetched, then activated, then read as text or truth value.
// A fetch may be served from the last one while it is younger than the cache expiry, and the backend may throttle.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "sdk/Task.h"

namespace sdk {

enum class FetchStatus { NoFetchYet, Pending, Success, Failure, Throttled };

struct FetchInfo {
    FetchStatus status = FetchStatus::NoFetchYet;
    // Milliseconds since the epoch of the last successful fetch, and of the end of a throttle.
    std::int64_t fetchTimeMs = 0;
    std::int64_t throttleEndMs = 0;
};

class RemoteValues {
public:
    virtual ~RemoteValues() = default;

    virtual void SetDefaults(std::map<std::string, std::string> defaults, TaskDone done) = 0;
    virtual void Fetch(std::int64_t cacheExpirySeconds, TaskDone done) = 0;
    virtual FetchInfo LastFetch() const = 0;
    // Makes the fetched values the ones read; the flag tells whether anything changed.
    virtual void Activate(std::function<void(bool changed)> done) = 0;

    // The active value, or the default, or empty.
    virtual std::string GetString(const std::string& name) const = 0;
    virtual bool GetBool(const std::string& name) const = 0;

    // The values last activated on this device, kept across launches; false when there are none.
    virtual bool HasStoredValues() const = 0;
    virtual void ActivateStored() = 0;
};

}  // namespace sdk
