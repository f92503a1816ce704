/*
 * Turns progress into eased progress by arithmetic on the enum value: after Linear, the enum runs
 * in groups of three (in, out, in-out) and the family table supplies one "in" function for each
 * group. Evaluate and EaseByName both rely on that layout, so the enum, FAMILIES and SHAPES must
 * keep the same order.
 */
#include "engine/motion/Ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "base/Text.h"

namespace engine::motion {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float BACK = 1.70158f;
constexpr float BACK_IN_OUT = BACK * 1.525f;

using Curve = float (*)(float);

float Power(float t, int exponent) {
    float result = 1;
    for (int i = 0; i < exponent; ++i) {
        result *= t;
    }
    return result;
}

float InSine(float t) {
    return 1 - std::cos(t * PI / 2);
}
float InQuad(float t) {
    return Power(t, 2);
}
float InCubic(float t) {
    return Power(t, 3);
}
float InQuart(float t) {
    return Power(t, 4);
}
float InQuint(float t) {
    return Power(t, 5);
}
// The formula alone would give 2^-10, about 0.001, at 0, so the start is pinned to 0.
float InExpo(float t) {
    return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
}
// The floor at 0 keeps rounding from handing sqrt a negative number, which would give NaN.
float InCirc(float t) {
    return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
// Dips below 0 before it rises: the lowest point is about -0.1, near t = 0.42.
float InBack(float t) {
    return (BACK + 1) * t * t * t - BACK * t * t;
}
// A sine wave that repeats every 0.3 of t while its height doubles every 0.1; both ends are pinned
// to exact values.
float InElastic(float t) {
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0 : 1;
    }
    return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * PI / 3));
}
// Four parabolas of equal curvature that meet at 1. N is D squared, so the first reaches 1 exactly
// at t = 1 / D, and each later one dips less: to 0.75, 0.9375 and 0.984375.
float OutBounce(float t) {
    constexpr float N = 7.5625f;
    constexpr float D = 2.75f;
    if (t < 1 / D) {
        return N * t * t;
    }
    if (t < 2 / D) {
        t -= 1.5f / D;
        return N * t * t + 0.75f;
    }
    if (t < 2.5f / D) {
        t -= 2.25f / D;
        return N * t * t + 0.9375f;
    }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}
// Both halves give 0.5 at t = 0.5, so the curve has no jump there.
float InOutBackCurve(float t) {
    const float u = 2 * t;
    if (u < 1) {
        return u * u * ((BACK_IN_OUT + 1) * u - BACK_IN_OUT) / 2;
    }
    const float v = u - 2;
    return (v * v * ((BACK_IN_OUT + 1) * v + BACK_IN_OUT) + 2) / 2;
}

// Each family is written once as its "in" curve; "out" mirrors it and "in-out" joins the two halves.
float Out(Curve in, float t) {
    return 1 - in(1 - t);
}
// With InQuad, 0.25 gives 0.25 / 2 = 0.125 and 0.75 gives 1 - 0.125 = 0.875.
float InOut(Curve in, float t) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

struct Family {
    std::string_view name;
    Curve in;
};
constexpr std::array<Family, 10> FAMILIES{{{"Sine", InSine},
                                           {"Quad", InQuad},
                                           {"Cubic", InCubic},
                                           {"Quart", InQuart},
                                           {"Quint", InQuint},
                                           {"Expo", InExpo},
                                           {"Circ", InCirc},
                                           {"Back", InBack},
                                           {"Elastic", InElastic},
                                           {"Bounce", InBounce}}};
constexpr std::array<std::string_view, 3> SHAPES{"In", "Out", "InOut"};

}  // namespace

// Progress outside [0, 1] is clamped first. OutCubic is 8, so index is 7: 7 / 3 picks family 2
// (Cubic) and 7 % 3 picks 1 (out).
float Evaluate(Ease ease, float progress) {
    const float t = std::clamp(progress, 0.0f, 1.0f);
    if (ease == Ease::Linear) {
        return t;
    }
    if (ease == Ease::InOutBack) {
        return InOutBackCurve(t);  // the usual in-out back overshoots by a wider factor than two halves would
    }
    const int index = static_cast<int>(ease) - 1;
    const Curve in = FAMILIES[static_cast<std::size_t>(index / 3)].in;
    switch (index % 3) {
        case 0: return in(t);
        case 1: return Out(in, t);
        default: return InOut(in, t);
    }
}

std::optional<Ease> EaseByName(std::string_view name) {
    if (base::EqualsIgnoreCase(name, "Linear")) {
        return Ease::Linear;
    }
    for (std::size_t family = 0; family < FAMILIES.size(); ++family) {
        for (std::size_t shape = 0; shape < SHAPES.size(); ++shape) {
            const std::string full = std::string(SHAPES[shape]) + std::string(FAMILIES[family].name);
            if (base::EqualsIgnoreCase(name, full)) {
                // Inverse of the split in Evaluate: InOutQuad is family 1, shape 2, so 1 + 3 + 2 =
                // 6.
                return static_cast<Ease>(1 + family * 3 + shape);
            }
        }
    }
    return std::nullopt;
}

}  // namespace engine::motion
