/*
 * Keeps the component kinds in one process-wide deque and looks them up by name or by type with a
 * scan from the front. Find and All hand out pointers into that deque, which stay valid as more
 * kinds are added, because push_back on a deque leaves its existing elements where they are.
 */
#include "engine/scene/Registry.h"

#include <algorithm>
#include <deque>

#include "base/Log.h"

namespace engine {

namespace {

// Built on first use, since kinds register themselves during static initialisation.
std::deque<ComponentKind>& Kinds() {
    static std::deque<ComponentKind> kinds;
    return kinds;
}

}  // namespace

void ComponentRegistry::Add(ComponentKind kind) {
    // The first registration of a name wins: a second is logged and dropped, so lookups by name
    // stay unambiguous.
    if (Find(kind.name) != nullptr) {
        base::Log::Error("The component kind " + kind.name + " is registered twice");
        return;
    }
    Kinds().push_back(std::move(kind));
}

const ComponentKind* ComponentRegistry::Find(std::string_view name) {
    const auto& kinds = Kinds();
    const auto found = std::find_if(kinds.begin(), kinds.end(), [&](const auto& kind) { return kind.name == name; });
    return found != kinds.end() ? &*found : nullptr;
}

const ComponentKind* ComponentRegistry::Find(std::type_index type) {
    const auto& kinds = Kinds();
    const auto found = std::find_if(kinds.begin(), kinds.end(), [&](const auto& kind) { return kind.type == type; });
    return found != kinds.end() ? &*found : nullptr;
}

std::vector<const ComponentKind*> ComponentRegistry::All() {
    std::vector<const ComponentKind*> all;
    for (const auto& kind : Kinds()) {
        all.push_back(&kind);
    }
    return all;
}

}  // namespace engine
