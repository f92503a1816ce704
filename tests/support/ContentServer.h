// A content server for tests: static files from a folder, on the loopback address, in a thread of its own, with
// a fault switch by path prefix (answer a status a number of times, stall, or corrupt the bytes) and a count of
// requests by path.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

#include "base/Files.h"
#include "tests/support/LoopbackServer.h"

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
        httplib::Server& server = loopback.Server();
        server.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            Serve(request.matches[1].str(), response);
        });
        // One request a connection, so that stopping the server waits for no idle client.
        server.set_keep_alive_max_count(1);
        loopback.Listen();
    }
    ~ContentServer() { released = true; }
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    std::string Url(std::string_view path = "") const { return loopback.Address() + "/" + std::string(path); }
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
            for (int i = 0; i < 6000 && !released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            response.status = 503;
            return;
        }
        if (fault.status != 0) {
            response.status = fault.status;
            response.set_content("{\"error\": \"fault\"}", "application/json");
            return;
        }
        const std::filesystem::path file = root / path;
        std::error_code error;
        if (path.find("..") != std::string::npos || !std::filesystem::is_regular_file(file, error)) {
            response.status = 404;
            return;
        }
        // Streamed from the file, so that a large package costs the server no memory either.
        const std::size_t size = std::filesystem::file_size(file, error);
        const bool corrupt = fault.corrupt;
        response.set_content_provider(
            size, "application/octet-stream",
            [file, size, corrupt](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                std::ifstream in(file, std::ios::binary);
                in.seekg(static_cast<std::streamoff>(offset));
                std::string piece(std::min(length, PIECE), '\0');
                in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
                piece.resize(static_cast<std::size_t>(in.gcount()));
                const std::size_t middle = size / 2;
                if (corrupt && middle >= offset && middle < offset + piece.size()) {
                    piece[middle - offset] ^= 0x5A;
                }
                return !piece.empty() && sink.write(piece.data(), piece.size());
            });
    }

    static constexpr std::size_t PIECE = 1 << 20;

    std::filesystem::path root;
    mutable std::mutex guard;
    std::map<std::string, Fault> faults;
    std::map<std::string, int> counts;
    LoopbackServer loopback;
};

}  // namespace testing_support
