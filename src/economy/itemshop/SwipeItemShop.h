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
    // The row is laid out this wide and scaled to the width of the screen, so that its padding and cells keep their
    // proportions on every phone.
    static constexpr float ROW_WIDTH = 1080;

    // The cell a released finger settles on: the next or the previous one from the cell it went down on (at p)
    // when the row moved further than distance / sensitivity but less than a full distance, else the one shown.
    static int SnapTarget(float scrollPos, float p, float distance, float sensitivity, int from, int shown, int count);

    void Inititalize(InGameShopManager* manager);
    void SelectNewItem(int index, bool byFinger);
    // Stops swiping and shows the chosen cell alone; onFinish runs when that is done.
    void CloseSelect(int index, std::function<void()> onFinish);

    void Bind(engine::Fields& fields) override;

    // The side of a cell, in the row's units; the shop sets it from the row's padding.
    float cellSize = 620;
    float sensitivity = 10;
    engine::Ref<engine::ui::Slider> scrollBar;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Color backColor{1, 1, 1, 0.6f};

protected:
    void Update() override;

private:
    float BarValue() const;
    void SetBar(float value);
    void FitRow();
    void ShowCell(int index, bool shown, float duration);
    static void TintImage(engine::ui::Image& image, engine::Color tint, float duration);
    int Count() const { return static_cast<int>(cells.size()); }

    std::vector<float> positions;
    // The cells and, for each, the picture that takes the tint.
    std::vector<engine::Ref<engine::Object>> cells;
    float distance = 0;
    float scrollPos = 0;
    int currentPosition = 0;
    int lastPosition = 0;
    std::vector<engine::Ref<engine::ui::Image>> images;
    bool init = false;
    bool fingerDown = false;
    engine::Ref<InGameShopManager> manager;
};

}  // namespace core
