#include "sdk/desktop/EventPoster.h"

#include "base/Log.h"

namespace sdk::desktop {

// A stalled client, or one without a network, never answers: its events are lost as they are sent, and none waits
// behind them.
bool EventPoster::Unanswered() const {
    return client.Faults().Get() == ClientFault::Stall || client.Options().http == nullptr;
}

void EventPoster::Post(const std::string& name, base::Json body) {
    if (Unanswered()) {
        return;
    }
    waiting.push_back({name, std::move(body)});
    if (!sending) {
        SendNext();
    }
}

void EventPoster::SendNext() {
    while (!waiting.empty() && Unanswered()) {
        waiting.pop_front();
    }
    if (waiting.empty()) {
        sending = false;
        return;
    }
    sending = true;
    Event event = std::move(waiting.front());
    waiting.pop_front();
    // The client drops its calls when it goes, and this poster goes with it, so the answer never finds it gone.
    client.Send(engine::HttpMethod::Post, path, event.body, false,
                [this, name = std::move(event.name)](const BackendAnswer& answer) {
                    if (!answer.ok) {
                        base::Log::Warning(what + " event " + name + " was not stored: " + answer.error);
                    }
                    SendNext();
                });
}

}  // namespace sdk::desktop
