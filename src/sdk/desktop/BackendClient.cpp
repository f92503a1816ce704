/*
 * Carries JSON requests to the backend over the engine's HTTP client and keeps the signed-in
 * user's id and token in memory and on disk. Send consults the fault switch, builds the request,
 * adds the session's token when asked, and hands the HTTP result through ReadAnswer to the caller.
 * Simulated failures take the same road through a request that cannot succeed, so callers meet one
 * kind of callback. Clients given the same session object see each other's sign-ins at once.
 */
#include "sdk/desktop/BackendClient.h"

#include <algorithm>

#include "base/Clock.h"
#include "base/Crypto.h"
#include "base/Files.h"
#include "base/Log.h"

namespace sdk::desktop {

namespace {

constexpr std::string_view SESSION_FILE = "backend-session.json";
// Never reached by a request: a scheme the HTTP client refuses, so that the refusal arrives on its next poll.
constexpr std::string_view NOWHERE = "unreachable:";
constexpr double REQUEST_TIMEOUT_SECONDS = 30;

}  // namespace

std::shared_ptr<BackendSession> BackendSession::Open(std::filesystem::path dataFolder) {
    return OpenFile(dataFolder / SESSION_FILE);
}

std::shared_ptr<BackendSession> BackendSession::OpenFile(std::filesystem::path file) {
    auto session = std::make_shared<BackendSession>(std::move(file));
    if (const auto text = base::ReadFile(session->file)) {
        if (const auto json = base::Json::TryParse(*text)) {
            session->uid = json->GetString("uid");
            session->token = json->GetString("token");
        }
    }
    // Half a session counts as none: a file with uid "u1" and no token leaves both fields empty.
    if (!session->SignedIn()) {
        session->uid.clear();
        session->token.clear();
    }
    return session;
}

bool BackendSession::Replace(std::string newUid, std::string newToken) {
    uid = std::move(newUid);
    token = std::move(newToken);
    // The file holds the token as plain JSON, hence the owner-only access; the warning below names
    // just the path.
    const bool kept = base::WriteFileAtomic(file, base::Json::Object().Set("uid", uid).Set("token", token).Dump(),
                                            base::FileAccess::OwnerOnly);
    if (!kept) base::Log::Warning("Could not keep the signed-in user in " + file.string());
    return kept;
}

void BackendSession::Forget() {
    uid.clear();
    token.clear();
    std::error_code error;
    // The error_code overload reports through its argument instead of throwing, and a file that is
    // already gone is no error.
    std::filesystem::remove(file, error);
}

BackendClient::BackendClient(BackendClientOptions options) : options(std::move(options)) {
    // The parameter hides the member of the same name and has been moved from, so the body must go
    // through this->.
    if (!this->options.session) this->options.session = BackendSession::Open(this->options.dataFolder);
    if (!this->options.faults) this->options.faults = std::make_shared<FaultSwitch>();
}

std::int64_t BackendClient::NowMs() const {
    return options.nowMs ? options.nowMs() : base::UnixMilliseconds();
}

void BackendClient::Keep(engine::HttpCall call) {
    // Finished calls are swept out here, when the next one is kept, not when they end.
    std::erase_if(calls, [](const engine::HttpCall& old) { return !old.Active(); });
    calls.push_back(std::move(call));
}

void BackendClient::Later(std::function<void()> done) {
    if (options.http == nullptr) return;
    engine::HttpRequest nowhere;
    nowhere.url = NOWHERE;
    Keep(options.http->Send(std::move(nowhere), [done = std::move(done)](const engine::HttpResult&) { done(); }));
}

void BackendClient::FailLater(std::string why, AnswerDone done) {
    Later([why = std::move(why), done = std::move(done)] {
        // Status stays 0 and the body null, as no backend answer lies behind this failure.
        BackendAnswer answer;
        answer.error = why;
        done(answer);
    });
}

void BackendClient::Send(engine::HttpMethod method, const std::string& path, const base::Json& body, bool bearer,
                         AnswerDone done) {
    switch (options.faults->Get()) {
        case ClientFault::Fail: return FailLater("simulated failure", std::move(done));
        case ClientFault::Offline: return FailLater("simulated offline network", std::move(done));
        // Drops the callback uncalled, so the caller waits forever.
        case ClientFault::Stall: return;
        case ClientFault::None: break;
    }
    if (options.http == nullptr) return FailLater("no network", std::move(done));
    engine::HttpRequest request;
    request.url = options.address + path;
    request.method = method;
    request.timeoutSeconds = REQUEST_TIMEOUT_SECONDS;
    // A Put sends even a null value as its body, while another method without a body sends "{}"
    // and a Get sends nothing.
    if (!body.IsNull() || method == engine::HttpMethod::Put) {
        request.body = body.Dump();
        request.headers.emplace_back("Content-Type", "application/json");
    } else if (method != engine::HttpMethod::Get) {
        request.body = "{}";
        request.headers.emplace_back("Content-Type", "application/json");
    }
    if (bearer) request.headers.emplace_back("Authorization", "Bearer " + options.session->Token());
    Keep(options.http->Send(std::move(request),
                            [done = std::move(done)](const engine::HttpResult& result) { done(ReadAnswer(result)); }));
}

// Success rests on the HTTP result alone; text that does not parse just leaves the body null. On
// failure the backend's own "error" text wins over the transport's reason: a refusal with
// {"error":"denied"} yields "denied".
BackendAnswer ReadAnswer(const engine::HttpResult& result) {
    BackendAnswer answer;
    answer.status = result.status;
    if (const auto body = base::Json::TryParse(result.body)) answer.body = *body;
    if (result.Succeeded()) {
        answer.ok = true;
        return answer;
    }
    answer.error = answer.body.GetString("error");
    if (answer.error.empty()) answer.error = result.error.empty() ? "no answer" : result.error;
    return answer;
}

}  // namespace sdk::desktop
