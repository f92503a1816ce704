// Remote values, the game's functions and the analytics and attribution events.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <map>

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Text.h"
#include "server/Routes.h"

namespace server {

namespace {

// A client asking for the remote values more often than this within a minute is told to wait.
constexpr std::size_t REMOTE_FETCHES_PER_MINUTE = 60;
constexpr std::int64_t MINUTE_MS = 60'000;
constexpr std::size_t MAX_EVENT_NAME = 128;

constexpr std::string_view LATEST_VERSION = SUNVARA_VERSION;
// Where a player gets the new version, by the platform name the game sends.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> STORE_LINKS = {{
    {"Android", "https://sunvara.app/get/android"},
    {"iOS", "https://sunvara.app/get/ios"},
}};

// Words a player's name may not hold. A short one counts only as a whole word, so that ordinary names that
// contain it pass.
struct BlockedWord {
    std::string_view word;
    bool wholeWordOnly;
};
constexpr std::array<BlockedWord, 9> BLOCKED_WORDS = {{
    {"fuck", false},
    {"shit", false},
    {"cunt", false},
    {"bitch", false},
    {"whore", false},
    {"slut", false},
    {"asshole", false},
    {"ass", true},
    {"dick", true},
}};

// The remote values: every readable file of the folder, named after the file without its extension.
base::Json RemoteValues(const std::filesystem::path& folder) {
    std::map<std::string, std::string> values;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().stem().string();
        if (name.empty() || name.starts_with(".") || !entry.is_regular_file(error)) continue;
        if (auto text = base::ReadFile(entry.path())) {
            while (!text->empty() && std::isspace(static_cast<unsigned char>(text->back()))) text->pop_back();
            values[name] = std::move(*text);
        }
    }
    base::Json members = base::Json::Object();
    for (auto& [name, text] : values) members.Set(name, std::move(text));
    return base::Json::Object().Set("values", std::move(members));
}

// Whether another fetch within the minute is allowed; otherwise the milliseconds to wait.
std::optional<std::int64_t> ThrottleWait(BackendContext& context) {
    std::lock_guard lock(context.fetchGuard);
    const std::int64_t now = base::UnixMilliseconds();
    auto& recent = context.recentFetches;
    while (!recent.empty() && now - recent.front() >= MINUTE_MS) recent.pop_front();
    if (recent.size() >= REMOTE_FETCHES_PER_MINUTE) return MINUTE_MS - (now - recent.front());
    recent.push_back(now);
    return std::nullopt;
}

void Remote(BackendContext& context, httplib::Response& response) {
    if (const auto wait = ThrottleWait(context)) {
        base::Json body = base::Json::Object();
        body.Set("error", "throttled").Set("retryAfterMs", *wait);
        return Reply(response, body, 429);
    }
    Reply(response, RemoteValues(context.options.remoteFolder));
}

// A request's parameter, from the query or else from a JSON body's member of that name.
std::string Parameter(const httplib::Request& request, const std::string& name) {
    if (request.has_param(name)) return request.get_param_value(name);
    if (request.body.empty()) return {};
    const auto body = base::Json::TryParse(request.body);
    return body ? body->GetString(name) : std::string();
}

// The numbers of a version ("1.2.10"); nothing when a piece is not a number.
std::optional<std::vector<int>> VersionNumbers(std::string_view text) {
    std::vector<int> numbers;
    for (const std::string& piece : base::Split(text, ".")) {
        int number = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), number);
        if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) return std::nullopt;
        numbers.push_back(number);
    }
    return numbers;
}

void CheckGameVersion(const httplib::Request& request, httplib::Response& response) {
    const auto running = VersionNumbers(Parameter(request, "v"));
    if (!running) return Refuse(response, 400, "invalid-version");
    base::Json links = base::Json::Object();
    if (*running < *VersionNumbers(LATEST_VERSION)) {
        for (const auto& [platform, link] : STORE_LINKS) links.Set(platform, link);
    }
    Reply(response, links);
}

bool IsLetter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || (static_cast<unsigned char>(c) & 0x80) != 0;
}

// The name with every blocked word masked by as many "*".
std::string FilterName(std::string name) {
    const std::string lower = base::LowerAscii(name);
    for (const BlockedWord& blocked : BLOCKED_WORDS) {
        for (std::size_t at = lower.find(blocked.word); at != std::string::npos;
             at = lower.find(blocked.word, at + 1)) {
            const std::size_t end = at + blocked.word.size();
            const bool whole = (at == 0 || !IsLetter(lower[at - 1])) && (end == lower.size() || !IsLetter(lower[end]));
            if (!blocked.wholeWordOnly || whole)
                std::fill_n(name.begin() + static_cast<std::ptrdiff_t>(at), blocked.word.size(), '*');
        }
    }
    return name;
}

void NameFilter(const httplib::Request& request, httplib::Response& response) {
    response.set_content(FilterName(Parameter(request, "text")), "text/plain; charset=utf-8");
}

void ServerTime(const BackendContext& context, httplib::Response& response) {
    const std::int64_t offset = context.clockOffset != nullptr ? context.clockOffset->load() : 0;
    Reply(response, base::Json::Object().Set("time", std::to_string(base::UnixMilliseconds() + offset)));
}

void Event(BackendContext& context, const std::string& kind, const httplib::Request& request,
           httplib::Response& response) {
    const auto body = ReadBody(request, response);
    if (!body) return;
    const auto name = RequiredText(*body, "name", response);
    if (!name) return;
    if (name->size() > MAX_EVENT_NAME) return Refuse(response, 400, "name-too-long");
    const base::Json& params = (*body)["params"];
    if (!params.IsNull() && !params.IsObject()) return Refuse(response, 400, "params-must-be-an-object");
    StoredEvent event{0,
                      kind,
                      *name,
                      params.IsNull() ? "{}" : params.Dump(),
                      body->GetString("uid"),
                      body->GetString("device"),
                      base::UnixMilliseconds()};
    if (!context.store.AddEvent(event)) return Refuse(response, 500, "store-failed");
    Reply(response, base::Json::Object());
}

}  // namespace

void AddServiceRoutes(httplib::Server& http, BackendContext& context) {
    BackendContext* shared = &context;
    http.Get("/remote", [shared](const httplib::Request&, httplib::Response& response) { Remote(*shared, response); });
    http.Get("/functions/mm",
             [shared](const httplib::Request&, httplib::Response& response) { ServerTime(*shared, response); });
    http.Get("/functions/checkGameVersion", CheckGameVersion);
    http.Post("/functions/checkGameVersion", CheckGameVersion);
    http.Get("/functions/nameFilter", NameFilter);
    http.Post("/functions/nameFilter", NameFilter);
    for (const char* kind : {"analytics", "attribution"}) {
        http.Post(std::string("/events/") + kind,
                  [shared, kind](const httplib::Request& request, httplib::Response& response) {
                      Event(*shared, kind, request, response);
                  });
    }
}

}  // namespace server
