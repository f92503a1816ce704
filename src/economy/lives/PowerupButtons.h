// The three power-up counters (hammer, cross, area), shown and hidden together.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace core {

class PowerupButtons : public engine::Component {
public:
    void ShowCounters();
    void HideCounters();

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> counterHammer;
    engine::Ref<engine::Object> counterCross;
    engine::Ref<engine::Object> counterArea;

private:
    void SetCounters(bool shown);
};

}  // namespace core
