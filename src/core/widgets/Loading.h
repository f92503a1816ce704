// A "Loading" text whose dots count from one to three and again, one step every `delay` seconds, for as long as
// it is enabled.
#pragma once

#include <array>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine::ui {
class Text;
}

namespace core {

class Loading : public engine::Component {
public:
    void Bind(engine::Fields& fields) override;

    float delay = 0.3f;

protected:
    void Wake() override;
    void OnEnable() override;

private:
    engine::Routine Animate();

    engine::Ref<engine::ui::Text> label;
    std::array<std::string, 3> texts;
};

}  // namespace core
