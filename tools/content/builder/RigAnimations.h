// The animations every skeleton of the kit carries, under the names the avatars play: "idle" (breathing and a
// blink every few seconds), an expression "Expresiones/<name>_EX" for each of the kit's expressions (and
// "Expresiones/CTS_flirty"), the still pose "snapshot", the looping "steam" and "CTS_LevelIn", the once-through
// entrance of a contestant's introduction: a step in, a sway of the hips and a turn of the head with the knowing
// face, settling into the rest pose. Expressions swap the brows and the mouth and key the brows, lids and head, so
// that a change mixes smoothly from the expression before.
#pragma once

#include "base/Json.h"
#include "tools/content/builder/Looks.h"

namespace content {

base::Json RigAnimations(const Kit& kit);

// The name of an expression's animation; CTS_FLIRTY has one of its own beside the usual form.
std::string ExpressionAnimation(const std::string& expression);

}  // namespace content
