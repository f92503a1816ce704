// What the backend's routes share: the store, the folders, the fault switch and the helpers that read requests and
// write answers. Every answer is JSON, and every failure {"error": "..."}.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <httplib.h>

#include "base/Json.h"
#include "server/Backend.h"
#include "server/Store.h"

namespace server {

// The largest body a request may carry, and how deep its JSON may nest.
constexpr std::size_t MAX_BODY_BYTES = 1024 * 1024;
constexpr int MAX_NESTING = 64;

class FaultTable {
public:
    void Set(const std::string& prefix, Fault fault);
    void Clear();
    Fault For(const std::string& path);
    // Waits while the path stalls; false when the backend stops meanwhile.
    bool WaitWhileStalled(const std::string& path);
    // Lets every stalled request go, and refuses to stall until held again.
    void Release();
    void Hold();

private:
    Fault Find(const std::string& path) const;

    std::mutex guard;
    std::condition_variable changed;
    std::map<std::string, Fault> faults;
    bool stopping = false;
};

class RequestTally {
public:
    void Count(const std::string& path);
    std::map<std::string, int> Counts() const;

private:
    mutable std::mutex guard;
    std::map<std::string, int> counts;
};

struct BackendContext {
    BackendOptions options;
    Store store;
    // The backend's, kept across restarts.
    FaultTable* faults = nullptr;
    RequestTally* requests = nullptr;
    // What the time function adds to the real time.
    const std::atomic<std::int64_t>* clockOffset = nullptr;
    // The times of the recent remote-value fetches, to throttle a client that asks too often.
    std::mutex fetchGuard;
    std::deque<std::int64_t> recentFetches;
};

void Reply(httplib::Response& response, const base::Json& body, int status = 200);
void Refuse(httplib::Response& response, int status, std::string_view error);
// The body as JSON; answers 400 and gives nothing when it is not JSON or nests too deeply.
std::optional<base::Json> ReadBody(const httplib::Request& request, httplib::Response& response);
// The uid of the bearer's session; answers 401 and gives nothing without a valid one.
std::optional<std::string> Authenticate(BackendContext& context, const httplib::Request& request,
                                        httplib::Response& response);
// The body's text member; answers 400 and gives nothing when it is missing or empty.
std::optional<std::string> RequiredText(const base::Json& body, std::string_view name, httplib::Response& response);

void AddAuthRoutes(httplib::Server& http, BackendContext& context);
void AddDatabaseRoutes(httplib::Server& http, BackendContext& context);
void AddServiceRoutes(httplib::Server& http, BackendContext& context);
void AddContentRoutes(httplib::Server& http, BackendContext& context);

}  // namespace server
