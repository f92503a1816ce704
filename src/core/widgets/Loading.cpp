/*
 * Cycles a text through three captions from a routine that each enable starts. Wake has to run
 * first, as it finds the label and fills the captions.
 */
#include "core/widgets/Loading.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<Loading>("Loading");
}  // namespace

void Loading::Wake() {
    label = engine::Ref<engine::ui::Text>(GetComponent<engine::ui::Text>());
    texts = {"Loading.", std::string("Loading.") + ".", std::string("Loading.") + "." + "."};
}

void Loading::OnEnable() {
    StartRoutine(Animate());
}

engine::Routine Loading::Animate() {
    // Endless by design: step runs 0, 1, 2, 0. The delay is read anew at each wait, so a change
    // takes effect from the next one.
    for (std::size_t step = 0;; step = (step + 1) % texts.size()) {
        if (label) {
            label->SetText(texts[step]);
        }
        co_await engine::Seconds(delay);
    }
}

void Loading::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("delay", delay);
}

}  // namespace core
