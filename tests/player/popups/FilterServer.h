// The backend's name filter on the loopback address, for tests of the popups that vet a name through it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include <httplib.h>

#include "tests/support/LoopbackServer.h"
namespace core::testing {

// Records the name it was given and answers the set reply.
class FilterServer {
public:
    FilterServer() {
        httplib::Server& server = loopback.Server();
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
        loopback.Listen();
    }
    std::string Address() const { return loopback.Address(); }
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
    testing_support::LoopbackServer loopback;
};

}  // namespace core::testing
