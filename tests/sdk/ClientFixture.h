// A real local backend and the desktop clients' HTTP, stepped the way the game's frames step it.
#pragma once

#include <chrono>
#include <functional>

#include "engine/net/Http.h"
#include "sdk/desktop/BackendClient.h"
#include "tests/server/BackendFixture.h"

namespace sdk::desktop::testing {

class ClientTest : public server::testing::BackendTest {
protected:
    std::filesystem::path Device() const { return folder.Path() / "device"; }

    BackendClientOptions Client(std::shared_ptr<BackendSession> session = {}) {
        BackendClientOptions options;
        options.http = &http;
        options.address = backend->Address();
        options.dataFolder = Device();
        options.session = session ? std::move(session) : this->session;
        options.faults = faults;
        return options;
    }

    // Polls, as frames would, until the condition holds; false after ten seconds.
    bool Await(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            http.Wait(5);
            http.Poll();
        }
        return true;
    }
    void Polls(int count) {
        for (int i = 0; i < count; ++i) {
            http.Wait(5);
            http.Poll();
        }
    }

    engine::Http http;
    std::shared_ptr<BackendSession> session = BackendSession::Open(Device());
    std::shared_ptr<FaultSwitch> faults = std::make_shared<FaultSwitch>();
};

// A task's result, once it has come.
struct Outcome {
    std::optional<TaskResult> result;
    TaskDone Done() {
        return [this](const TaskResult& given) { result = given; };
    }
    bool Arrived() const { return result.has_value(); }
    bool Succeeded() const { return result && result->Succeeded(); }
};

}  // namespace sdk::desktop::testing
