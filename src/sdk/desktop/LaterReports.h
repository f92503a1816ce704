// The reports of a desktop service, each delivered on a later frame than the one that queued it and no sooner than
// its delay, as a phone's service answers: never inside the call that asked.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "engine/scene/World.h"

namespace sdk::desktop {

class LaterReports {
public:
    explicit LaterReports(engine::World& world, std::string_view what) : world(world), what(what) {}

    // A report on a later frame, and no sooner than that many seconds from now.
    void Later(double seconds, std::function<void()> report) {
        queue.push_back({world.GetTime().frame, world.GetTime().realTime + seconds, std::move(report)});
    }
    // Delivers every report that is due; those queued meanwhile wait for a frame of their own.
    void Deliver() {
        const double now = world.GetTime().realTime;
        const std::uint64_t frame = world.GetTime().frame;
        for (std::size_t count = queue.size(); count > 0 && !queue.empty(); --count) {
            Delivery next = std::move(queue.front());
            queue.pop_front();
            if (next.frame >= frame || next.at > now) {
                queue.push_back(std::move(next));
                continue;
            }
            engine::World::Guard(next.report, what);
        }
    }
    void Clear() { queue.clear(); }

private:
    struct Delivery {
        std::uint64_t frame;
        double at;
        std::function<void()> report;
    };

    engine::World& world;
    std::string_view what;
    std::deque<Delivery> queue;
};

}  // namespace sdk::desktop
