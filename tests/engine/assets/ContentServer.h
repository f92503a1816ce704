// A content server for tests: static files from a folder, on the loopback address, in a thread of its own, with
// a fault switch by path prefix (answer a status a number of times, stall, or corrupt the bytes) and a count of
// requests by path.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

#include "base/Files.h"

namespace testing_support {

class ContentServer {
public:
    struct Fault {
        int status = 0;      // answered instead of the file while times lasts
        int times = 0;       // how many requests get the fault; negative for all
        bool stall = false;  // answer nothing until released
        bool corrupt = false;
    };

    explicit ContentServer(std::filesystem::path root) : root(std::move(root)) {
        server.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            Serve(request.matches[1].str(), response);
        });
        // One request a connection, so that stopping the server waits for no idle client.
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ContentServer() {
        released = true;
        server.stop();
        thread.join();
    }
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    std::string Url(std::string_view path = "") const {
        return "http://127.0.0.1:" + std::to_string(port) + "/" + std::string(path);
    }
    void SetFault(std::string prefix, Fault fault) {
        const std::lock_guard lock(guard);
        faults[std::move(prefix)] = fault;
    }
    void ClearFaults() {
        const std::lock_guard lock(guard);
        faults.clear();
    }
    int Requests(const std::string& path) const {
        const std::lock_guard lock(guard);
        const auto found = counts.find(path);
        return found != counts.end() ? found->second : 0;
    }
    int AllRequests() const {
        const std::lock_guard lock(guard);
        int total = 0;
        for (const auto& [path, count] : counts) total += count;
        return total;
    }

    std::atomic<bool> released = false;

private:
    void Serve(const std::string& path, httplib::Response& response) {
        Fault fault;
        {
            const std::lock_guard lock(guard);
            ++counts[path];
            for (auto& [prefix, candidate] : faults) {
                if (path.starts_with(prefix) && candidate.times != 0) {
                    fault = candidate;
                    if (candidate.times > 0) --candidate.times;
                }
            }
        }
        if (fault.stall) {
            for (int i = 0; i < 1000 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            response.status = 503;
            return;
        }
        if (fault.status != 0) {
            response.status = fault.status;
            response.set_content("{\"error\": \"fault\"}", "application/json");
            return;
        }
        const std::filesystem::path file = root / path;
        auto bytes = path.find("..") == std::string::npos ? base::ReadFile(file) : std::nullopt;
        if (!bytes) {
            response.status = 404;
            return;
        }
        if (fault.corrupt && !bytes->empty()) {
            (*bytes)[bytes->size() / 2] ^= 0x5A;
        }
        response.set_content(*bytes, "application/octet-stream");
    }

    std::filesystem::path root;
    httplib::Server server;
    int port = 0;
    std::thread thread;
    mutable std::mutex guard;
    std::map<std::string, Fault> faults;
    std::map<std::string, int> counts;
};

}  // namespace testing_support
