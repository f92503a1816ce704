// Small widgets with one job each: Hyperlink opens a legal page when tapped, IdLabel shows the player's account
// id (which support asks for), AutofocusScroll scrolls a list to one of its items, Autodestroy removes its object
// after a while, and SearchableLog prefixes a log line so that it is easy to find.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {
class ScrollRect;
}

namespace core {

class Hyperlink : public engine::Component, public engine::ui::ClickHandler {
public:
    // "readts" opens the terms of service, "readprivacy" the privacy policy; other codes do nothing.
    void OnPointerClick(engine::ui::PointerData& data) override;
    void Bind(engine::Fields& fields) override;

    std::string keyCode;
};

// Shows the signed-in player's id in its object's text; empty while nobody is signed in.
class IdLabel : public engine::Component {
protected:
    void Start() override;
};

class AutofocusScroll : public engine::Component {
public:
    static constexpr float SCROLL_SECONDS = 0.25f;

    // Scrolls to the first item of the container whose name matches, ignoring case, when it is showing.
    void Focus(std::string_view itemName);
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::ScrollRect> _scrollRectComponent;
    engine::Ref<engine::Object> _container;
    float offsetX = 0;

private:
    engine::Routine CR_Focus(engine::Ref<engine::Object> item);
};

class Autodestroy : public engine::Component {
public:
    void Bind(engine::Fields& fields) override;

    float lifeTime = 0;

protected:
    void OnEnable() override;
};

namespace SearchableLog {
inline constexpr std::string_view PREFIX = "### SUNVARA ### ";
void Log(std::string_view message);
}  // namespace SearchableLog

}  // namespace core
