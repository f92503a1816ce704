// The cloud database's request queue: first in, first out, one request in flight. Completions only store their
// outcome; a routine of the cloud front sees it within 0.1 s, hands it to the request's callback and starts the
// next request in arrival order. The removal of the player's node runs beside the queue and refuses while a
// request is in flight.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include "engine/scene/Routine.h"
#include "sdk/Database.h"
#include "services/cloud/CloudRequests.h"

namespace core {

class FirebaseManager;

class CloudQueue {
public:
    // Between two polls of a request's completion, and after a write before the next request starts.
    static constexpr double POLL_SECONDS = 0.1;

    explicit CloudQueue(FirebaseManager& owner) : owner(owner) {}

    // Made by the start-up routine; requests before it are ignored.
    void Create();
    bool Exists() const { return requestQueue.has_value(); }
    bool Working() const { return working; }
    std::size_t Waiting() const { return requestQueue ? requestQueue->size() : 0; }

    void QueryOp(CloudQuery query);
    void SaveOp(CloudSave save);
    void DeleteOp(CloudDelete remove);
    void DeleteUserData();

private:
    // The queue, the accounts and the database are there and someone is signed in; without a user everything
    // waiting is dropped.
    bool Ready();
    void ProcessRequest(CloudRequest request);
    // Starts the head of the queue unless a request is in flight.
    void Advance();
    void Start(CloudRequest request);
    bool EnsureDatabase();
    void StartRead(CloudQuery query);
    void StartWrite(CloudSave save);
    void StartDelete(CloudDelete remove);
    void OnDataDeleted(bool ok, const std::string& error);
    engine::Routine CR_PollRead();
    engine::Routine CR_PollWrite();
    engine::Routine CR_PollDelete();

    FirebaseManager& owner;
    sdk::Database* database = nullptr;
    std::optional<std::deque<CloudRequest>> requestQueue;
    CloudQuery currentQuery;
    std::optional<sdk::Snapshot> retrievedDataSnapShot;
    CloudSave currentSave;
    CloudDelete currentDelete;
    bool working = false;
    // The queue rests for a poll after each write before the next waiting request starts.
    bool resting = false;
    bool dataRetrieved = false;
    bool dataSaved = false;
    bool dataDeleted = false;
    bool dataRetrievedIsOk = false;
};

}  // namespace core
