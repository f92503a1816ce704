/*
 * Runs the HTTP server on a thread of its own and lets a caller disturb it with faults. A request
 * passes the pre-routing handler, which counts it and applies a fault, then its route, then the
 * post-routing handler, which garbles a corrupted body. Start makes a Running and Stop destroys
 * it, while the fault table, the tally and the clock offset belong to Backend and so outlast a
 * restart.
 */
#include "server/Backend.h"

#include <chrono>
#include <thread>

#include "server/Operator.h"
#include "server/Routes.h"

namespace server {

namespace {

constexpr std::int64_t THROTTLE_RETRY_MS = 60'000;
// Idle connections close soon, so that stopping the backend never waits long for a client that keeps one open.
constexpr int KEEP_ALIVE_SECONDS = 1;
constexpr int SOCKET_TIMEOUT_SECONDS = 30;
// Enough threads that requests held by a stall, and the retries of clients that gave up on them, leave the other
// paths served.
constexpr std::size_t WORKERS = 32;

// Flips every bit from the middle on: of 5 bytes, those at 2, 3 and 4 change, and an empty body
// stays empty.
void Garble(std::string& body) {
    for (std::size_t at = body.size() / 2; at < body.size(); ++at) {
        body[at] = static_cast<char>(~static_cast<unsigned char>(body[at]));
    }
}

// The error text of an answer that no route wrote.
std::string_view StatusError(int status) {
    switch (status) {
        case 404: return "not-found";
        case 413: return "payload-too-large";
        default: return status < 500 ? "bad-request" : "server-error";
    }
}

}  // namespace

// None erases the entry and makes no exception: with /db stalled, setting /db/a to None leaves
// /db/a stalled.
void FaultTable::Set(const std::string& prefix, Fault fault) {
    {
        std::lock_guard lock(guard);
        if (fault == Fault::None) {
            faults.erase(prefix);
        } else {
            faults[prefix] = fault;
        }
    }
    // All waiters must wake, since each waits on its own path and a single notice could reach one
    // that is still stalled.
    changed.notify_all();
}

void FaultTable::Clear() {
    {
        std::lock_guard lock(guard);
        faults.clear();
    }
    changed.notify_all();
}

// Takes no lock itself; the caller must hold guard.
Fault FaultTable::Find(const std::string& path) const {
    std::size_t longest = 0;
    Fault found = Fault::None;
    for (const auto& [prefix, fault] : faults) {
        // For /db/u1.json the prefix /db/u1 (6) beats /db (3) in either order; >= lets the empty
        // prefix, of length 0, match too.
        if (path.starts_with(prefix) && prefix.size() >= longest) {
            longest = prefix.size();
            found = fault;
        }
    }
    return found;
}

Fault FaultTable::For(const std::string& path) {
    std::lock_guard lock(guard);
    return Find(path);
}

// Sleeping gives guard up, so Set, Clear and Release can get in. True means that the path's fault
// is no longer Stall, false that the backend stops, which wins when both hold.
bool FaultTable::WaitWhileStalled(const std::string& path) {
    std::unique_lock lock(guard);
    changed.wait(lock, [&] { return stopping || Find(path) != Fault::Stall; });
    return !stopping;
}

// Undoes the Release of an earlier run; without it a stall after a restart would be refused at
// once.
void FaultTable::Hold() {
    std::lock_guard lock(guard);
    stopping = false;
}

void FaultTable::Release() {
    {
        std::lock_guard lock(guard);
        stopping = true;
    }
    changed.notify_all();
}

void RequestTally::Count(const std::string& path) {
    std::lock_guard lock(guard);
    ++counts[path];
}

std::map<std::string, int> RequestTally::Counts() const {
    std::lock_guard lock(guard);
    return counts;
}

// Everything that lasts for one run. The handlers keep pointers to this object and its context, so
// it must not move while the server runs.
class Backend::Running {
public:
    Running(const BackendOptions& options, FaultTable& faults, RequestTally& requests,
            const std::atomic<std::int64_t>& clockOffset) {
        context.options = options;
        context.faults = &faults;
        context.requests = &requests;
        context.clockOffset = &clockOffset;
        faults.Hold();
    }

    bool Start(std::string& error) {
        if (!context.store.Open(DatabaseFile(context.options.dataFolder), error)) return false;
        Configure();
        // bind_to_any_port gives the port it took, while bind_to_port gives only success, turned
        // here into the wanted port or -1, so one test below covers both.
        port = context.options.port == 0
                   ? http.bind_to_any_port("127.0.0.1")
                   : (http.bind_to_port("127.0.0.1", context.options.port) ? context.options.port : -1);
        if (port <= 0) {
            error = "cannot listen on 127.0.0.1:" + std::to_string(context.options.port);
            context.store.Close();
            return false;
        }
        // The port is bound already, so this thread only serves. Start then waits for the loop to
        // run, so that a Stop right after it finds a running server.
        thread = std::thread([this] { http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }

    // Stalled requests are let go first, as the join waits for the workers and would never end
    // while one is held. The store closes last because requests in progress may still use it.
    void Stop() {
        context.faults->Release();
        http.stop();
        if (thread.joinable()) thread.join();
        context.store.Close();
    }

    BackendContext context;
    httplib::Server http;
    std::thread thread;
    int port = 0;

private:
    void Configure() {
        // The library's default would let a second backend listen on the same port and take half the requests.
        http.set_socket_options([](socket_t socket) {
            int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        // The library takes ownership of the pool it is handed as a plain pointer.
        http.new_task_queue = [] { return new httplib::ThreadPool(WORKERS); };
        http.set_payload_max_length(MAX_BODY_BYTES);
        http.set_keep_alive_timeout(KEEP_ALIVE_SECONDS);
        http.set_read_timeout(SOCKET_TIMEOUT_SECONDS);
        http.set_write_timeout(SOCKET_TIMEOUT_SECONDS);
        // Counting comes first, so refused and stalled requests and unknown paths are in the tally
        // too.
        http.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            context.requests->Count(request.path);
            return ApplyFault(request, response);
        });
        // Streamed content has no body here; its route garbles the chunks itself.
        http.set_post_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
            if (context.faults->For(request.path) == Fault::Corrupt) Garble(response.body);
        });
        http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
            if (response.body.empty()) {
                Refuse(response, response.status, StatusError(response.status));
            }
        });
        AddAuthRoutes(http, context);
        AddDatabaseRoutes(http, context);
        AddServiceRoutes(http, context);
        AddContentRoutes(http, context);
    }

    httplib::Server::HandlerResponse ApplyFault(const httplib::Request& request, httplib::Response& response) {
        switch (context.faults->For(request.path)) {
            case Fault::Unavailable: Refuse(response, 503, "unavailable"); return Handled();
            case Fault::Throttle: {
                base::Json body = base::Json::Object();
                body.Set("error", "throttled").Set("retryAfterMs", THROTTLE_RETRY_MS);
                Reply(response, body, 429);
                return Handled();
            }
            case Fault::Stall:
                if (!context.faults->WaitWhileStalled(request.path)) {
                    Refuse(response, 503, "stopping");
                    return Handled();
                }
                // The stall may have given way to another fault: changed to Throttle, it now
                // answers 429.
                return ApplyFault(request, response);
            case Fault::Corrupt:
            case Fault::None: break;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    }

    static httplib::Server::HandlerResponse Handled() { return httplib::Server::HandlerResponse::Handled; }
};

Backend::Backend(BackendOptions options)
    : options(std::move(options)), faults(std::make_unique<FaultTable>()), requests(std::make_unique<RequestTally>()) {}

Backend::~Backend() {
    Stop();
}

bool Backend::Start(std::string& error) {
    if (running) {
        error = "the backend runs already";
        return false;
    }
    // Kept only once it has started, so a failed Start leaves the backend stopped and can be tried
    // again.
    auto started = std::make_unique<Running>(options, *faults, *requests, clockOffset);
    if (!started->Start(error)) return false;
    running = std::move(started);
    return true;
}

std::string Backend::Address() const {
    return running ? "http://127.0.0.1:" + std::to_string(running->port) : std::string();
}

int Backend::Port() const {
    return running ? running->port : 0;
}

void Backend::Stop() {
    if (running) {
        running->Stop();
        running.reset();
    }
}

void Backend::SetFault(const std::string& pathPrefix, Fault fault) {
    faults->Set(pathPrefix, fault);
}

void Backend::ClearFaults() {
    faults->Clear();
}

std::map<std::string, int> Backend::Requests() const {
    return requests->Counts();
}

void Backend::SetClockOffset(std::int64_t milliseconds) {
    clockOffset = milliseconds;
}

std::int64_t Backend::ClockOffset() const {
    return clockOffset;
}

}  // namespace server
