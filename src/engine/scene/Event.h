// Multicast events. A handler may belong to an owner and then ends with it; an event may be subscribed to, left or
// cleared while it is being raised, and an exception thrown by one handler is logged without stopping the others.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {

// Identifies one subscription, for leaving the event later. The zero value names none.
struct Subscription {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(Subscription, Subscription) = default;
};

namespace detail {
void ReportHandlerFailure(std::exception_ptr failure);
std::uint64_t NextSubscriptionId();
}  // namespace detail

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A handler that lives until it is left or the event is cleared.
    Subscription Subscribe(Handler handler) { return Add(std::move(handler), {}, false); }
    // A handler that also ends when its owner is destroyed.
    Subscription Subscribe(const Trackable& owner, Handler handler) {
        return Add(std::move(handler), owner.Life(), true);
    }

    void Unsubscribe(Subscription subscription) {
        for (auto& slot : slots) {
            if (slot.id == subscription.id) {
                slot.handler = nullptr;
            }
        }
        Compact();
    }

    void Clear() {
        for (auto& slot : slots) {
            slot.handler = nullptr;
        }
        Compact();
    }

    bool Empty() const {
        for (const auto& slot : slots) {
            if (Live(slot)) {
                return false;
            }
        }
        return true;
    }

    // Calls every live handler subscribed before the raise began, in the order of subscription.
    void Raise(Args... args) {
        ++raising;
        const std::size_t count = slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (!Live(slots[i])) {
                continue;
            }
            // A copy, so that the handler may leave or clear the event while it runs.
            Handler handler = slots[i].handler;
            try {
                handler(args...);
            } catch (...) {
                detail::ReportHandlerFailure(std::current_exception());
            }
        }
        --raising;
        Compact();
    }

    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

private:
    struct Slot {
        std::uint64_t id;
        Handler handler;
        std::weak_ptr<const void> owner;
        bool owned;
    };

    static bool Live(const Slot& slot) { return slot.handler && !(slot.owned && slot.owner.expired()); }

    Subscription Add(Handler handler, std::weak_ptr<const void> owner, bool owned) {
        const Subscription subscription{detail::NextSubscriptionId()};
        slots.push_back({subscription.id, std::move(handler), std::move(owner), owned});
        return subscription;
    }

    void Compact() {
        if (raising == 0) {
            std::erase_if(slots, [](const Slot& slot) { return !Live(slot); });
        }
    }

    std::vector<Slot> slots;
    int raising = 0;
};

}  // namespace engine
