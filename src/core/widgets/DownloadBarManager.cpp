#include "core/widgets/DownloadBarManager.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<DownloadBarManager>("DownloadBarManager");

struct DownloadBar {
    engine::Ref<DownloadBarManager> instance;
};

DownloadBar& Bar() {
    return engine::World::Current().State<DownloadBar>();
}

}  // namespace

DownloadBarManager* DownloadBarManager::Instance() {
    return engine::World::CurrentOrNull() != nullptr ? Bar().instance.Get() : nullptr;
}

void DownloadBarManager::CleanInstance() {
    Bar().instance = nullptr;
}

void DownloadBarManager::Wake() {
    if (!Bar().instance) {
        Bar().instance = engine::Ref<DownloadBarManager>(this);
    }
}

void DownloadBarManager::Show(std::string_view initialText) {
    if (_canvas) {
        _canvas->SetActive(true);
    }
    SetText(initialText.empty() ? std::string_view("Downloading 0%") : initialText);
    FillWithoutNotify(0);
}

void DownloadBarManager::FillWithoutNotify(float amount) {
    if (_slider) {
        _slider->SetValueQuietly(amount);
    }
}

void DownloadBarManager::SetText(std::string_view text) {
    if (_text) {
        _text->SetText(std::string(text));
    }
}

void DownloadBarManager::Hide() {
    if (_canvas && _canvas->ActiveSelf()) {
        _canvas->SetActive(false);
    }
}

void DownloadBarManager::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("_canvas", _canvas).Add("_text", _text).Add("_slider", _slider);
}

}  // namespace core
