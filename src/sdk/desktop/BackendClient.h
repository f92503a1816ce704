// What the desktop accounts, database and remote values share: the backend's address, the HTTP client that carries
// their requests, the signed-in user's session, and a fault switch through which a test makes a client fail, stall
// or go offline.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/Json.h"
#include "engine/net/Http.h"

namespace sdk::desktop {

enum class ClientFault {
    None,
    // Every operation fails, as if the backend had refused it.
    Fail,
    // Every operation stays unanswered.
    Stall,
    // Every operation fails as if the network were off.
    Offline,
};

class FaultSwitch {
public:
    void Set(ClientFault fault) { current = fault; }
    ClientFault Get() const { return current; }

private:
    std::atomic<ClientFault> current = ClientFault::None;
};

// The signed-in user: the id and the token the backend gave, kept in an owner-only file of the data folder so that
// the next launch finds the same user. The token never reaches the log.
class BackendSession {
public:
    // Reads the session kept in the folder, if any.
    static std::shared_ptr<BackendSession> Open(std::filesystem::path dataFolder);
    // The same kept in a file of its own (another service's session).
    static std::shared_ptr<BackendSession> OpenFile(std::filesystem::path file);
    // An empty session kept in that file.
    explicit BackendSession(std::filesystem::path file) : file(std::move(file)) {}

    const std::string& Uid() const { return uid; }
    const std::string& Token() const { return token; }
    bool SignedIn() const { return !uid.empty() && !token.empty(); }

    // Keeps the new session, on the disk too; false when the file could not be written (the session still holds for
    // this run).
    bool Replace(std::string newUid, std::string newToken);
    void Forget();

    std::filesystem::path File() const { return file; }

private:
    std::filesystem::path file;
    std::string uid;
    std::string token;
};

struct BackendClientOptions {
    engine::Http* http = nullptr;
    // "http://127.0.0.1:PORT".
    std::string address;
    // Where the session and the last activated remote values are kept.
    std::filesystem::path dataFolder;
    // Shared by the accounts and the database; opened from the data folder when missing.
    std::shared_ptr<BackendSession> session;
    // This client's own switch; one is made when missing.
    std::shared_ptr<FaultSwitch> faults;
    // The wall clock in epoch milliseconds; the system clock when empty.
    std::function<std::int64_t()> nowMs;
};

// An answer of the backend as the clients read it: the JSON body, or why there is none.
struct BackendAnswer {
    bool ok = false;
    int status = 0;
    // The parsed body; null when there was none or it did not parse.
    base::Json body;
    // The backend's {"error"} text, or the transport's reason; empty on success.
    std::string error;
};

using AnswerDone = std::function<void(const BackendAnswer&)>;

// Sends JSON requests to the backend and reads its answers, obeying the fault switch. Every answer, a simulated
// fault included, arrives through a later Http::Poll. Destroying the client drops its calls without calling back.
class BackendClient {
public:
    explicit BackendClient(BackendClientOptions options);

    // path begins with "/"; a body of null sends none. With bearer set, the session's token goes along.
    void Send(engine::HttpMethod method, const std::string& path, const base::Json& body, bool bearer, AnswerDone done);
    // Calls back on a later poll with a failure of that reason, without asking the backend.
    void FailLater(std::string why, AnswerDone done);
    // Calls back on a later poll, without asking the backend.
    void Later(std::function<void()> done);

    BackendSession& Session() { return *options.session; }
    const BackendSession& Session() const { return *options.session; }
    FaultSwitch& Faults() { return *options.faults; }
    const BackendClientOptions& Options() const { return options; }
    std::int64_t NowMs() const;

private:
    void Keep(engine::HttpCall call);

    BackendClientOptions options;
    std::vector<engine::HttpCall> calls;
};

// Reads an answer: 2xx with a JSON body (or none) is ok; anything else carries the reason.
BackendAnswer ReadAnswer(const engine::HttpResult& result);

}  // namespace sdk::desktop
