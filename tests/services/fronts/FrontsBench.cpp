/*
 * Opens the sign-in popup and the cloud question on request and writes each outcome into one
 * result line. Bind exposes the two operations by name, and the callbacks they hand to the popups
 * end in Answer. Those callbacks hold a Ref and test it first, since a popup may report after the
 * bench is gone.
 */
#include "tests/services/fronts/FrontsBench.h"

#include "base/Json.h"
#include "core/app/App.h"
#include "core/config/BuildProfile.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"
#include "home/popups/PopupCloud.h"
#include "home/popups/PopupSignin.h"

namespace core::testing {

namespace {
const bool registered = engine::RegisterComponent<FrontsBench>("FrontsBench");
constexpr std::int64_t SAMPLE_LOCAL_TIME = 1767000000;
}  // namespace

// The environment is set before the base class wakes; without a SKU asset it stays as it was.
void FrontsBench::Wake() {
    if (const auto sku = SKUManagerAsset::Load()) {
        Project::Environment() = sku->ActiveEnvironment();
    }
    Runner::Wake();
}

void FrontsBench::Answer(std::string text) {
    if (result) {
        result->SetText(std::move(text));
    }
}

void FrontsBench::Signin() {
    PopupSignin::Show([self = engine::Ref<FrontsBench>(this)] {
        if (self) self->Answer("Sign-in closed");
    });
}

void FrontsBench::Cloud() {
    const engine::Ref<FrontsBench> self(this);
    PopupCloud::Show(
        SAMPLE_LOCAL_TIME, 1767100000,
        // The cloud front hides the loading overlay once the chosen save is in place.
        [self] {
            // Runs even when the bench is gone; only the result line depends on it.
            App::ShowLoading(false);
            if (self) self->Answer("Took the cloud save");
        },
        [self] {
            App::ShowLoading(false);
            if (self) self->Answer("Kept this device");
        },
        base::Json::Parse(SAMPLE_PROGRESS));
}

void FrontsBench::Bind(engine::Fields& fields) {
    Runner::Bind(fields);
    fields.Add("result", result).Method("Signin", [this] { Signin(); }).Method("Cloud", [this] { Cloud(); });
}

}  // namespace core::testing
