/*
 * Sets labels that may be absent and fills the "{0}" places of a message.
 */
#include "core/popups/DialogText.h"

#include "engine/ui/Text.h"

namespace core::DialogText {

void Set(const engine::Ref<engine::ui::Text>& label, std::string text) {
    if (label) {
        label->SetText(std::move(text));
    }
}

std::string Format(std::string text, std::string_view parameter) {
    if (parameter.empty()) {
        return text;
    }
    constexpr std::string_view PLACE = "{0}";
    // The search resumes after the inserted text, so a parameter that itself contains "{0}" is not
    // expanded again and the loop ends.
    for (std::size_t at = text.find(PLACE); at != std::string::npos; at = text.find(PLACE, at + parameter.size())) {
        text.replace(at, PLACE.size(), parameter);
    }
    return text;
}

}  // namespace core::DialogText
