// The backend's SQLite file: users and their session tokens (as digests), the simulated social network's accounts
// and access tokens (as digests), the credentials linked to users, the JSON documents of the database, and the
// analytics and attribution events. Every call is one transaction, safe to make from any thread; a call that
// returns has its changes on the disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/Json.h"

struct sqlite3;

namespace server {

struct StoredEvent {
    std::int64_t id = 0;
    std::string kind;
    std::string name;
    std::string params;
    std::string uid;
    std::string device;
    std::int64_t receivedMs = 0;
};

class Store {
public:
    Store();
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Opens or creates the file, in write-ahead mode with full syncs.
    bool Open(const std::filesystem::path& file, std::string& error);
    void Close();

    // Accounts. A digest is that of a token; tokens themselves are never stored.
    bool CreateUser(const std::string& uid, const std::string& sessionDigest, std::int64_t nowMs);
    std::optional<std::string> SessionUser(const std::string& sessionDigest);
    std::string DisplayName(const std::string& uid);
    bool DeleteUser(const std::string& uid);

    // The simulated social network: an account's user id there (made on its first login) and its access tokens.
    std::string SocialLogin(const std::string& provider, const std::string& account, const std::string& newUserId,
                            const std::string& tokenDigest);
    std::optional<std::string> SocialAccount(const std::string& provider, const std::string& tokenDigest);

    // Credentials: which user owns (provider, account), and what a user has linked.
    std::optional<std::string> CredentialOwner(const std::string& provider, const std::string& account);
    // Signs in to the owner of the credential, making the user when nobody owns it yet; the uid.
    std::optional<std::string> SignInWithCredential(const std::string& provider, const std::string& account,
                                                    const std::string& newUid, const std::string& sessionDigest,
                                                    std::int64_t nowMs);
    bool Link(const std::string& uid, const std::string& provider, const std::string& account);
    bool Unlink(const std::string& uid, const std::string& provider);
    std::vector<std::string> LinkedProviders(const std::string& uid);
    std::optional<std::string> LinkedAccount(const std::string& uid, const std::string& provider);

    // Database documents: one per user node and one per inbox, each a JSON text.
    std::optional<base::Json> ReadDocument(const std::string& key);
    // Reads the document (null when absent), lets change edit it, and stores the result (removing it when null) in
    // one transaction; nothing is stored when change returns false.
    bool ChangeDocument(const std::string& key, const std::function<bool(base::Json& document)>& change);

    bool AddEvent(const StoredEvent& event);
    // In arrival order; an empty kind lists both kinds.
    std::vector<StoredEvent> Events(const std::string& kind);

private:
    bool Execute(const char* sql);
    bool Begin();
    bool Commit();
    void Rollback();

    std::mutex guard;
    sqlite3* db = nullptr;
};

}  // namespace server
