// What an object asks of the layout group it is in, where its graphics and its own group do not say it: least,
// preferred and flexible sizes (a negative value leaves that one alone), or to be left out of the layout.
#pragma once

#include "engine/ui/Layout.h"

namespace engine::ui {

class LayoutElement : public Component {
public:
    bool IgnoreLayout() const { return ignoreLayout; }
    void SetIgnoreLayout(bool value);
    void SetMin(Vec2 value);
    Vec2 Min() const { return min; }
    void SetPreferred(Vec2 value);
    void SetFlexible(Vec2 value);
    // Replaces the sizes it sets along the axis.
    void Override(int axis, LayoutSizes& sizes) const;

    void Bind(Fields& fields) override;

private:
    bool ignoreLayout = false;
    Vec2 min{-1, -1};
    Vec2 preferred{-1, -1};
    Vec2 flexible{-1, -1};
};

}  // namespace engine::ui
