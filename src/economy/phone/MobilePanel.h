// The home's phone panel: a small tabbed screen styled as a phone. "quest" lists the global quests, "daily" the
// current daily set (or, once it is all claimed, a countdown to the next one) and "inbox" the reward inbox. Each tab
// rebuilds its page of tiles whenever it is selected; the last tab chosen is remembered for the process.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/app/CoreEvent.h"
#include "economy/quests/Quest.h"
#include "engine/motion/Ease.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine::ui {
class Button;
class LayoutElement;
class Text;
}  // namespace engine::ui

namespace core {

class MobileTab : public engine::Component {
public:
    virtual void Unselect();
    virtual void Select();

    void Bind(engine::Fields& fields) override;

    std::string key;
    engine::Ref<engine::Object> selected;
    engine::Ref<engine::Object> mainPage;
    engine::Ref<engine::Object> mainPageTemplate;
    engine::Ref<engine::ui::Button> btt;
    engine::Ref<engine::ui::Text> areaTx;
};

class MobileTabInbox : public MobileTab {
public:
    void Select() override;
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> emptyInbox;
};

class MobilePanel : public engine::Component {
public:
    // The panel in the current scene, or null.
    static MobilePanel* Find();

    bool DoSelection(std::string_view tabKey);
    void OnTabClick(const std::string& tabKey);
    void CleanTab(std::string_view tabKey);
    bool UpdateItem(const CoreEvent& event);
    void UpdateTabItem(Quest::Group group, Quest::Category category);

    void Bind(engine::Fields& fields) override;

    std::vector<engine::Ref<MobileTab>> tabs;
    std::vector<engine::Ref<engine::ui::LayoutElement>> headers;
    engine::motion::Ease easeMode = engine::motion::Ease::OutQuad;

protected:
    void OnEnable() override;
};

}  // namespace core
