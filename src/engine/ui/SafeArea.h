// Fits its object to the screen's safe area, so that what it holds stays clear of notches and system bars. Put
// it on a full-screen child of a canvas; its own children anchor inside it as usual.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Screen.h"

namespace engine::ui {

class SafeArea : public Component {
public:
    // Sets the anchors so that the rectangle covers the safe area (as far as the parent's rectangle reaches).
    void Fit(const Screen& screen);

    void Bind(Fields& fields) override;

private:
    // Edges left at the screen's edge even where the safe area is smaller (a background that runs under the bar).
    bool ignoreTop = false;
    bool ignoreBottom = false;
};

}  // namespace engine::ui
