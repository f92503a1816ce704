// An easing curve as a template field, written by its name as clips write it: easeIn="OutBack".
#pragma once

#include <string_view>

#include "engine/motion/Ease.h"
#include "engine/scene/Fields.h"

namespace engine {

template <>
struct FieldTraits<motion::Ease> {
    static bool Parse(std::string_view text, motion::Ease& value, FieldContext&, int) {
        const std::optional<motion::Ease> named = motion::EaseByName(text);
        if (named) {
            value = *named;
        }
        return named.has_value();
    }
};

}  // namespace engine
