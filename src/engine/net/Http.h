// The HTTP client: requests to the backend and to content servers, run side by side and advanced once a frame by
// Poll(). Nothing is delivered inside the call that asked: a result, even an immediate failure, arrives through
// a later Poll().
//
// Ownership rule: Send returns an HttpCall, and the call's callbacks run only while that HttpCall lives. Keep it
// in the object the callbacks touch; when the object goes away, the HttpCall goes with it and the transfer is
// aborted without calling back. Abort() does the same on purpose; Detach() lets the transfer finish with its
// callbacks dropped. An HttpCall may outlive its Http; it then simply does nothing.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post, Put, Patch, Delete };

struct HttpRequest {
    std::string url;
    HttpMethod method = HttpMethod::Get;
    // Sent with every method but GET.
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // For the whole exchange; zero or less waits as long as it takes.
    double timeoutSeconds = 30;
    // Set to save the body into this file instead of the result. It is written beside the target under a
    // temporary name and renamed when complete, so an aborted or failed download leaves no file behind.
    std::optional<std::filesystem::path> downloadTo;
    // Whether a download is flushed to the disk before it is renamed into place. Flushing a large file takes long;
    // a caller that reads the file on a worker thread of its own may flush it there instead.
    bool flushDownload = true;
};

enum class HttpOutcome {
    Success,
    // No answer: the network is off, the name does not resolve, the server refuses or the time ran out.
    ConnectionError,
    // The server answered with a status of 400 or more.
    ProtocolError,
    // An answer that cannot be used: a broken body, or a download that could not be written.
    DataError,
};

struct HttpResult {
    HttpOutcome outcome = HttpOutcome::ConnectionError;
    // The HTTP status when the server answered, otherwise 0.
    int status = 0;
    // The answer's body; empty for a successful download, which is in its file.
    std::string body;
    // What went wrong, for the log; empty on success.
    std::string error;

    bool Succeeded() const { return outcome == HttpOutcome::Success; }
};

struct HttpProgress {
    std::int64_t received = 0;
    // The announced length of the body, or -1 when the server did not say.
    std::int64_t expected = -1;
};

using HttpDone = std::function<void(const HttpResult&)>;
using HttpProgressed = std::function<void(const HttpProgress&)>;

class HttpTransfers;

// One request in flight; see the ownership rule above.
class [[nodiscard]] HttpCall {
public:
    HttpCall() = default;
    HttpCall(HttpCall&& other) noexcept;
    HttpCall& operator=(HttpCall&& other) noexcept;
    ~HttpCall();

    // Ends the transfer without calling back, and removes a partial download.
    void Abort();
    // Lets the transfer run to its end without calling back.
    void Detach();
    // True until the result has been delivered or the call aborted.
    bool Active() const;
    HttpProgress Progress() const;

private:
    friend class Http;
    HttpCall(std::weak_ptr<HttpTransfers> transfers, std::uint64_t id) : transfers(std::move(transfers)), id(id) {}

    std::weak_ptr<HttpTransfers> transfers;
    std::uint64_t id = 0;
};

class Http {
public:
    // Asks the network switch before every request and every poll; the default is always reachable.
    explicit Http(std::function<bool()> reachable = {});
    // Drops every transfer in flight without calling back.
    ~Http();
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    HttpCall Send(HttpRequest request, HttpDone done, HttpProgressed progressed = {});

    // Advances every transfer, then reports progress and delivers the finished results. While the network is
    // off, the transfers in flight fail with a connection error.
    void Poll();
    // Sleeps until a transfer has something to do, or for at most that long: lets a headless run wait for the
    // backend without spinning.
    void Wait(int milliseconds);
    // Transfers in flight or waiting for their result to be delivered.
    std::size_t Pending() const;

private:
    bool Reachable() const;

    std::function<bool()> reachable;
    std::shared_ptr<HttpTransfers> transfers;
};

}  // namespace engine
