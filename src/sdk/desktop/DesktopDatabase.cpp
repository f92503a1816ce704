/*
 * Maps each database operation to one HTTP request: Read to GET, Set and SetRaw to PUT, Update to
 * PATCH and Remove to DELETE. The path becomes a route ending in ".json", and the changes all pass
 * through Write. Reads and writes both need a signed-in session and otherwise report a failure
 * without sending anything. No values are cached here, so each read asks the backend.
 */
#include "sdk/desktop/DesktopDatabase.h"

#include "base/Url.h"

namespace sdk::desktop {

namespace {

// "/db/" + the path's keys, each escaped, + ".json".
std::string Route(const std::string& path) {
    std::string route = "/db";
    std::size_t start = 0;
    // The limit includes path.size() itself; after the last key start becomes size + 1, which ends
    // the loop.
    while (start <= path.size()) {
        // With no further slash, find returns npos, and min brings it down to the end of the path.
        const std::size_t end = std::min(path.find('/', start), path.size());
        // Empty keys are skipped, so "/a//b/" becomes "/db/a/b.json" and an empty path becomes
        // "/db.json". Escaping key by key keeps the slashes between them as separators.
        if (end > start) route += "/" + base::EscapeUrl(std::string_view(path).substr(start, end - start));
        start = end + 1;
    }
    return route + ".json";
}

TaskResult Outcome(const BackendAnswer& answer) {
    return answer.ok ? TaskResult::Done() : TaskResult::Failed(answer.error);
}

class DesktopDatabase final : public Database {
public:
    explicit DesktopDatabase(BackendClientOptions options) : client(std::move(options)) {}

    void Read(std::string path, ReadDone done) override {
        if (!client.Session().SignedIn()) {
            // The path is copied, not moved, into the callback because the snapshot names it even
            // when the read fails.
            return client.Later([path, done = std::move(done)] {
                done(TaskResult::Failed("nobody is signed in"), Snapshot{path, {}});
            });
        }
        client.Send(engine::HttpMethod::Get, Route(path), {}, true,
                    [path, done = std::move(done)](const BackendAnswer& answer) {
                        // A failed read hands back no value, never an older one.
                        done(Outcome(answer), Snapshot{path, answer.ok ? answer.body : base::Json()});
                    });
    }

    void Set(std::string path, base::Json value, TaskDone done) override {
        Write(engine::HttpMethod::Put, path, std::move(value), std::move(done));
    }

    void SetRaw(std::string path, std::string json, TaskDone done) override {
        // Parsed before anything is sent, so text that is not JSON never reaches the backend and
        // the stored value stays as it was.
        auto value = base::Json::TryParse(json);
        if (!value) {
            return client.Later([done = std::move(done)] { done(TaskResult::Failed("the text is not JSON")); });
        }
        Write(engine::HttpMethod::Put, path, std::move(*value), std::move(done));
    }

    void Update(std::string path, std::vector<std::pair<std::string, base::Json>> children, TaskDone done) override {
        // The children travel as fields of one object, in a single request with a single outcome.
        base::Json body = base::Json::Object();
        for (auto& [child, value] : children) body.Set(child, std::move(value));
        Write(engine::HttpMethod::Patch, path, std::move(body), std::move(done));
    }

    void Remove(std::string path, TaskDone done) override {
        Write(engine::HttpMethod::Delete, path, {}, std::move(done));
    }

private:
    void Write(engine::HttpMethod method, const std::string& path, base::Json body, TaskDone done) {
        if (!client.Session().SignedIn()) {
            return client.Later([done = std::move(done)] {
                // A write may be given no callback, so done is tested before it is called, here
                // and after the answer.
                if (done) done(TaskResult::Failed("nobody is signed in"));
            });
        }
        client.Send(method, Route(path), body, true, [done = std::move(done)](const BackendAnswer& answer) {
            if (done) done(Outcome(answer));
        });
    }

    BackendClient client;
};

}  // namespace

std::unique_ptr<sdk::Database> MakeDesktopDatabase(BackendClientOptions options) {
    return std::make_unique<DesktopDatabase>(std::move(options));
}

}  // namespace sdk::desktop
