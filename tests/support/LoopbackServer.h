// A web server for tests on the loopback address, on a port of its own, answering in a thread of its own from
// Listen() until it is destroyed. Its owner sets the routes first, and declares it after everything its routes
// use, so that it stops before those go.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include <httplib.h>

namespace testing_support {

class LoopbackServer {
public:
    LoopbackServer() = default;
    ~LoopbackServer() {
        if (thread.joinable()) {
            server.stop();
            thread.join();
        }
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    httplib::Server& Server() { return server; }

    // Binds a free port and answers from then on.
    void Listen() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // "http://127.0.0.1:PORT", to which the owner adds its paths.
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
};

}  // namespace testing_support
