/*
 * Keeps the backend's records in one SQLite connection that all threads share. Each public method
 * takes the guard once and then uses only private helpers that don't lock, because the mutex is
 * not recursive and a second lock would hang. Changes of several statements run between Begin and
 * Commit, with Rollback on each failing path; a single statement is its own transaction. SQL goes
 * through Statement, which turns a failed prepare or step into false, so failures reach callers as
 * results and not as exceptions. Open must succeed first: while db is null, reads give nothing and
 * writes fail.
 */
#include "server/Store.h"

#include <initializer_list>
#include <variant>

#include <sqlite3.h>

#include "base/Log.h"

namespace server {

namespace {

// Another process, such as a command run beside the backend, may hold the write lock. SQLite keeps
// retrying for these 10 seconds before a statement fails as busy.
constexpr int BUSY_TIMEOUT_MS = 10'000;

// Run at every Open, so each statement must accept a table that is already there. For the same
// reason an edited column here does not reach an existing file. In links the primary key gives a
// credential one owner, and UNIQUE(uid, provider) gives a user one account per provider.
constexpr const char* SCHEMA[] = {
    "CREATE TABLE IF NOT EXISTS users(uid TEXT PRIMARY KEY, display_name TEXT NOT NULL DEFAULT '',"
    " created_ms INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS sessions(digest TEXT PRIMARY KEY,"
    " uid TEXT NOT NULL REFERENCES users(uid) ON DELETE CASCADE)",
    "CREATE TABLE IF NOT EXISTS social_accounts(provider TEXT NOT NULL, account TEXT NOT NULL,"
    " user_id TEXT NOT NULL, PRIMARY KEY(provider, account))",
    "CREATE TABLE IF NOT EXISTS social_tokens(digest TEXT PRIMARY KEY, provider TEXT NOT NULL,"
    " account TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS links(provider TEXT NOT NULL, account TEXT NOT NULL,"
    " uid TEXT NOT NULL REFERENCES users(uid) ON DELETE CASCADE, PRIMARY KEY(provider, account),"
    " UNIQUE(uid, provider))",
    "CREATE TABLE IF NOT EXISTS documents(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL,"
    " name TEXT NOT NULL, params TEXT NOT NULL, uid TEXT NOT NULL, device TEXT NOT NULL,"
    " received_ms INTEGER NOT NULL)",
};

using Value = std::variant<std::string, std::int64_t>;

// One prepared statement with its values bound in order; finalised when it goes.
class Statement {
public:
    Statement(sqlite3* db, const char* sql, std::initializer_list<Value> values) {
        // A failed prepare leaves the handle null, which Row and Run test, so the caller sees it
        // as an ordinary failure.
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            base::Log::Error("Backend store: {0}", sqlite3_errmsg(db));
            return;
        }
        // SQLite numbers parameters from 1, but the columns that Text and Integer read from 0.
        int index = 1;
        for (const Value& value : values) {
            if (const auto* text = std::get_if<std::string>(&value)) {
                // SQLITE_TRANSIENT makes SQLite copy the text. That is needed because the list's
                // strings die at the end of a declaration such as the query in FirstText, before
                // the first step reads them.
                sqlite3_bind_text(statement, index++, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(statement, index++, std::get<std::int64_t>(value));
            }
        }
    }
    // Finalising null does nothing, so a failed prepare needs no special case. A statement left
    // unfinalised would make sqlite3_close refuse to close.
    ~Statement() { sqlite3_finalize(statement); }
    // A copy would finalise the same handle twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while a row is there to read.
    bool Row() { return statement != nullptr && (last = sqlite3_step(statement)) == SQLITE_ROW; }
    // Runs a statement that returns no rows.
    bool Run() {
        if (statement == nullptr) return false;
        // A broken constraint, such as a duplicate key, gives false. An UPDATE or DELETE that
        // matches no row still ends in SQLITE_DONE and gives true.
        last = sqlite3_step(statement);
        return last == SQLITE_DONE;
    }
    std::string Text(int column) const {
        // The pointer belongs to the statement and lasts only until the next step, so the text is
        // copied out. The byte count is asked for after the text, so that it measures the UTF-8
        // form; an SQL NULL becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return text == nullptr ? std::string() : std::string(text, sqlite3_column_bytes(statement, column));
    }
    std::int64_t Integer(int column) const { return sqlite3_column_int64(statement, column); }

private:
    sqlite3_stmt* statement = nullptr;
    int last = SQLITE_OK;
};

// The first column of the first row, or nothing when there is no row.
std::optional<std::string> FirstText(sqlite3* db, const char* sql, std::initializer_list<Value> values) {
    if (db == nullptr) return std::nullopt;
    // Needs the guard held by the caller. The statement is finalised on return, so no read is left
    // open when the caller commits.
    Statement query(db, sql, values);
    if (!query.Row()) return std::nullopt;
    return query.Text(0);
}

}  // namespace

Store::Store() = default;

Store::~Store() {
    Close();
}

bool Store::Open(const std::filesystem::path& file, std::string& error) {
    std::lock_guard lock(guard);
    std::error_code ignored;
    // A folder that can't be made shows up as a failed open just below, so its own error is
    // dropped.
    std::filesystem::create_directories(file.parent_path(), ignored);
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open usually still leaves a handle, which holds the message, so the text is
        // read before the handle is closed. The handle is null only when there was no memory for
        // it.
        error = "cannot open " + file.string() + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        db = nullptr;
        return false;
    }
    sqlite3_busy_timeout(db, BUSY_TIMEOUT_MS);
    // Foreign keys are a setting of the connection, not of the file; without it the ON DELETE
    // CASCADE clauses would do nothing. Write-ahead mode lets another process read while one
    // writes.
    bool ready =
        Execute("PRAGMA journal_mode=WAL") && Execute("PRAGMA synchronous=FULL") && Execute("PRAGMA foreign_keys=ON");
    for (const char* statement : SCHEMA) {
        // After the first failure nothing more runs, so sqlite3_errmsg below still describes that
        // failure.
        ready = ready && Execute(statement);
    }
    if (!ready) {
        error = "cannot prepare " + file.string() + ": " + sqlite3_errmsg(db);
        sqlite3_close(db);
        db = nullptr;
    }
    return ready;
}

void Store::Close() {
    std::lock_guard lock(guard);
    if (db != nullptr) {
        sqlite3_close(db);
        db = nullptr;
    }
}

bool Store::Execute(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        base::Log::Error("Backend store: {0}", message != nullptr ? message : "failed");
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool Store::Begin() {
    // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here. A
    // plain BEGIN could read first and then fail when it tries to write, because another process
    // wrote in between.
    return db != nullptr && Execute("BEGIN IMMEDIATE");
}

bool Store::Commit() {
    if (Execute("COMMIT")) return true;
    // A failed COMMIT can leave the transaction open, and the next BEGIN on this connection would
    // then fail.
    Rollback();
    return false;
}

void Store::Rollback() {
    // The result is ignored and not logged, because some errors make SQLite roll back by itself
    // and then no transaction is left to end.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool Store::CreateUser(const std::string& uid, const std::string& sessionDigest, std::int64_t nowMs) {
    std::lock_guard lock(guard);
    if (!Begin()) return false;
    // The user goes in first because the session's uid refers to it. The display name stays empty
    // until Link fills it.
    const bool made = Statement(db, "INSERT INTO users(uid, created_ms) VALUES(?, ?)", {uid, nowMs}).Run() &&
                      Statement(db, "INSERT INTO sessions(digest, uid) VALUES(?, ?)", {sessionDigest, uid}).Run();
    if (!made) {
        Rollback();
        return false;
    }
    return Commit();
}

std::optional<std::string> Store::SessionUser(const std::string& sessionDigest) {
    std::lock_guard lock(guard);
    return FirstText(db, "SELECT uid FROM sessions WHERE digest = ?", {sessionDigest});
}

std::string Store::DisplayName(const std::string& uid) {
    std::lock_guard lock(guard);
    return FirstText(db, "SELECT display_name FROM users WHERE uid = ?", {uid}).value_or("");
}

bool Store::DeleteUser(const std::string& uid) {
    std::lock_guard lock(guard);
    // Sessions and links go with the user.
    return db != nullptr && Statement(db, "DELETE FROM users WHERE uid = ?", {uid}).Run();
}

std::string Store::SocialLogin(const std::string& provider, const std::string& account, const std::string& newUserId,
                               const std::string& tokenDigest) {
    std::lock_guard lock(guard);
    if (!Begin()) return {};
    // An account seen before keeps its row: if the first login offers "u1" and the second "u2",
    // the SELECT below gives "u1" both times. The SELECT also shows whether the insert worked, so
    // its result is not tested here.
    Statement(db, "INSERT OR IGNORE INTO social_accounts(provider, account, user_id) VALUES(?, ?, ?)",
              {provider, account, newUserId})
        .Run();
    const std::string userId =
        FirstText(db, "SELECT user_id FROM social_accounts WHERE provider = ? AND account = ?", {provider, account})
            .value_or("");
    const bool kept =
        !userId.empty() && Statement(db, "INSERT INTO social_tokens(digest, provider, account) VALUES(?, ?, ?)",
                                     {tokenDigest, provider, account})
                               .Run();
    if (!kept) {
        Rollback();
        return {};
    }
    return Commit() ? userId : std::string();
}

std::optional<std::string> Store::SocialAccount(const std::string& provider, const std::string& tokenDigest) {
    std::lock_guard lock(guard);
    // Matching the provider as well keeps a token of one provider from passing for another.
    return FirstText(db, "SELECT account FROM social_tokens WHERE digest = ? AND provider = ?",
                     {tokenDigest, provider});
}

std::optional<std::string> Store::CredentialOwner(const std::string& provider, const std::string& account) {
    std::lock_guard lock(guard);
    return FirstText(db, "SELECT uid FROM links WHERE provider = ? AND account = ?", {provider, account});
}

std::optional<std::string> Store::SignInWithCredential(const std::string& provider, const std::string& account,
                                                       const std::string& newUid, const std::string& sessionDigest,
                                                       std::int64_t nowMs) {
    std::lock_guard lock(guard);
    if (!Begin()) return std::nullopt;
    // Looked up under the write lock, so two first sign-ins with one credential can't both make a
    // user: the second finds the first one's link.
    std::string uid =
        FirstText(db, "SELECT uid FROM links WHERE provider = ? AND account = ?", {provider, account}).value_or("");
    bool done = true;
    if (uid.empty()) {
        // Only this branch uses newUid, and the new user is named after the account. A returning
        // user keeps the stored name.
        uid = newUid;
        done =
            Statement(db, "INSERT INTO users(uid, display_name, created_ms) VALUES(?, ?, ?)", {uid, account, nowMs})
                .Run() &&
            Statement(db, "INSERT INTO links(provider, account, uid) VALUES(?, ?, ?)", {provider, account, uid}).Run();
    }
    done = done && Statement(db, "INSERT INTO sessions(digest, uid) VALUES(?, ?)", {sessionDigest, uid}).Run();
    if (!done) {
        Rollback();
        return std::nullopt;
    }
    if (!Commit()) return std::nullopt;
    return uid;
}

bool Store::Link(const std::string& uid, const std::string& provider, const std::string& account) {
    std::lock_guard lock(guard);
    if (!Begin()) return false;
    // A user without a name takes the one of the first account linked, as a social sign-in would give it.
    const bool linked =
        Statement(db, "INSERT INTO links(provider, account, uid) VALUES(?, ?, ?)", {provider, account, uid}).Run() &&
        Statement(db, "UPDATE users SET display_name = ? WHERE uid = ? AND display_name = ''", {account, uid}).Run();
    if (!linked) {
        Rollback();
        return false;
    }
    return Commit();
}

bool Store::Unlink(const std::string& uid, const std::string& provider) {
    std::lock_guard lock(guard);
    return db != nullptr && Statement(db, "DELETE FROM links WHERE uid = ? AND provider = ?", {uid, provider}).Run();
}

std::vector<std::string> Store::LinkedProviders(const std::string& uid) {
    std::lock_guard lock(guard);
    std::vector<std::string> providers;
    if (db == nullptr) return providers;
    // The rowid grows as links are added, so providers come in the order they were linked.
    Statement query(db, "SELECT provider FROM links WHERE uid = ? ORDER BY rowid", {uid});
    while (query.Row()) providers.push_back(query.Text(0));
    return providers;
}

std::optional<std::string> Store::LinkedAccount(const std::string& uid, const std::string& provider) {
    std::lock_guard lock(guard);
    return FirstText(db, "SELECT account FROM links WHERE uid = ? AND provider = ?", {uid, provider});
}

std::optional<base::Json> Store::ReadDocument(const std::string& key) {
    std::lock_guard lock(guard);
    if (db == nullptr) return std::nullopt;
    const auto stored = FirstText(db, "SELECT value FROM documents WHERE key = ?", {key});
    // A missing row gives a JSON null, while a closed store or text that doesn't parse gives
    // nothing, so callers can tell absent from unreadable.
    return stored ? base::Json::TryParse(*stored) : base::Json();
}

bool Store::ChangeDocument(const std::string& key, const std::function<bool(base::Json& document)>& change) {
    std::lock_guard lock(guard);
    if (!Begin()) return false;
    base::Json document;
    if (const auto stored = FirstText(db, "SELECT value FROM documents WHERE key = ?", {key})) {
        auto parsed = base::Json::TryParse(*stored);
        if (!parsed) {
            // Stored text that doesn't parse is left as it is, and change is not called.
            Rollback();
            return false;
        }
        document = std::move(*parsed);
    }
    // The callback runs with the guard held and the transaction open. It must not call this store,
    // which would hang, and other writers wait until it returns.
    if (!change(document)) {
        Rollback();
        return false;
    }
    const bool written =
        document.IsNull()
            ? Statement(db, "DELETE FROM documents WHERE key = ?", {key}).Run()
            : Statement(db, "INSERT OR REPLACE INTO documents(key, value) VALUES(?, ?)", {key, document.Dump()}).Run();
    if (!written) {
        Rollback();
        return false;
    }
    return Commit();
}

bool Store::AddEvent(const StoredEvent& event) {
    std::lock_guard lock(guard);
    // The database assigns the id, so event.id is not used.
    return db != nullptr &&
           Statement(db, "INSERT INTO events(kind, name, params, uid, device, received_ms) VALUES(?, ?, ?, ?, ?, ?)",
                     {event.kind, event.name, event.params, event.uid, event.device, event.receivedMs})
               .Run();
}

std::vector<StoredEvent> Store::Events(const std::string& kind) {
    std::lock_guard lock(guard);
    std::vector<StoredEvent> events;
    if (db == nullptr) return events;
    // The kind is bound twice. When it is empty the first test holds for every row; with
    // "analytics" that test fails and the second one picks the rows.
    Statement query(db,
                    "SELECT id, kind, name, params, uid, device, received_ms FROM events"
                    " WHERE ? = '' OR kind = ? ORDER BY id",
                    {kind, kind});
    while (query.Row()) {
        // The values fill StoredEvent in the order of its fields, so the SELECT list, these
        // columns and the struct must change together.
        events.push_back({query.Integer(0), query.Text(1), query.Text(2), query.Text(3), query.Text(4), query.Text(5),
                          query.Integer(6)});
    }
    return events;
}

}  // namespace server
