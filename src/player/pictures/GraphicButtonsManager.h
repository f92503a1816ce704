// The picture-choice screen: an option set shown as pictures of the book's own, one per option, from a template
// of the book's content. Each picture hosts the option's button as an invisible tap area over its artwork; a tap
// selects the picture, and the confirm button (a free option) or the checkout button with the gem price (a paid
// one) completes the choice. The story player fills the screen and answers the confirmation.
//
//     auto* screen = GraphicButtonsManager::Show("GraphicButtonsTemplate", copies, important, [] { FadeEnds(); });
//     screen->SetSelected(1, [&] { Confirm(1); });   // picture 1 highlighted, its confirm or checkout shown
//     screen->Close();                               // closed at once; faded away and destroyed 1.45 s later
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine {
class Object;
}

namespace core {

class ConfirmButton;
class GraphicOption;
class NarrativeOption;

class GraphicButtonsManager : public engine::Component {
public:
    static constexpr std::string_view DEFAULT_TEMPLATE = "GraphicButtonsTemplate";
    static constexpr std::string_view runtimeName = "GraphicButtonsManager";
    // After a choice the screen stays a moment, then fades out behind the screen fade.
    static constexpr double CLOSE_DELAY_SECONDS = 0.25;
    static constexpr double CLOSE_FADE_SECONDS = 1.2;

    using Options = std::vector<engine::Ref<NarrativeOption>>;

    // The content path of the current book's picture-choice template of that name.
    static std::string TemplatePath(std::string_view templateName);
    // The screen made from the template, filled with the option copies; none, with a warning, when the book has
    // no such template. The important flags are the story's; the screen shows no difference for them.
    static GraphicButtonsManager* Show(std::string_view templateName, Options options,
                                       const std::vector<bool>& important, std::function<void()> onLoaded);

    void Initialize(Options options, const std::vector<bool>& important, std::function<void()> onLoaded);
    // Highlights picture index (only it) and shows the confirm button that runs the action.
    void SetSelected(int index, std::function<void()> confirm);
    void Close();
    bool IsClosed() const { return graphicButtonsIsClosed; }

    // The object's rectangle covers its parent's exactly; nothing for an object without a parent.
    void FitToParent(engine::Object& object);
    // The option becomes an invisible tap area: its images clear, its texts and particles off.
    void HideButton(NarrativeOption& option);

    void Bind(engine::Fields& fields) override;

    std::vector<engine::Ref<GraphicOption>> graphicButtons;
    engine::Ref<ConfirmButton> _checkoutButton;
    engine::Ref<ConfirmButton> _selectButton;
    Options _options;
    bool graphicButtonsIsClosed = false;
    // A confirmation is being processed: the story player ignores further ones.
    bool IsProcessing = false;

private:
    engine::Routine CR_Close();
    NarrativeOption* OptionAt(int index) const;
};

}  // namespace core
