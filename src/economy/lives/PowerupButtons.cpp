/*
 * Switches three counter objects on or off as a group, with both public calls going through
 * SetCounters.
 */
#include "economy/lives/PowerupButtons.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PowerupButtons>("PowerupButtons");
}  // namespace

void PowerupButtons::ShowCounters() {
    SetCounters(true);
}

void PowerupButtons::HideCounters() {
    SetCounters(false);
}

void PowerupButtons::SetCounters(bool shown) {
    // The list holds copies of the references, which still lead to the same objects. A counter
    // that is not set is skipped, so the others switch all the same.
    for (const auto& counter : {counterHammer, counterCross, counterArea}) {
        if (counter) {
            counter->SetActive(shown);
        }
    }
}

void PowerupButtons::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("counterHammer", counterHammer)
        .Add("counterCross", counterCross)
        .Add("counterArea", counterArea)
        .Method("ShowCounters", [this] { ShowCounters(); })
        .Method("HideCounters", [this] { HideCounters(); });
}

}  // namespace core
