/*
 * Builds the picture-choice screen from a template, lays the options' buttons over its pictures
 * and later ends it behind a fade. Show loads and instantiates, then Initialize pairs options and
 * pictures by index. SetSelected uses that same index to highlight one picture and to arm one of
 * the two confirm buttons. Close marks the screen closed at once and leaves the fade and the
 * destruction to a routine.
 */
#include "player/pictures/GraphicButtonsManager.h"

#include <algorithm>
#include <utility>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/resources/ResourcesEx.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Particles.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/pictures/ConfirmButton.h"
#include "player/pictures/GraphicOption.h"
#include "story/stage/NarrativeOption.h"
#include "story/stage/TransitionFX.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<GraphicButtonsManager>("GraphicButtonsManager");

constexpr std::string_view BOOKS_FOLDER = "Books/BooksData/";
constexpr std::string_view TEMPLATES_FOLDER = "/Prefabs/GraphicButtons/";

}  // namespace

// The book's name goes between the two folders without slashes of its own: the first constant ends
// with one and the second starts with one.
std::string GraphicButtonsManager::TemplatePath(std::string_view templateName) {
    return std::string(BOOKS_FOLDER) + App::Book() + std::string(TEMPLATES_FOLDER) + std::string(templateName);
}

GraphicButtonsManager* GraphicButtonsManager::Show(std::string_view templateName, Options options,
                                                   const std::vector<bool>& important, std::function<void()> onLoaded) {
    const std::string path = TemplatePath(templateName);
    const auto found = ResourcesEx::LoadTemplate(path);
    if (!found) {
        base::Log::Warning(std::string(templateName) + " - No found at <" + path + ">");
        return nullptr;
    }
    engine::Object& object = found->Instantiate();
    object.SetName(std::string(runtimeName));
    auto* screen = object.GetComponent<GraphicButtonsManager>();
    if (screen == nullptr) {
        base::Log::Warning(std::string(templateName) + " at <" + path + "> is no picture-choice screen");
        // The instance already exists by now, so it is destroyed before reporting failure; the
        // caller gets null and could not remove it.
        engine::Destroy(object);
        return nullptr;
    }
    screen->Initialize(std::move(options), important, std::move(onLoaded));
    return screen;
}

void GraphicButtonsManager::Initialize(Options options, const std::vector<bool>& /*important*/,
                                       std::function<void()> onLoaded) {
    // Both flags are also bound fields, so a template may carry other values. A closed flag left
    // true would make Close return without doing anything.
    graphicButtonsIsClosed = false;
    IsProcessing = false;
    _options = std::move(options);
    // Neither button may be on offer before a picture is picked; SetSelected later arms the one
    // that fits the price.
    for (const engine::Ref<ConfirmButton>& button : {_checkoutButton, _selectButton}) {
        if (button) {
            button->Disable();
        }
    }
    if (_options.size() != graphicButtons.size()) {
        base::Log::Warning("GraphicButtons: Options and buttons don't match. Check button and options count.");
    }
    // An option without a picture is left out; a picture without an option stays as it is, choosing nothing.
    const std::size_t hosted = std::min(_options.size(), graphicButtons.size());
    // With 3 options and 4 pictures the loop runs 3 times; with 4 options and 3 pictures it also
    // runs 3 times, and the fourth option stays in _options without a place on the screen.
    for (std::size_t i = 0; i < hosted; ++i) {
        NarrativeOption* option = _options[i].Get();
        GraphicOption* slot = graphicButtons[i].Get();
        if (option == nullptr || slot == nullptr) {
            continue;
        }
        engine::Object& object = option->GetObject();
        // The move comes before the fitting, because FitToParent measures against the parent and
        // does nothing without one.
        object.SetParent(&slot->GetObject());
        // The choice button's entrance and exit would move the tap area off its picture.
        if (auto* animator = object.GetComponent<engine::motion::Animator>()) {
            animator->SetEnabled(false);
        }
        FitToParent(object);
        HideButton(*option);
        slot->Setup(*option);
        object.SetActive(true);
    }
    if (onLoaded) {
        onLoaded();
    }
}

void GraphicButtonsManager::FitToParent(engine::Object& object) {
    if (object.Parent() == nullptr) {
        return;
    }
    engine::Transform& rectangle = object.GetTransform();
    // Anchors on the parent's corners with no extra size make the rectangle as large as the
    // parent: over a 300 by 200 picture it is 300 by 200. The scale is reset too, as any other
    // value would shrink or enlarge the tap area.
    rectangle.SetAnchors({0, 0}, {1, 1});
    rectangle.SetSizeDelta({0, 0});
    rectangle.SetAnchoredPosition({0, 0});
    rectangle.SetLocalScale({1, 1, 1});
}

void GraphicButtonsManager::HideButton(NarrativeOption& option) {
    engine::Object& object = option.GetObject();
    // Images only lose their alpha and stay enabled, since they form the area that takes the tap;
    // their colour is otherwise kept.
    for (engine::ui::Image* image : object.GetComponentsInChildren<engine::ui::Image>(true)) {
        image->SetColor(image->GetColor().WithAlpha(0));
    }
    for (engine::ui::Text* text : object.GetComponentsInChildren<engine::ui::Text>(true)) {
        text->SetEnabled(false);
    }
    for (engine::motion::Particles* particles : object.GetComponentsInChildren<engine::motion::Particles>(true)) {
        particles->GetObject().SetActive(false);
    }
}

// Null both for an index out of range and for an option that is no longer there, so callers need a
// single check.
NarrativeOption* GraphicButtonsManager::OptionAt(int index) const {
    if (index < 0 || index >= static_cast<int>(_options.size())) {
        return nullptr;
    }
    return _options[static_cast<std::size_t>(index)].Get();
}

void GraphicButtonsManager::SetSelected(int index, std::function<void()> confirm) {
    const NarrativeOption* option = OptionAt(index);
    // The second test catches an option left without a picture: with 4 options and 3 pictures,
    // index 3 finds an option but nothing to highlight, and the screen stays as it was.
    if (option == nullptr || index >= static_cast<int>(graphicButtons.size())) {
        base::Log::Warning("GraphicButtons: no picture {0} to select", index);
        return;
    }
    // Pictures beyond the option set host nothing and stay as they are.
    for (std::size_t i = 0; i < graphicButtons.size(); ++i) {
        GraphicOption* slot = graphicButtons[i].Get();
        if (slot == nullptr || slot->Option() == nullptr) {
            continue;
        }
        if (static_cast<int>(i) == index) {
            slot->SetSelected();
        } else {
            // This also lets the picture's button answer again, so the player can still change to
            // it before confirming.
            slot->SetUnselected();
        }
    }
    // A price of 0 or less counts as free. A price of 25 arms the checkout button and disables the
    // confirm button; a price of 0 does the reverse.
    const bool free = option->Price <= 0;
    ConfirmButton* shown = (free ? _selectButton : _checkoutButton).Get();
    ConfirmButton* hidden = (free ? _checkoutButton : _selectButton).Get();
    if (shown != nullptr) {
        shown->Enable(option->Price, std::move(confirm));
    }
    if (hidden != nullptr) {
        hidden->Disable();
    }
}

void GraphicButtonsManager::Close() {
    // One fade and one end for a screen, however often it is asked to close.
    if (graphicButtonsIsClosed) {
        return;
    }
    // Set before the routine starts, so IsClosed already answers true while the screen is still
    // visible.
    graphicButtonsIsClosed = true;
    IsProcessing = true;
    StartRoutine(CR_Close());
}

engine::Routine GraphicButtonsManager::CR_Close() {
    co_await engine::Seconds(CLOSE_DELAY_SECONDS);
    TransitionFX::Start(TransitionFX::PLAIN);
    co_await engine::Seconds(CLOSE_FADE_SECONDS);
    TransitionFX::Stop();
    // Destruction comes last because the routine runs on this very component, and the fade it
    // started has to be stopped by then.
    engine::Destroy(GetObject());
}

void GraphicButtonsManager::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("graphicButtons", graphicButtons)
        .Add("_checkoutButton", _checkoutButton)
        .Add("_selectButton", _selectButton)
        .Add("graphicButtonsIsClosed", graphicButtonsIsClosed)
        .Add("IsProcessing", IsProcessing);
}

}  // namespace core
