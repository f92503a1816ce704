// Posts a service's events to the local backend one at a time, the next once the last is answered, so that the
// backend stores them in the order the game sent them. An event the backend refuses or cannot be reached for is
// lost with a warning, and the next goes on.
#pragma once

#include <deque>
#include <string>

#include "base/Json.h"
#include "sdk/desktop/BackendClient.h"

namespace sdk::desktop {

class EventPoster {
public:
    // what names the events in the warnings ("Analytics"); path is where they go ("/events/analytics").
    EventPoster(BackendClient& client, std::string what, std::string path)
        : client(client), what(std::move(what)), path(std::move(path)) {}

    void Post(const std::string& name, base::Json body);

private:
    struct Event {
        std::string name;
        base::Json body;
    };
    bool Unanswered() const;
    void SendNext();

    BackendClient& client;
    std::string what;
    std::string path;
    std::deque<Event> waiting;
    bool sending = false;
};

}  // namespace sdk::desktop
