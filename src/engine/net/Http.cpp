/*
 * Runs HTTP requests in the background of a caller that keeps polling, on one curl multi handle
 * per Http. Send stores a Transfer under a new id and gives it to curl, or gives it a failed
 * result at once. Poll then moves the bytes, turns finished transfers into results, and calls the
 * progress callbacks before the done callbacks, all on the polling thread. An HttpCall holds only
 * an id and a weak pointer, so it can outlive its Http, and dropping it cancels the transfer
 * unless it was detached. Downloads grow in a temporary file that takes the target's name only
 * after success.
 */
#include "engine/net/Http.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include "base/Files.h"
#include "base/Log.h"

namespace engine {

namespace {

// Going past this makes curl fail the transfer, which Outcome reports as a ConnectionError because
// that code is not among DATA_ERRORS.
constexpr long MAX_REDIRECTS = 5;
// Only the web's own protocols, also after a redirect: an address from outside never reads a local file.
constexpr const char* ALLOWED_PROTOCOLS = "http,https";
// Statuses from here up are failures: 399 still counts as success, 400 and 404 become a
// ProtocolError that keeps the body the server sent.
constexpr int FIRST_ERROR_STATUS = 400;

// Failures where an answer came but cannot be used; every other failure means no answer came.
constexpr CURLcode DATA_ERRORS[] = {CURLE_PARTIAL_FILE, CURLE_BAD_CONTENT_ENCODING, CURLE_FILESIZE_EXCEEDED,
                                    CURLE_WRITE_ERROR};

// Configure dereferences the row it finds without a check, so a method added to the enum needs a
// row here too.
constexpr std::pair<HttpMethod, const char*> METHOD_NAMES[] = {
    {HttpMethod::Get, "GET"},     {HttpMethod::Post, "POST"},     {HttpMethod::Put, "PUT"},
    {HttpMethod::Patch, "PATCH"}, {HttpMethod::Delete, "DELETE"},
};

// The static makes curl's global start run once per process, while the check below it runs on each
// call, so a failed start is logged for every Http made.
void InitialiseCurlOnce() {
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK) {
        base::Log::Error(std::string("Cannot start the HTTP client: ") + curl_easy_strerror(initialised));
    }
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct HeaderDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

HttpResult Failure(HttpOutcome outcome, std::string error, int status = 0) {
    return HttpResult{.outcome = outcome, .status = status, .body = {}, .error = std::move(error)};
}

// The body of a download, written under a temporary name beside its target until it is complete.
class DownloadFile {
public:
    DownloadFile() = default;
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;
    ~DownloadFile() { Discard(); }

    // An empty text on success, else the reason.
    std::string Open(const std::filesystem::path& target) {
        // An error here is not reported by itself: if the directory is really missing, creating
        // the temporary file fails next and gives the reason.
        std::error_code error;
        if (target.has_parent_path()) {
            std::filesystem::create_directories(target.parent_path(), error);
        }
        descriptor = base::CreateTemporaryBeside(target, temporary);
        if (descriptor < 0) {
            temporary.clear();
            return "cannot create a file beside " + target.string() + ": " + std::strerror(errno);
        }
        this->target = target;
        return {};
    }

    // The system may take fewer bytes than offered, so the loop goes on from where it stopped: of
    // 10000 bytes with 4096 taken, 5904 remain for the next round. An interrupted call is simply
    // repeated.
    bool Write(const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t written = ::write(descriptor, data, size);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                return false;
            }
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }

    // Moves the complete file into place; an empty text on success, else the reason.
    std::string Complete(bool flush) {
        const bool closed = (!flush || ::fsync(descriptor) == 0) && ::close(descriptor) == 0;
        descriptor = -1;
        // The rename replaces an existing target in one step, so a reader finds either the old
        // file or the complete new one.
        if (!closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
            // Copied before Discard, whose own system calls may overwrite errno.
            const std::string reason = std::strerror(errno);
            Discard();
            return "cannot save " + target.string() + ": " + reason;
        }
        // Forgetting the name turns the later Discard calls, from Finish and the destructor, into
        // no-ops.
        temporary.clear();
        return {};
    }

    // May be called at any time and repeatedly: a descriptor of -1 and an empty name mean there is
    // nothing left to close or remove.
    void Discard() {
        if (descriptor >= 0) {
            ::close(descriptor);
            descriptor = -1;
        }
        if (!temporary.empty()) {
            ::unlink(temporary.c_str());
            temporary.clear();
        }
    }

    const std::filesystem::path& Target() const { return target; }

private:
    std::filesystem::path target;
    std::string temporary;
    int descriptor = -1;
};

// One request from Send until its result is delivered. curl keeps raw pointers to this object, its
// error buffer, request body and header list, so it lives behind a unique_ptr and must not move
// while easy is set.
struct Transfer {
    HttpRequest request;
    HttpDone done;
    HttpProgressed progressed;
    // Set only while curl is working on the transfer; Poll uses this to find what to fail when the
    // network goes off.
    std::unique_ptr<CURL, EasyDeleter> easy;
    std::unique_ptr<curl_slist, HeaderDeleter> headers;
    std::array<char, CURL_ERROR_SIZE> errorText{};
    std::string body;
    DownloadFile file;
    // Decided at the first bytes: an error page goes into the body, never into the downloaded file.
    std::optional<bool> bodyToFile;
    bool writeFailed = false;
    HttpProgress progress;
    // The progress last passed to the callback; a difference from progress is what triggers the
    // next call.
    HttpProgress reported;
    // Once set, the transfer is over and waits only for DeliverResults.
    std::optional<HttpResult> result;
    bool detached = false;

    long Status() const {
        long status = 0;
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

    void UpdateExpected() {
        // Stays -1 when the length is unknown, for example when the server sends no
        // Content-Length.
        curl_off_t length = -1;
        curl_easy_getinfo(easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        progress.expected = length;
    }
};

// Called by curl from within curl_multi_perform. Returning any number other than the bytes offered
// makes curl abort the transfer.
std::size_t ReceiveBytes(char* data, std::size_t size, std::size_t count, void* user) {
    Transfer& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (!transfer.bodyToFile) {
        // The status is already known when the first body bytes arrive. A download answered with
        // 404 therefore collects its page in body, and its temporary file stays empty until Finish
        // discards it.
        transfer.bodyToFile = transfer.request.downloadTo && transfer.Status() < FIRST_ERROR_STATUS;
        transfer.UpdateExpected();
    }
    if (!*transfer.bodyToFile) {
        transfer.body.append(data, bytes);
    } else if (!transfer.file.Write(data, bytes)) {
        transfer.writeFailed = true;
        return 0;  // curl ends the transfer with a write error
    }
    transfer.progress.received += static_cast<std::int64_t>(bytes);
    return bytes;
}

bool Equal(const HttpProgress& a, const HttpProgress& b) {
    return a.received == b.received && a.expected == b.expected;
}

}  // namespace

// The transfers of one Http, shared with its HttpCalls so that a call can tell when its Http is gone.
class HttpTransfers {
public:
    HttpTransfers() : multi(curl_multi_init()) {}
    ~HttpTransfers() {
        // Each easy handle must leave the multi handle before that is cleaned up. Transfers still
        // pending are dropped without calling their callbacks.
        for (auto& [id, transfer] : transfers) {
            Unhook(*transfer);
        }
        curl_multi_cleanup(multi);
    }
    HttpTransfers(const HttpTransfers&) = delete;
    HttpTransfers& operator=(const HttpTransfers&) = delete;

    std::uint64_t Start(HttpRequest request, HttpDone done, HttpProgressed progressed, bool reachable);
    void Cancel(std::uint64_t id);
    void Detach(std::uint64_t id) {
        if (Transfer* transfer = Find(id)) transfer->detached = true;
    }
    Transfer* Find(std::uint64_t id) {
        const auto found = transfers.find(id);
        return found == transfers.end() ? nullptr : found->second.get();
    }
    void Poll(bool reachable);
    void Wait(int milliseconds);
    std::size_t Count() const { return transfers.size(); }

private:
    std::optional<HttpResult> Configure(Transfer& transfer);
    void Finish(Transfer& transfer, HttpResult result);
    HttpResult Outcome(Transfer& transfer, CURLcode code);
    void Unhook(Transfer& transfer);
    void ReportProgress();
    void DeliverResults();
    template <typename Predicate>
    std::vector<std::uint64_t> Matching(Predicate predicate) const;

    CURLM* multi;
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
    // Starts at 1, so the id 0 left in a moved-from HttpCall never matches a transfer.
    std::uint64_t nextId = 1;
    bool delivering = false;
};

// Never calls done itself: even an immediate failure is stored and delivered by a later Poll, so
// the caller has its HttpCall before any callback runs.
std::uint64_t HttpTransfers::Start(HttpRequest request, HttpDone done, HttpProgressed progressed, bool reachable) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    transfer->progressed = std::move(progressed);
    if (!reachable) {
        transfer->result = Failure(HttpOutcome::ConnectionError, "the network is off");
    } else {
        transfer->result = Configure(*transfer);
    }
    const std::uint64_t id = nextId++;
    transfers.emplace(id, std::move(transfer));
    return id;
}

// Prepares the transfer and hands it to curl; answers nothing when it is under way, else the
// failure to deliver. The file is opened first, so an unwritable target costs no request.
std::optional<HttpResult> HttpTransfers::Configure(Transfer& transfer) {
    const HttpRequest& request = transfer.request;
    if (request.downloadTo) {
        if (std::string error = transfer.file.Open(*request.downloadTo); !error.empty()) {
            return Failure(HttpOutcome::DataError, std::move(error));
        }
    }
    transfer.easy.reset(curl_easy_init());
    CURL* easy = transfer.easy.get();
    if (easy == nullptr) {
        return Failure(HttpOutcome::ConnectionError, "cannot start a transfer");
    }
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    // Lets Poll get from a finished curl handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, ReceiveBytes);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText.data());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_PROTOCOLS);
    if (request.timeoutSeconds > 0) {
        // curl reads 0 as no limit, so a tiny timeout is raised to one millisecond: 0.0004 s
        // rounds to 0 and becomes 1, while 1.5 s gives 1500.
        const long milliseconds = std::max(1L, std::lround(request.timeoutSeconds * 1000));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, milliseconds);
    }
    if (request.method != HttpMethod::Get) {
        const auto* method =
            std::ranges::find(METHOD_NAMES, request.method, &std::pair<HttpMethod, const char*>::first);
        // POSTFIELDS alone would make this a POST; the custom name replaces that. A Get skips this
        // block, so any body given with it is not sent.
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method->second);
        // curl does not copy these bytes; they stay valid because the request is already stored in
        // the transfer. The explicit size below allows zero bytes inside the body.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    // Without this, curl waits for the server's leave before sending a large body.
    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    for (const auto& [name, value] : request.headers) {
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    // curl uses the list without owning it, so the transfer keeps it until it is destroyed.
    transfer.headers.reset(headers);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
        // Keeps the rule that a non-null easy is always registered with multi, which Unhook relies
        // on.
        transfer.easy.reset();
        return Failure(HttpOutcome::ConnectionError, "cannot start a transfer");
    }
    return std::nullopt;
}

void HttpTransfers::Unhook(Transfer& transfer) {
    if (transfer.easy) {
        curl_multi_remove_handle(multi, transfer.easy.get());
        transfer.easy.reset();
    }
}

// Drops the transfer without calling done. An unknown id, such as one already delivered, is
// ignored.
void HttpTransfers::Cancel(std::uint64_t id) {
    const auto found = transfers.find(id);
    if (found == transfers.end()) {
        return;
    }
    Unhook(*found->second);
    transfers.erase(found);  // the download file removes its partial bytes
}

// Must run before Unhook, because the status is read from the easy handle. A successful download
// is also moved into place here, so an empty answer still yields an empty file.
HttpResult HttpTransfers::Outcome(Transfer& transfer, CURLcode code) {
    if (code != CURLE_OK) {
        // curl does not fill the error buffer for every failure; the general text for the code
        // stands in then.
        const std::string detail = transfer.errorText[0] != '\0' ? transfer.errorText.data() : curl_easy_strerror(code);
        if (transfer.writeFailed) {
            return Failure(HttpOutcome::DataError, "cannot write " + transfer.file.Target().string());
        }
        const bool dataError = std::ranges::find(DATA_ERRORS, code) != std::end(DATA_ERRORS);
        return Failure(dataError ? HttpOutcome::DataError : HttpOutcome::ConnectionError, detail);
    }
    const int status = static_cast<int>(transfer.Status());
    if (status >= FIRST_ERROR_STATUS) {
        HttpResult result = Failure(HttpOutcome::ProtocolError, "status " + std::to_string(status), status);
        result.body = std::move(transfer.body);
        return result;
    }
    if (transfer.request.downloadTo) {
        if (std::string error = transfer.file.Complete(transfer.request.flushDownload); !error.empty()) {
            return Failure(HttpOutcome::DataError, std::move(error), status);
        }
    }
    return HttpResult{.outcome = HttpOutcome::Success, .status = status, .body = std::move(transfer.body), .error = {}};
}

// Ends the work but leaves the transfer in the map, where DeliverResults picks it up.
void HttpTransfers::Finish(Transfer& transfer, HttpResult result) {
    Unhook(transfer);
    transfer.file.Discard();  // nothing once the download has been moved into place
    transfer.result = std::move(result);
}

// Returns ids rather than pointers, so that callers can loop while callbacks add or remove
// transfers.
template <typename Predicate>
std::vector<std::uint64_t> HttpTransfers::Matching(Predicate predicate) const {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, transfer] : transfers) {
        if (predicate(*transfer)) ids.push_back(id);
    }
    return ids;
}

void HttpTransfers::Poll(bool reachable) {
    if (delivering) {
        return;  // a callback polled; the outer poll goes on
    }
    if (!reachable) {
        for (const std::uint64_t id : Matching([](const Transfer& transfer) { return transfer.easy != nullptr; })) {
            Finish(*Find(id), Failure(HttpOutcome::ConnectionError, "the network is off"));
        }
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        transfer->UpdateExpected();
        // The outcome is worked out before Finish is entered, while the handle and curl's message
        // about it still exist; removing the handle invalidates the message.
        Finish(*transfer, Outcome(*transfer, message->data.result));
    }
    // Cleared however the callbacks leave, an exception included.
    struct Delivering {
        explicit Delivering(bool& flag) : flag(flag) { flag = true; }
        ~Delivering() { flag = false; }
        bool& flag;
    } scope(delivering);
    // Progress goes first, so a transfer that finished in this poll reports its last bytes before
    // its done callback.
    ReportProgress();
    DeliverResults();
}

// Callbacks may start, abort or detach any transfer, so each one is looked up again just before it is called.
void HttpTransfers::ReportProgress() {
    const auto moved = [](const Transfer& transfer) {
        return transfer.progressed && !transfer.detached && !Equal(transfer.progress, transfer.reported);
    };
    for (const std::uint64_t id : Matching(moved)) {
        if (Transfer* transfer = Find(id); transfer && moved(*transfer)) {
            transfer->reported = transfer->progress;
            transfer->progressed(transfer->progress);
        }
    }
}

void HttpTransfers::DeliverResults() {
    for (const std::uint64_t id : Matching([](const Transfer& transfer) { return transfer.result.has_value(); })) {
        // Taken out of the map before the call, so the callback sees its call as inactive,
        // aborting it does nothing, and an exception cannot cause a second delivery. Results added
        // by done callbacks wait for the next poll.
        auto node = transfers.extract(id);
        if (node.empty()) {
            continue;
        }
        const std::unique_ptr<Transfer> transfer = std::move(node.mapped());
        if (transfer->done && !transfer->detached) {
            transfer->done(*transfer->result);
        }
    }
}

void HttpTransfers::Wait(int milliseconds) {
    // curl knows nothing of results that are already stored, such as a failure at the start, so
    // waiting on it would only delay their delivery.
    const bool ready =
        std::ranges::any_of(transfers, [](const auto& entry) { return entry.second->result.has_value(); });
    if (!ready) {
        curl_multi_poll(multi, nullptr, 0, milliseconds, nullptr);
    }
}

HttpCall::HttpCall(HttpCall&& other) noexcept : transfers(std::move(other.transfers)), id(std::exchange(other.id, 0)) {}

HttpCall& HttpCall::operator=(HttpCall&& other) noexcept {
    if (this != &other) {
        // Assigning over a call cancels the transfer it held; without the check above,
        // self-assignment would cancel its own.
        Abort();
        transfers = std::move(other.transfers);
        id = std::exchange(other.id, 0);
    }
    return *this;
}

HttpCall::~HttpCall() {
    Abort();
}

// Does nothing if the Http is gone or the result was already delivered.
void HttpCall::Abort() {
    if (auto owner = transfers.lock()) {
        owner->Cancel(id);
    }
    transfers.reset();
}

// The transfer goes on as long as its Http is polled, and a download is still saved, but neither
// callback is called any more.
void HttpCall::Detach() {
    if (auto owner = transfers.lock()) {
        owner->Detach(id);
    }
    transfers.reset();
}

// Stays true while a finished result waits for delivery, and is false by the time done is called.
bool HttpCall::Active() const {
    const auto owner = transfers.lock();
    return owner && owner->Find(id) != nullptr;
}

HttpProgress HttpCall::Progress() const {
    const auto owner = transfers.lock();
    const Transfer* transfer = owner ? owner->Find(id) : nullptr;
    return transfer ? transfer->progress : HttpProgress{};
}

Http::Http(std::function<bool()> reachable) : reachable(std::move(reachable)) {
    // Must come before HttpTransfers is made, whose constructor already creates a curl handle.
    InitialiseCurlOnce();
    transfers = std::make_shared<HttpTransfers>();
}

Http::~Http() = default;

HttpCall Http::Send(HttpRequest request, HttpDone done, HttpProgressed progressed) {
    const std::uint64_t id = transfers->Start(std::move(request), std::move(done), std::move(progressed), Reachable());
    return HttpCall(transfers, id);
}

void Http::Poll() {
    transfers->Poll(Reachable());
}

void Http::Wait(int milliseconds) {
    transfers->Wait(milliseconds);
}

std::size_t Http::Pending() const {
    return transfers->Count();
}

// Without a function the network counts as on. Otherwise it is asked anew at every Send and Poll.
bool Http::Reachable() const {
    return !reachable || reachable();
}

}  // namespace engine
