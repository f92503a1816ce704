// The backend's name filter on the loopback address, for tests of the popups that vet a name through it.
#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

namespace core::testing {

// Records the name it was given and answers the set reply.
class FilterServer {
public:
    FilterServer() {
        server.Get("/nameFilter", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(guard);
            received.push_back(request.get_param_value("text"));
            if (failing) {
                response.status = 503;
                return;
            }
            response.set_content(reply.empty() ? received.back() : reply, "text/plain");
        });
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~FilterServer() {
        server.stop();
        thread.join();
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }
    void Reply(std::string text) {
        std::lock_guard lock(guard);
        reply = std::move(text);
    }
    void Fail(bool fail) {
        std::lock_guard lock(guard);
        failing = fail;
    }
    std::vector<std::string> Received() {
        std::lock_guard lock(guard);
        return received;
    }

private:
    std::mutex guard;
    std::string reply;  // empty: echo the name
    bool failing = false;
    std::vector<std::string> received;
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

}  // namespace core::testing
