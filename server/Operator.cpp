/*
 * Works on the database file directly, through a Store opened for a single call, instead of over
 * HTTP. PutInboxMessage checks the user id and the message before it opens the store, and
 * PrintEvents writes one JSON object per line. The backend takes its path from DatabaseFile too,
 * so both reach the same data.
 */
#include "server/Operator.h"

#include <optional>

#include "base/Clock.h"
#include "server/DataTree.h"
#include "server/Digest.h"
#include "server/Routes.h"
#include "server/Store.h"

namespace server {

namespace {

bool OpenStore(Store& store, const std::filesystem::path& dataFolder, std::string& error) {
    return store.Open(DatabaseFile(dataFolder), error);
}

// The key a message goes under: its own "uid" when that is a usable key, else a new one that sorts by time.
std::string MessageKey(const base::Json& message) {
    std::string own = message.GetString("uid");
    const auto keys = SplitDataPath(own);
    // The one key must equal the text itself: "/m1" also splits into the single key m1, but is not
    // used as it stands.
    if (keys && keys->size() == 1 && (*keys)[0] == own) return own;
    // The millisecond count keeps 13 digits until the year 2286, so text order is time order; the
    // 8 random digits tell apart messages of the same millisecond.
    return "m" + std::to_string(base::UnixMilliseconds()) + NewId().substr(0, 8);
}

}  // namespace

std::filesystem::path DatabaseFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "backend.sqlite";
}

std::optional<std::string> PutInboxMessage(const std::filesystem::path& dataFolder, const std::string& uid,
                                           const std::string& messageJson, std::string& error) {
    const auto uidKeys = SplitDataPath(uid);
    // Refuses an empty id, which has no keys, and one like a/b, which has two and would reach into
    // another document's keys.
    if (!uidKeys || uidKeys->size() != 1 || (*uidKeys)[0] != uid) {
        error = "\"" + uid + "\" is not a user id";
        return std::nullopt;
    }
    base::JsonError parseError;
    const auto message = base::Json::TryParse(messageJson, &parseError);
    if (!message || !message->IsObject() || NestingDepth(*message) > MAX_NESTING) {
        error = message ? "the message must be a JSON object of at most 64 levels" : parseError.ToString();
        return std::nullopt;
    }
    Store store;
    if (!OpenStore(store, dataFolder, error)) return std::nullopt;
    const std::string key = MessageKey(*message);
    const bool stored = store.ChangeDocument(std::string(INBOX_KEY) + "/" + uid, [&](base::Json& inbox) {
        // A message under a key already there replaces it, so putting the same uid twice leaves
        // one message.
        SetValueAt(inbox, std::vector<std::string>{key}, *message);
        return true;
    });
    if (!stored) {
        error = "cannot write the inbox";
        return std::nullopt;
    }
    return key;
}

bool PrintEvents(const std::filesystem::path& dataFolder, const std::string& kind, std::ostream& out,
                 std::string& error) {
    Store store;
    if (!OpenStore(store, dataFolder, error)) return false;
    for (const StoredEvent& event : store.Events(kind)) {
        base::Json line = base::Json::Object();
        line.Set("id", event.id).Set("kind", event.kind).Set("name", event.name);
        // Parameters that do not parse as JSON are printed as a string, so the line stays valid
        // JSON.
        line.Set("params", base::Json::TryParse(event.params).value_or(base::Json(event.params)));
        line.Set("uid", event.uid).Set("device", event.device).Set("receivedMs", event.receivedMs);
        out << line.Dump() << '\n';
    }
    return true;
}

}  // namespace server
