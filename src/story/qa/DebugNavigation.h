// The buttons that open the testers' navigation panel. DebugNavigation shows only in debug mode; DebugLibrary is
// kept in the home scene for the editor and hides itself as soon as it starts.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Button;
}

namespace core {

class DebugNavigation : public engine::Component {
public:
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Button> m_myButton;

protected:
    void Start() override;

private:
    engine::Subscription click;
};

class DebugLibrary : public engine::Component {
public:
    void OnClick();
    void Bind(engine::Fields& fields) override;

protected:
    void Start() override;
};

}  // namespace core
