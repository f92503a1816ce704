// The item shop's swipe selector: its children are the cells, one scroll value each; a swipe past a small part of
// the spacing moves one cell, and the row settles on the nearest cell when the finger is up.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Image;
class ScrollRect;
class Slider;
}  // namespace engine::ui

namespace core {

class InGameShopManager;

class SwipeItemShop : public engine::Component {
public:
    void Inititalize(InGameShopManager* manager);
    void SelectNewItem(int index, bool byFinger);
    // Stops swiping and shows the chosen cell alone; onFinish runs when that is done.
    void CloseSelect(int index, std::function<void()> onFinish);

    void Bind(engine::Fields& fields) override;

    float sensitivity = 10;
    engine::Ref<engine::ui::Slider> scrollBar;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Color backColor{1, 1, 1, 0.6f};

protected:
    void Update() override;

private:
    std::vector<float> positions;
    float distance = 0;
    float scrollPos = 0;
    int currentPosition = 0;
    int lastPosition = 0;
    std::vector<engine::Ref<engine::ui::Image>> images;
    bool init = false;
    engine::Ref<InGameShopManager> manager;
};

}  // namespace core
