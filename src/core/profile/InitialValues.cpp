/*
 * Keeps the starting gem and ticket numbers in state that belongs to the current world. LoadJson
 * merges each delivery into one JSON object, and Gems and Tickets read from it through HeldNumber,
 * with a fallback for a missing key. Whether that object exists at all is what Exists reports,
 * separately from which keys it holds.
 */
#include "core/profile/InitialValues.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <optional>

#include "base/Format.h"
#include "base/Json.h"
#include "base/Log.h"
#include "core/config/Config.h"
#include "core/profile/Game.h"
#include "engine/scene/World.h"

namespace core {

namespace {

struct Held {
    std::optional<base::Json> values;
};

Held& State() {
    return engine::World::Current().State<Held>();
}

std::optional<int> HeldNumber(std::string_view key) {
    const auto& values = State().values;
    const base::Json* value = values ? values->Find(key) : nullptr;
    if (value == nullptr) {
        return std::nullopt;
    }
    const std::int64_t number = base::JsonToInt64(*value).value_or(0);
    // Clamped before the cast, so a remote 3000000000 becomes 2147483647 instead of wrapping to a
    // negative number.
    return static_cast<int>(std::clamp<std::int64_t>(number, INT32_MIN, INT32_MAX));
}

}  // namespace

void InitialValues::LoadJson(std::string_view text) {
    auto& values = State().values;
    // Created before parsing: an empty object or malformed text still counts as a delivery, and
    // Exists turns true with no number held.
    if (!values) {
        values = base::Json::Object();
    }
    try {
        const base::Json remote = base::Json::Parse(text);
        if (!remote.IsObject() || remote.Size() == 0) {
            return;
        }
        for (std::string_view key : {INITIAL_GEMS, INITIAL_TICKETS}) {
            const base::Json* number = remote.Find(key);
            // Each key is settled on its own: {"gems": 50} followed by {"gems": 80, "tickets": 3}
            // leaves 50 gems and 3 tickets.
            if (number != nullptr && number->IsNumber() && !values->Contains(key)) {
                values->Set(key, base::Json(base::JsonToInt64(*number).value_or(0)));
            }
        }
    } catch (const std::exception& exception) {
        base::Log::Error(exception.what());
    }
}

bool InitialValues::Exists() {
    return State().values.has_value();
}

const base::Json* InitialValues::initialValues() {
    const auto& values = State().values;
    return values ? &*values : nullptr;
}

int InitialValues::Gems() {
    Game* game = Game::Instance();
    const int gems = HeldNumber(INITIAL_GEMS).value_or(game != nullptr ? game->Gems() : Game::DEFAULT_GEMS);
    base::Log::Info(base::Format("--- INITIAL GEMS: {0}", gems));
    return gems;
}

int InitialValues::Tickets() {
    const int tickets = HeldNumber(INITIAL_TICKETS).value_or(Config::TicketsMaxAmount());
    base::Log::Info(base::Format("--- INITIAL TICKETS: {0}", tickets));
    return tickets;
}

}  // namespace core
