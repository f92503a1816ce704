// The local backend: accounts, the players' JSON database, remote values, the game's functions, static content and
// the analytics and attribution events, over HTTP on the loopback address, with its data in one SQLite file. It runs
// on its own as sunvara-server or inside the game's process. Requests are served on the backend's own threads; an
// answered write is on the disk.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace server {

struct BackendOptions {
    // Holds the database file; made when missing.
    std::filesystem::path dataFolder;
    // The content build's packages folder, served under /content/.
    std::filesystem::path contentFolder;
    // One readable file per remote value, named after it.
    std::filesystem::path remoteFolder;
    // 0 takes a free port.
    int port = 0;
};

// What a test can make the backend do to the requests whose path begins with a prefix.
enum class Fault {
    None,
    // Answers 503 at once.
    Unavailable,
    // Holds the request, unanswered, until the fault is cleared or the backend stops.
    Stall,
    // Answers with the body's second half garbled, its length unchanged.
    Corrupt,
    // Answers 429 with a retry delay.
    Throttle,
};

class FaultTable;
class RequestTally;

class Backend {
public:
    explicit Backend(BackendOptions options);
    // Stops the backend when it still runs.
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // Opens the database and listens on 127.0.0.1; false, with the reason, when either fails.
    bool Start(std::string& error);
    // "http://127.0.0.1:PORT"; empty until started.
    std::string Address() const;
    int Port() const;
    // Lets stalled requests go, waits for the requests in progress and closes the database.
    void Stop();

    // The fault switch: the longest matching prefix rules a request; Fault::None clears a prefix. Faults hold
    // across a restart.
    void SetFault(const std::string& pathPrefix, Fault fault);
    void ClearFaults();

    // How often each path has been asked for since the backend was made, across restarts.
    std::map<std::string, int> Requests() const;

    // Moves the time the backend tells its clients (its time function) by an offset from the real time, so that a
    // test can move the trusted clock apart from the device's. Kept across a restart.
    void SetClockOffset(std::int64_t milliseconds);
    std::int64_t ClockOffset() const;

private:
    class Running;
    BackendOptions options;
    std::unique_ptr<FaultTable> faults;
    std::unique_ptr<RequestTally> requests;
    std::atomic<std::int64_t> clockOffset{0};
    std::unique_ptr<Running> running;
};

}  // namespace server
