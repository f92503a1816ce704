// What the generic dialogs share for their labels: setting a label that may be missing, and the "{0}" of a
// message.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Ref.h"

namespace engine::ui {
class Text;
}

namespace core::DialogText {

void Set(const engine::Ref<engine::ui::Text>& label, std::string text);
// Every "{0}" of the text replaced by the parameter; the text unchanged for an empty parameter.
std::string Format(std::string text, std::string_view parameter);

}  // namespace core::DialogText
