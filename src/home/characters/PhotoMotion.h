// What the character pages share: how their photos move. Each grows in a little after the one before it, and the
// one tapped punches before its bio opens.
#pragma once

namespace engine {
class Object;
}

namespace core::PhotoMotion {

// How long the punch takes; the bio opens once it is over.
constexpr float PUNCH_SECONDS = 0.15f;

// Grows the photo in from nothing, the order-th of the wall to come in.
void GrowIn(engine::Object& photo, int order);
// The tapped photo's punch; a grow still under way ends first.
void Punch(engine::Object& photo);

}  // namespace core::PhotoMotion
