/*
 * Shows the gem balance as text and animates its changes. Enabling shows the current balance at
 * once if there is a game, then subscribes to changes; disabling ends the subscription. ShowValue
 * records every number it shows in gemsValue, which is where the next count starts.
 */
#include "core/widgets/GemsLabel.h"

#include <cmath>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/app/Runner.h"
#include "core/profile/Game.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<GemsLabel>("GemsLabel");

constexpr int SHORT_FORM = 10000;

}  // namespace

void GemsLabel::Wake() {
    if (!gems) {
        // Falls back to the text on the same object; the warning is logged even when that lookup
        // succeeds.
        gems = engine::Ref<engine::ui::Text>(GetComponent<engine::ui::Text>());
        base::Log::Warning("Please assign gems reference");
    }
}

void GemsLabel::OnEnable() {
    if (Game* game = App::GetGame()) {
        ShowValue(game->Gems());
    }
    subscription = Game::OnGemsChange().Subscribe(*this, [this](int amount) { OnGemsChange(amount); });
}

void GemsLabel::OnDisable() {
    Game::OnGemsChange().Unsubscribe(subscription);
    subscription = {};
}

void GemsLabel::OnGemsChange(int amount) {
    // The old count stops first, or two would write the label in turn. If 300 arrives while a
    // count from 100 to 200 shows 150, the new one runs from 150 to 300. With disableCounter the
    // text stays as it is and only Gems() gives the new amount.
    counter.Kill();
    if (disableCounter) {
        gemsValue = amount;
        return;
    }
    counter =
        engine::motion::Tween::Number(*this, static_cast<float>(gemsValue), static_cast<float>(amount), COUNT_SECONDS,
                                      [this](float value) { ShowValue(static_cast<int>(std::lround(value))); })
            .SetEase(engine::motion::Ease::InOutQuint);
}

void GemsLabel::ShowValue(int value) {
    gemsValue = value;
    base::Log::Info("Gems: {0} ({1})", value, value % SHORT_FORM);
    // The whole number, large balances included: a short form would drop their leading digits.
    if (gems) {
        gems->SetText(std::to_string(value));
    }
}

void GemsLabel::OnGemsClick() {
    SendEvent(CoreEvent{"showStore", "gemsClick", engine::Ref<engine::Object>(GetObject())});
}

void GemsLabel::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("gems", gems).Add("disableCounter", disableCounter).Method("OnGemsClick", [this] { OnGemsClick(); });
}

}  // namespace core
