/*
 * Keeps a chosen cell and a scroll value in step. Inititalize gives the active children evenly
 * spaced positions from 0 to 1; after that Update runs the swipe, reading the scroll value from
 * the bar while the row is dragged and otherwise easing the bar toward the chosen cell. A change
 * of cell goes through SelectNewItem, which tells the manager and restyles the row. CloseSelect
 * ends this until Inititalize runs again.
 */
#include "economy/itemshop/SwipeItemShop.h"

#include <cmath>

#include "economy/itemshop/InGameItemData.h"
#include "economy/itemshop/InGameShopManager.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<SwipeItemShop>("SwipeItemShop");

using engine::motion::Tween;

constexpr float SELECT_TIME = 0.1f;
constexpr float BACK_SCALE = 0.8f;
constexpr float CHOSEN_SCALE = 1.15f;
// The share of the way the row moves toward the nearest cell each frame the finger is up.
constexpr float SETTLE = 0.1f;

}  // namespace

int SwipeItemShop::SnapTarget(float scrollPos, float p, float distance, float sensitivity, int from, int shown,
                              int count) {
    // With three cells distance is 0.5, so at sensitivity 10 nudge is 0.05. From cell 1, at p 0.5,
    // a release at 0.56 gives cell 2 and one at 0.52 gives shown. At 1.0 the row has moved a full
    // distance, which also gives shown.
    const float nudge = distance / sensitivity;
    if (scrollPos > p + nudge && scrollPos < p + distance) {
        return std::min(from + 1, count - 1);
    }
    if (scrollPos < p - nudge && scrollPos > p - distance) {
        return std::max(from - 1, 0);
    }
    return shown;
}

void SwipeItemShop::Inititalize(InGameShopManager* shop) {
    manager = engine::Ref<InGameShopManager>(shop);
    // The three lists share one index, so they are refilled together; a cell without
    // InGameItemData adds an empty image to keep them aligned.
    cells.clear();
    images.clear();
    positions.clear();
    for (std::size_t i = 0; i < GetObject().ChildCount(); ++i) {
        engine::Object& cell = GetObject().Child(i);
        if (!cell.ActiveSelf()) {
            continue;
        }
        const auto* data = cell.GetComponent<InGameItemData>();
        cells.emplace_back(&cell);
        images.push_back(data != nullptr ? data->image : engine::Ref<engine::ui::Image>());
    }
    const int count = Count();
    // Five cells lie 0.25 apart, from 0 to 1. A lone cell would divide by zero, so it gets
    // distance 1 and position 0.
    distance = count > 1 ? 1.0f / static_cast<float>(count - 1) : 1.0f;
    for (int i = 0; i < count; ++i) {
        positions.push_back(count > 1 ? static_cast<float>(i) * distance : 0.0f);
    }
    currentPosition = 0;
    lastPosition = 0;
    fingerDown = false;
    if (count == 0) {
        return;
    }
    const int middle = count / 2;
    for (int i = 0; i < count; ++i) {
        ShowCell(i, i == middle, 0);
    }
    FitRow();
    scrollPos = positions[static_cast<std::size_t>(middle)];
    SetBar(scrollPos);
    init = true;
    SelectNewItem(middle, false);
}

void SwipeItemShop::SelectNewItem(int index, bool byFinger) {
    if (index < 0 || index >= Count()) {
        return;
    }
    // During a drag scrollPos must stay the finger's reading, since SnapTarget measures from it at
    // release how far the row has moved.
    if (!byFinger) {
        scrollPos = positions[static_cast<std::size_t>(index)];
    }
    if (manager) {
        manager->SelectNewItem(index);
    }
    currentPosition = index;
    for (int i = 0; i < Count(); ++i) {
        ShowCell(i, i == index, SELECT_TIME);
    }
}

void SwipeItemShop::ShowCell(int index, bool shown, float duration) {
    const auto at = static_cast<std::size_t>(index);
    const float scale = shown ? 1.0f : BACK_SCALE;
    const engine::Color tint = shown ? engine::WHITE : backColor;
    if (const engine::Ref<engine::Object>& cell = cells[at]) {
        // A tween left from an earlier selection would go on pulling the cell toward its old
        // scale.
        engine::motion::TweenSystem::Of().KillTweensOf(*cell);
        if (duration <= 0) {
            cell->GetTransform().SetLocalScale(scale);
        } else {
            Tween::Scale(*cell, scale, duration);
        }
        // A cell that sets its picture on a card of its own tints the card with it.
        if (auto* card = cell->GetComponent<engine::ui::Image>(); card != nullptr && card != images[at].Get()) {
            TintImage(*card, tint, duration);
        }
    }
    if (const engine::Ref<engine::ui::Image>& image = images[at]) {
        TintImage(*image, tint, duration);
    }
}

void SwipeItemShop::TintImage(engine::ui::Image& image, engine::Color tint, float duration) {
    engine::motion::TweenSystem::Of().KillTweensOf(image);
    if (duration <= 0) {
        image.SetColor(tint);
    } else {
        Tween::Tint(image, tint, duration);
    }
}

void SwipeItemShop::CloseSelect(int index, std::function<void()> onFinish) {
    // With init false, Update no longer selects or settles, so it cannot restyle the cells while
    // they shrink or grow here.
    init = false;
    if (scrollRect) {
        scrollRect->SetAxes(false, false);
        scrollRect->StopMovement();
    }
    for (int i = 0; i < Count(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (const engine::Ref<engine::Object>& cell = cells[at]) {
            engine::motion::TweenSystem::Of().KillTweensOf(*cell);
            Tween::Scale(*cell, i == index ? CHOSEN_SCALE : 0.0f, SELECT_TIME);
        }
        if (i == index && images[at]) {
            Tween::Tint(*images[at], engine::WHITE, SELECT_TIME);
        }
    }
    if (onFinish) {
        engine::motion::Sequence::Create()
            .AppendInterval(SELECT_TIME)
            .AppendCallback(std::move(onFinish))
            .BindTo(*this);
    }
}

float SwipeItemShop::BarValue() const {
    if (scrollBar) {
        return scrollBar->Normalised();
    }
    return scrollRect ? scrollRect->NormalisedPosition().x : scrollPos;
}

void SwipeItemShop::SetBar(float value) {
    // Both controls get the value, so they agree whichever of them BarValue reads.
    if (scrollBar) {
        scrollBar->SetNormalised(value);
    }
    if (scrollRect) {
        scrollRect->SetNormalisedPosition({value, scrollRect->NormalisedPosition().y});
    }
}

void SwipeItemShop::FitRow() {
    if (!scrollRect) {
        return;
    }
    engine::Object& row = scrollRect->GetObject();
    const engine::Object* frame = row.Parent();
    if (frame == nullptr) {
        return;
    }
    const float wide = frame->GetTransform().LocalRect().width;
    // A frame without a width would scale the row to nothing. A width of 720 gives about 0.67; the
    // tolerance skips the write while the scale is unchanged.
    if (wide > 0) {
        const float scale = wide / ROW_WIDTH;
        if (std::abs(row.GetTransform().LocalScale().x - scale) > 0.0001f) {
            row.GetTransform().SetLocalScale(scale);
        }
    }
}

void SwipeItemShop::Update() {
    FitRow();
    if (!init || positions.empty()) {
        return;
    }
    const bool held = scrollRect && scrollRect->Dragging();
    // First frame of a drag: the starting cell is noted before the loop at the end can change
    // currentPosition.
    if (held && !fingerDown) {
        lastPosition = currentPosition;
    }
    // On release scrollPos still holds the last dragged value, which decides the cell.
    // SelectNewItem then moves it onto that cell, and easing starts next frame.
    if (!held && fingerDown) {
        fingerDown = false;
        const float p = positions[static_cast<std::size_t>(lastPosition)];
        SelectNewItem(SnapTarget(scrollPos, p, distance, sensitivity, lastPosition, currentPosition, Count()), false);
        return;
    }
    fingerDown = held;
    if (held) {
        scrollPos = BarValue();
    } else {
        // At rest scrollPos lies on a cell, so only that cell is within half a distance. Each
        // frame closes a tenth of the gap: a bar at 0.3 bound for 0.5 goes to 0.32, then 0.338.
        for (const float position : positions) {
            if (std::abs(position - scrollPos) < distance / 2) {
                const float bar = BarValue();
                SetBar(bar + (position - bar) * SETTLE);
            }
        }
    }
    for (int i = 0; i < Count(); ++i) {
        // The test is strict, so a row exactly halfway between two cells keeps the current one.
        if (i != currentPosition && std::abs(positions[static_cast<std::size_t>(i)] - scrollPos) < distance / 2) {
            SelectNewItem(i, held);
        }
    }
}

void SwipeItemShop::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("sensitivity", sensitivity)
        .Add("scrollBar", scrollBar)
        .Add("scrollRect", scrollRect)
        .Add("backColor", backColor);
}

}  // namespace core
