#include "services/cloud/CloudQueue.h"

#include <exception>

#include "base/Log.h"
#include "core/config/Constants.h"
#include "engine/scene/Ref.h"
#include "sdk/Accounts.h"
#include "sdk/Services.h"
#include "services/analytics/Analytics.h"
#include "services/cloud/FirebaseManager.h"

namespace core {

namespace {

// A callback of the game must not leave the queue jammed: whatever it throws is logged and the queue goes on.
template <class Callback, class... Args>
void RunCallback(const Callback& callback, Args&&... args) {
    if (!callback) {
        return;
    }
    try {
        callback(std::forward<Args>(args)...);
    } catch (const std::exception& exception) {
        base::Log::Error(std::string("--- Error in a cloud request's callback: ") + exception.what());
    }
}

// The node a request names: the player's node for an empty path.
std::string NodeOf(const std::string& path) {
    return path.empty() ? FirebaseManager::PlayerId() : path;
}

std::string JoinedNode(std::string node, const std::vector<std::string>& childs) {
    for (const std::string& child : childs) {
        node += "/" + child;
    }
    return node;
}

// A request reaches the node of the player it was queued for: after a switch of account, one that waited reads or
// writes the former player's node (which the backend refuses) and never the new player's.
void FixNode(CloudRequest& request) {
    if (auto* query = std::get_if<CloudQuery>(&request)) {
        query->path = NodeOf(query->path);
    } else if (auto* save = std::get_if<CloudSave>(&request)) {
        save->node = FirebaseManager::PlayerId();
    } else if (auto* remove = std::get_if<CloudDelete>(&request)) {
        remove->path = NodeOf(remove->path);
    }
}

// Multi-path keys are written with or without their leading "/"; the update takes them below the node.
std::string ChildPath(const std::string& key) {
    return !key.empty() && key.front() == '/' ? key.substr(1) : key;
}

void LogErrors(std::string_view headline, const std::string& error) {
    base::Log::Error(headline);
    if (!error.empty()) {
        base::Log::Error("--- " + error);
    }
}

}  // namespace

void CloudQueue::Create() {
    requestQueue.emplace();
}

void CloudQueue::QueryOp(CloudQuery query) {
    ProcessRequest(std::move(query));
}

void CloudQueue::SaveOp(CloudSave save) {
    ProcessRequest(std::move(save));
}

void CloudQueue::DeleteOp(CloudDelete remove) {
    ProcessRequest(std::move(remove));
}

bool CloudQueue::EnsureDatabase() {
    if (database == nullptr) {
        Constants::LogVerbose("--- DATABASE_URL: " + FirebaseManager::DATABASE_URL());
        database = sdk::GetServices().database.get();
    }
    return database != nullptr;
}

bool CloudQueue::Ready() {
    const sdk::Accounts* auth = sdk::GetServices().accounts.get();
    if (!requestQueue || auth == nullptr) {
        return false;
    }
    if (auth->CurrentUser() == nullptr) {
        requestQueue->clear();
        return false;
    }
    return EnsureDatabase();
}

// Every request goes behind those waiting, so that a newer balance or profile is never overtaken by an older one.
void CloudQueue::ProcessRequest(CloudRequest request) {
    if (!Ready()) {
        return;
    }
    FixNode(request);
    const bool othersWaiting = !requestQueue->empty();
    requestQueue->push_back(std::move(request));
    // A request alone starts at once, even in the rest after a write; behind others it waits for the rest's end.
    if (resting && othersWaiting) {
        return;
    }
    Advance();
}

void CloudQueue::Advance() {
    while (!working && requestQueue && !requestQueue->empty()) {
        if (!Ready()) {
            return;
        }
        CloudRequest head = std::move(requestQueue->front());
        requestQueue->pop_front();
        Start(std::move(head));
    }
}

void CloudQueue::Start(CloudRequest request) {
    if (std::holds_alternative<std::monostate>(request)) {
        base::Log::Warning("--- An empty request has been received.\n");
        return;
    }
    working = true;
    if (auto* query = std::get_if<CloudQuery>(&request)) {
        StartRead(std::move(*query));
    } else if (auto* save = std::get_if<CloudSave>(&request)) {
        StartWrite(std::move(*save));
    } else {
        StartDelete(std::get<CloudDelete>(std::move(request)));
    }
}

// --- Reads.

void CloudQueue::StartRead(CloudQuery query) {
    currentQuery = std::move(query);
    retrievedDataSnapShot.reset();
    dataRetrievedIsOk = false;
    owner.StartRoutine(CR_PollRead());
    const engine::Ref<FirebaseManager> self(owner);
    database->Read(currentQuery.path, [self](const sdk::TaskResult& result, const sdk::Snapshot& snapshot) {
        if (!self) {
            return;
        }
        CloudQueue& queue = self->Queue();
        if (result.Succeeded()) {
            queue.dataRetrievedIsOk = true;
            queue.retrievedDataSnapShot = snapshot;
        } else {
            queue.dataRetrievedIsOk = false;
            base::Log::Error("--- Data Canceled retrieving data from Firebase");
            if (!result.error.empty()) {
                base::Log::Error("\"--- Error retrieving data from Firebase \" " + result.error);
            }
        }
        queue.dataRetrieved = true;
    });
}

engine::Routine CloudQueue::CR_PollRead() {
    dataRetrieved = false;
    while (!dataRetrieved) {
        co_await engine::RealSeconds(POLL_SECONDS);
    }
    const CloudQuery query = std::move(currentQuery);
    currentQuery = {};
    const std::optional<sdk::Snapshot> snapshot = std::exchange(retrievedDataSnapShot, std::nullopt);
    const bool ok = dataRetrievedIsOk && snapshot.has_value();
    RunCallback(query.onQueryCompleted, ok ? &*snapshot : nullptr, ok);
    working = false;
    Advance();
}

// --- Writes.

void CloudQueue::StartWrite(CloudSave save) {
    currentSave = std::move(save);
    owner.StartRoutine(CR_PollWrite());
    const engine::Ref<FirebaseManager> self(owner);
    // Failed writes are logged (a failed update also reported) and not retried: the queue moves on.
    auto done = [self](std::string_view headline, bool report) {
        return [self, headline, report](const sdk::TaskResult& result) {
            if (!self) {
                return;
            }
            if (!result.Succeeded()) {
                LogErrors(headline, result.error);
                if (report) {
                    Analytics::Send_ExceptionSavingCloud(result.error);
                }
            }
            self->Queue().dataSaved = true;
        };
    };
    if (auto* paths = std::get_if<CloudSave::Paths>(&currentSave.payload)) {
        std::vector<std::pair<std::string, base::Json>> children;
        children.reserve(paths->children.size());
        for (const auto& [key, value] : paths->children) {
            children.emplace_back(ChildPath(key), value);
        }
        database->Update(currentSave.node, std::move(children),
                         done("--- Error saving in Firebase (Dictionary)", true));
    } else if (auto* raw = std::get_if<CloudSave::Raw>(&currentSave.payload)) {
        database->SetRaw(JoinedNode(currentSave.node, currentSave.childs), raw->json,
                         done("--- Error saving in Firebase (JSON Raw)", false));
    } else {
        database->Set(JoinedNode(currentSave.node, currentSave.childs),
                      std::get<CloudSave::Object>(currentSave.payload).json,
                      done("--- Error saving in Firebase (JSON Object)", false));
    }
}

engine::Routine CloudQueue::CR_PollWrite() {
    dataSaved = false;
    while (!dataSaved) {
        co_await engine::RealSeconds(POLL_SECONDS);
    }
    const CloudSave save = std::move(currentSave);
    currentSave = {};
    RunCallback(save.onSaveCompleted);
    working = false;
    resting = true;
    co_await engine::RealSeconds(POLL_SECONDS);
    resting = false;
    Advance();
}

// --- Removals.

void CloudQueue::StartDelete(CloudDelete remove) {
    currentDelete = std::move(remove);
    owner.StartRoutine(CR_PollDelete());
    const engine::Ref<FirebaseManager> self(owner);
    database->Remove(currentDelete.path, [self](const sdk::TaskResult& result) {
        if (!self) {
            return;
        }
        if (!result.Succeeded()) {
            LogErrors("--- Error deleting data from Firebase", result.error);
        }
        self->Queue().dataDeleted = true;
    });
}

engine::Routine CloudQueue::CR_PollDelete() {
    dataDeleted = false;
    while (!dataDeleted) {
        co_await engine::RealSeconds(POLL_SECONDS);
    }
    const CloudDelete remove = std::move(currentDelete);
    currentDelete = {};
    RunCallback(remove.onDeleteCompleted);
    working = false;
    Advance();
}

// --- The removal of the player's node.

void CloudQueue::DeleteUserData() {
    base::Log::Info("--- DeleteUserData 1");
    if (!FirebaseManager::IsRunningandConnected()) {
        base::Log::Warning("--- Firebase Delete User Data Failed: not valid session.");
        FirebaseManager::OnUserDataDeleted().Raise(false);
        return;
    }
    base::Log::Info("--- DeleteUserData 2");
    EnsureDatabase();
    base::Log::Info("--- DeleteUserData 3");
    if (database == nullptr) {
        base::Log::Warning("--- Firebase Delete User Data Failed: database not ready.");
        FirebaseManager::OnUserDataDeleted().Raise(false);
        return;
    }
    base::Log::Info("--- DeleteUserData 4");
    if (working) {
        base::Log::Warning("--- Firebase Delete User Data Failed: manager is busy due to pending operations.");
        FirebaseManager::OnUserDataDeleted().Raise(false);
        return;
    }
    working = true;
    const std::string uid = FirebaseManager::PlayerId();
    base::Log::Info("--- DeleteUserData 5 running and connected, user id: " + uid);
    const engine::Ref<FirebaseManager> self(owner);
    database->Remove(uid, [self](const sdk::TaskResult& result) {
        if (self) {
            self->Queue().OnDataDeleted(result.Succeeded(), result.error);
        }
    });
}

void CloudQueue::OnDataDeleted(bool ok, const std::string& error) {
    if (ok) {
        base::Log::Info("--- DeleteUserData Firebase User DATA Deleted Successfully.");
    } else {
        LogErrors("--- DeleteUserData Error deleting data from Firebase", error);
    }
    working = false;
    FirebaseManager::OnUserDataDeleted().Raise(ok);
    // After a removal that failed the node is still there, so what waited may go on; after one that succeeded it
    // waits for the next request, as nothing should write the removed node back by itself.
    if (!ok) {
        Advance();
    }
}

}  // namespace core
