// Easing curves: how a tween's progress (0 at the start, 1 at the end) maps to the share of the way travelled.
// Back and elastic overshoot, so their value leaves [0, 1] on the way; every curve starts at 0 and ends at 1.
#pragma once

#include <optional>
#include <string_view>

namespace engine::motion {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

float Evaluate(Ease ease, float progress);

// The curve by its name ("OutCubic", any case), for clips and templates.
std::optional<Ease> EaseByName(std::string_view name);

}  // namespace engine::motion
