// The starting gems and tickets of a new player, delivered by remote configuration. Its first delivery in a run
// opens the profile's save gate: until then Game.Save writes nothing, so that a fresh profile never reaches the
// disk or the cloud before the values that shape it are known.
#pragma once

#include <string_view>

namespace base {
class Json;
}

namespace core {

class InitialValues {
public:
    static constexpr std::string_view INITIAL_GEMS = "gems";
    static constexpr std::string_view INITIAL_TICKETS = "tickets";

    // Takes a non-empty remote text; a later delivery in the same run never changes a value already held.
    static void LoadJson(std::string_view text);
    static bool Exists();
    // The remote value, else the profile's current gems.
    static int Gems();
    // The remote value, else the ticket maximum.
    static int Tickets();
    // The held values, or null before the first delivery.
    static const base::Json* initialValues();
};

}  // namespace core
