// Expressions of story scripts ("$gems >= 20 and not $met_mia", "affinity(\"mia\") + 1"), compiled to the
// machine's stack code: operands pushed, then the standard operators called by name.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "dialogue/Program.h"
#include "tools/story/compiler/StorySyntax.h"

namespace story {

// Appends the code that leaves the expression's value on the stack. Mistakes go to fail with their place.
void CompileExpression(const Spanned& expression, dialogue::messages::Node& node,
                       const std::function<void(Position, const std::string&)>& fail);

}  // namespace story
