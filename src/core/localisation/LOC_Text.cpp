/*
 * Turns a localisation key into the text of the label on the same object. Refresh settles the key,
 * asks App::T for its text, appends the suffix and writes the result, to a plain graphic that
 * shows text when there is no engine text component.
 */
#include "core/localisation/LOC_Text.h"

#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetText.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<LOC_Text>("LOC_Text");

}  // namespace

void LOC_Text::Refresh() {
    key = std::string(base::Trim(key));
    auto* label = GetComponent<engine::ui::Text>();
    if (!label) {
        // A plain label shows the text as it comes: no key from its text, no upper case.
        auto* plain = GetComponent<engine::ui::Graphic>();
        if (plain && engine::ui::ShowsText(*plain)) {
            engine::ui::SetTextOf(*plain, App::T(key) + sufix);
        } else {
            base::Log::Warning("LOC_Text [{0}]: no text component found for localisation", key);
        }
        return;
    }
    // "*exitTitle" on the label becomes the key "exitTitle". The key is overwritten, so a second
    // Refresh, such as Start after Wake, does not take the translated text for a key.
    if (key == FROM_LABEL && base::StartsWith(label->GetText(), FROM_LABEL)) {
        key = std::string(base::Trim(std::string_view(label->GetText()).substr(FROM_LABEL.size())));
    }
    std::string text = App::T(key) + sufix;
    label->SetText(uppercase ? base::ToUpper(text) : std::move(text));
}

void LOC_Text::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("key", key).Add("sufix", sufix).Add("uppercase", uppercase);
}

}  // namespace core
