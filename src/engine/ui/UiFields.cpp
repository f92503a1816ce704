/*
 * Reads insets from a template's list of one, two or four numbers; another count fails and leaves
 * the value untouched.
 */
#include "engine/ui/UiFields.h"

#include <vector>

namespace engine {

bool FieldTraits<ui::Insets>::Parse(std::string_view text, ui::Insets& value, FieldContext& context, int line) {
    std::vector<float> numbers;
    if (!FieldTraits<std::vector<float>>::Parse(text, numbers, context, line)) {
        return false;
    }
    switch (numbers.size()) {
        case 1: value = {numbers[0], numbers[0], numbers[0], numbers[0]}; return true;
        // "8 16" gives left 8, bottom 16, right 8, top 16.
        case 2: value = {numbers[0], numbers[1], numbers[0], numbers[1]}; return true;
        case 4: value = {numbers[0], numbers[1], numbers[2], numbers[3]}; return true;
        default: return false;
    }
}

}  // namespace engine
