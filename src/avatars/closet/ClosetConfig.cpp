/*
 * Holds a price table parsed from JSON text in the current World's state and answers lookups
 * against it. LoadJson replaces that table, and GetPrice then walks from the current book to its
 * price list to the item, so a later load changes the answers at once.
 */
#include "avatars/closet/ClosetConfig.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>

#include "base/Json.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "engine/scene/World.h"

namespace core {

namespace {

constexpr int NO_PRICE = -1;

struct Override {
    std::optional<base::Json> config;
};

Override& Held() {
    return engine::World::Current().State<Override>();
}

// The clamp comes first because casting a double outside int's range is undefined; 4.9 becomes 4
// and 1e12 becomes 2147483647.
int ToGems(double value) {
    constexpr double LOWEST = std::numeric_limits<int>::min();
    constexpr double HIGHEST = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, LOWEST, HIGHEST));
}

}  // namespace

void ClosetConfig::LoadJson(std::string_view text) {
    if (text.empty()) {
        return;
    }
    Override& held = Held();
    try {
        held.config = base::Json::Parse(text);
    } catch (const std::exception& exception) {
        held.config.reset();
        base::Log::Error(exception.what());
    }
}

int ClosetConfig::GetPrice(std::string_view dotKey) {
    const std::optional<base::Json>& config = Held().config;
    if (dotKey.empty() || !config || config->IsNull() || config->Size() == 0) {
        return NO_PRICE;
    }
    const base::Json* book = config->Find(App::Book());
    const base::Json* prices = book != nullptr ? book->Find(PRICES) : nullptr;
    const base::Json* price = prices != nullptr ? prices->Find(dotKey) : nullptr;
    // A price written as text, such as "40", counts as no price.
    return price != nullptr && price->IsNumber() ? ToGems(price->AsDouble()) : NO_PRICE;
}

}  // namespace core
