/*
 * Turns requests into checked values and writes the JSON answers. Each reading helper that finds a
 * fault writes the refusal itself and returns nothing, so a route has only to return when it gets
 * nothing; another Reply would overwrite that refusal.
 */
#include "server/Routes.h"

#include "server/DataTree.h"
#include "server/Digest.h"

namespace server {

namespace {

constexpr std::string_view BEARER = "Bearer ";

}  // namespace

void Reply(httplib::Response& response, const base::Json& body, int status) {
    response.status = status;
    response.set_content(body.Dump(), "application/json");
}

void Refuse(httplib::Response& response, int status, std::string_view error) {
    Reply(response, base::Json::Object().Set("error", error), status);
}

std::optional<base::Json> ReadBody(const httplib::Request& request, httplib::Response& response) {
    base::JsonError error;
    auto body = base::Json::TryParse(request.body, &error);
    if (!body) {
        Refuse(response, 400, "invalid-json: " + error.ToString());
        return std::nullopt;
    }
    if (NestingDepth(*body) > MAX_NESTING) {
        Refuse(response, 400, "too-deep");
        return std::nullopt;
    }
    return body;
}

std::optional<std::string> Authenticate(BackendContext& context, const httplib::Request& request,
                                        httplib::Response& response) {
    const std::string header = request.get_header_value("Authorization");
    // A missing header reads as empty text and fails the prefix test. The size test refuses
    // "Bearer " with no token after it.
    if (!header.starts_with(BEARER) || header.size() == BEARER.size()) {
        Refuse(response, 401, "unauthenticated");
        return std::nullopt;
    }
    // The store knows sessions by digest, so the token is hashed before the lookup. The view
    // points into header, which outlives the call.
    auto uid = context.store.SessionUser(Sha256Hex(std::string_view(header).substr(BEARER.size())));
    if (!uid) Refuse(response, 401, "invalid-token");
    return uid;
}

std::optional<std::string> RequiredText(const base::Json& body, std::string_view name, httplib::Response& response) {
    const base::Json* member = body.Find(name);
    // The null test comes first because Find gives a null pointer for an absent member.
    if (member == nullptr || !member->IsString() || member->AsString().empty()) {
        Refuse(response, 400, "missing-" + std::string(name));
        return std::nullopt;
    }
    return member->AsString();
}

}  // namespace server
