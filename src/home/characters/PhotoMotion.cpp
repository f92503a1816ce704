/*
 * Scale animations for the photos of a characters page: a staggered entrance and a short punch on
 * a tap.
 */
#include "home/characters/PhotoMotion.h"

#include "engine/motion/Tween.h"
#include "engine/scene/Object.h"

namespace core::PhotoMotion {

namespace {

using engine::motion::Ease;
using engine::motion::Tween;

constexpr float GROW_SECONDS = 0.25f;
constexpr float DELAY_STEP = 0.05f;
constexpr float PUNCH = -0.125f;

}  // namespace

void GrowIn(engine::Object& photo, int order) {
    photo.GetTransform().SetLocalScale(0);
    // The delay grows with the order: photo 4 waits 0.2 seconds and is full size at 0.45.
    Tween::Scale(photo, 1, GROW_SECONDS).SetEase(Ease::OutExpo).SetDelay(static_cast<float>(order) * DELAY_STEP);
}

void Punch(engine::Object& photo) {
    // A grow-in still running would write the same scale as the punch, so it is ended first.
    engine::motion::TweenSystem::Of().KillTweensOf(photo, true);
    Tween::PunchScale(photo, {PUNCH, PUNCH}, PUNCH_SECONDS).SetEase(Ease::OutExpo);
}

}  // namespace core::PhotoMotion
