/*
 * Opens the dialogs, the loading overlay and the next scene on request and writes each dialog's
 * answer into one text line. Bind publishes the operations by name; an operation hands the dialog
 * callbacks made by Answers, and the chosen one ends in Answer, which sets the text. The journey
 * tests read that line, so the strings here and there must agree.
 */
#include "tests/popups/components/PopupsBench.h"

#include "core/app/App.h"
#include "core/config/BuildProfile.h"
#include "core/popups/PopupExitGame.h"
#include "core/popups/PopupInfo.h"
#include "core/popups/PopupQuestion.h"
#include "core/scenes/ScreenLoader.h"
#include "core/util/ComponentExtensions.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

namespace popups {

namespace {
// The registration happens as a side effect of initialising this constant; the string is the name
// the component is registered under.
const bool registered = engine::RegisterComponent<PopupsBench>("PopupsBench");
}  // namespace

void PopupsBench::Wake() {
    // What the launch takes before the first runner starts the application: the build profile's environment.
    if (const auto sku = core::SKUManagerAsset::Load()) {
        // Must come before Runner::Wake, which starts the application; without a loaded profile
        // the environment is left as it was.
        core::Project::Environment() = sku->ActiveEnvironment();
    }
    Runner::Wake();
}

void PopupsBench::Update() {
    core::App::CheckQueryExit();
}

void PopupsBench::Answer(std::string text) {
    if (result) {
        result->SetText(std::move(text));
    }
}

std::function<void()> PopupsBench::Answers(std::string text) {
    // The callback holds a Ref and tests it when the dialog answers, so it does nothing if the
    // bench is gone by then.
    return [self = engine::Ref<PopupsBench>(this), text] {
        if (self) {
            self->Answer(text);
        }
    };
}

void PopupsBench::Info() {
    // "2" fills {0}. The first callback runs when the message is closed, the last one when Ok is
    // tapped.
    core::PopupInfo::ShowLiteral("Tickets refilled",
                                 "Your {0} tickets are back. The next episode of the summer is waiting for you.",
                                 Answers("Message closed"), "2", {}, Answers("Message read"));
}

void PopupsBench::Question() {
    core::PopupQuestion::Show("Restart the episode?",
                              "Every choice you made in this episode will be forgotten. Your gems stay yours.",
                              Answers("Restarted"), Answers("Kept going"), {}, {}, 0, {}, false);
}

void PopupsBench::Priced() {
    // The price is 25: with 20 gems, Yes leads to the store and "Dressed up" is not written.
    core::PopupQuestion::Show("Wear the red dress?", "Make an entrance at the beach party tonight.",
                              Answers("Dressed up"), Answers("Stayed casual"), {}, "no", 25, "choice", false);
}

void PopupsBench::Quit() {
    core::PopupQuitGame::Show(Answers("Asked to quit"));
}

void PopupsBench::Loading() {
    core::App::ShowLoading(true);
    // The overlay stays for 1.5 seconds; the journey's waits are chosen around this number.
    core::ComponentExtensions::DoAfterSeconds(*this, 1.5, [] { core::App::ShowLoading(false); });
}

void PopupsBench::Bind(engine::Fields& fields) {
    Runner::Bind(fields);
    fields.Add("result", result)
        .Add("nextScene", nextScene)
        .Method("Info", [this] { Info(); })
        .Method("Question", [this] { Question(); })
        .Method("Priced", [this] { Priced(); })
        .Method("Exit", [] { core::PopupExitGame::Show("bench"); })
        .Method("Quit", [this] { Quit(); })
        .Method("Loading", [this] { Loading(); })
        .Method("Next", [this] { core::ScreenLoader::Open(nextScene, false); });
}

}  // namespace popups
