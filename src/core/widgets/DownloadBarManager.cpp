/*
 * Drives a canvas with a slider and a caption, reached through one shared instance. Wake claims
 * the instance only while none is held, and CleanInstance gives it up. Show opens the canvas,
 * callers then move the slider and the caption separately, and Hide closes it. A canvas, text or
 * slider that is not assigned is skipped, and the others still work.
 */
#include "core/widgets/DownloadBarManager.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SoleInstance.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<DownloadBarManager>("DownloadBarManager");

}  // namespace

DownloadBarManager* DownloadBarManager::Instance() {
    return engine::SoleInstance<DownloadBarManager>::Get();
}

void DownloadBarManager::CleanInstance() {
    engine::SoleInstance<DownloadBarManager>::Forget();
}

void DownloadBarManager::Wake() {
    engine::SoleInstance<DownloadBarManager>::ClaimIfNone(*this);
}

void DownloadBarManager::Show(std::string_view initialText) {
    if (_canvas) {
        _canvas->SetActive(true);
    }
    SetText(initialText.empty() ? std::string_view("Downloading 0%") : initialText);
    // Starts from empty again, since the slider would otherwise still hold the amount of the
    // previous download.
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

bool DownloadBarManager::IsShowing() const {
    return _canvas && _canvas->ActiveSelf();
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
