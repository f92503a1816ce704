// The JSON database: a signed-in user reads and writes their own node, and reads and empties their own inbox.
#include <utility>
#include <vector>

#include "server/DataTree.h"
#include "server/Routes.h"

namespace server {

namespace {

// Own allows reading and changing, Inbox only reading and removing; Write and Update each check
// for Own themselves, as Resolve lets both through.
enum class Access { Own, Inbox, None };

struct Target {
    DataAddress address;
    Access access = Access::None;
};

// The document and keys a request names, and what its user may do there; answers and gives nothing when the
// request may not go on.
std::optional<Target> Resolve(BackendContext& context, const httplib::Request& request, httplib::Response& response) {
    const auto uid = Authenticate(context, request, response);
    if (!uid) return std::nullopt;
    const auto keys = SplitDataPath(request.matches[1].str());
    if (!keys) {
        Refuse(response, 400, "invalid-path");
        return std::nullopt;
    }
    Target target{AddressOf(*keys), Access::None};
    // Names are compared whole, so u1 does not open u12. The root and the bare inbox have an empty
    // document name, which no non-empty uid equals, and end in 403.
    if (target.address.document == *uid) {
        target.access = Access::Own;
    } else if (target.address.document == std::string(INBOX_KEY) + "/" + *uid) {
        target.access = Access::Inbox;
    }
    if (target.access == Access::None) {
        Refuse(response, 403, "permission-denied");
        return std::nullopt;
    }
    return target;
}

void Read(BackendContext& context, const httplib::Request& request, httplib::Response& response) {
    const auto target = Resolve(context, request, response);
    if (!target) return;
    const auto document = context.store.ReadDocument(target->address.document);
    if (!document) return Refuse(response, 500, "store-failed");
    // Keys that lead nowhere in the document are answered with null, not 404.
    Reply(response, ValueAt(*document, target->address.rest));
}

// Runs the edit on the document that the store hands over, not on one read earlier. On false the
// 500 is already written, so callers answer only on true.
bool Change(BackendContext& context, const Target& target, httplib::Response& response,
            const std::function<void(base::Json&)>& edit) {
    const bool changed = context.store.ChangeDocument(target.address.document, [&](base::Json& document) {
        edit(document);
        return true;
    });
    if (!changed) Refuse(response, 500, "store-failed");
    return changed;
}

void Write(BackendContext& context, const httplib::Request& request, httplib::Response& response) {
    const auto target = Resolve(context, request, response);
    if (!target) return;
    if (target->access != Access::Own) return Refuse(response, 403, "permission-denied");
    auto body = ReadBody(request, response);
    if (!body) return;
    // The answer shows what is kept: a body of {"a":1,"b":{}} is answered with {"a":1}.
    base::Json value = Compact(std::move(*body));
    if (Change(context, *target, response,
               [&](base::Json& document) { SetValueAt(document, target->address.rest, value); })) {
        Reply(response, value);
    }
}

// The members' names are paths below the requested one, and keys not named stay:
// {"b/c":1,"d":null} sent to u1/a sets a/b/c and removes a/d in u1.
void Update(BackendContext& context, const httplib::Request& request, httplib::Response& response) {
    const auto target = Resolve(context, request, response);
    if (!target) return;
    if (target->access != Access::Own) return Refuse(response, 403, "permission-denied");
    const auto body = ReadBody(request, response);
    if (!body) return;
    if (!body->IsObject()) return Refuse(response, 400, "update-needs-an-object");
    // Every child path is checked before anything changes, so that an update is applied whole or not at all.
    std::vector<std::pair<std::vector<std::string>, const base::Json*>> changes;
    for (const auto& [path, value] : body->Members()) {
        auto keys = SplitDataPath(path);
        // A name such as "/" has no keys and would replace the node itself instead of a child.
        if (!keys || keys->empty()) return Refuse(response, 400, "invalid-path");
        std::vector<std::string> full = target->address.rest;
        full.insert(full.end(), keys->begin(), keys->end());
        changes.emplace_back(std::move(full), &value);
    }
    if (Change(context, *target, response, [&](base::Json& document) {
            // Applied in the order of the members, so of two overlapping paths the later wins:
            // after a set to 1, a/b set to 2 leaves {"a":{"b":2}}.
            for (const auto& [keys, value] : changes) SetValueAt(document, keys, *value);
        })) {
        Reply(response, *body);
    }
}

// Has no check for Own, which is how users can empty their inbox; without keys below the document
// the whole document goes.
void Remove(BackendContext& context, const httplib::Request& request, httplib::Response& response) {
    const auto target = Resolve(context, request, response);
    if (!target) return;
    if (Change(context, *target, response,
               [&](base::Json& document) { SetValueAt(document, target->address.rest, base::Json()); })) {
        Reply(response, base::Json());
    }
}

}  // namespace

void AddDatabaseRoutes(httplib::Server& http, BackendContext& context) {
    BackendContext* shared = &context;
    // Strips the ending: /db/u1/a.json gives u1/a, and /db.json gives an empty path, the root.
    const char* pattern = R"(/db/?(.*)\.json)";
    using Route = void (*)(BackendContext&, const httplib::Request&, httplib::Response&);
    // The handler copies both pointers, as it is called after this function has returned; the
    // context must outlive the server.
    const auto bind = [shared](Route route) {
        return [shared, route](const httplib::Request& request, httplib::Response& response) {
            route(*shared, request, response);
        };
    };
    http.Get(pattern, bind(Read));
    http.Put(pattern, bind(Write));
    http.Patch(pattern, bind(Update));
    http.Delete(pattern, bind(Remove));
}

}  // namespace server
