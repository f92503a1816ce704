// What the two name popups share: a text input the player types a name into, a line telling the character limit,
// and a warning that flashes when a name is refused. Accepting sends the name, trimmed and tested locally, to the
// backend's name filter, and only the name as the filter returns it is handed on; the popup cannot be dismissed
// without one. Once a name is accepted every later click is ignored, so a popup hands on one name at most.
#pragma once

#include <optional>
#include <string>

#include "core/popups/Popup.h"
#include "engine/motion/Tween.h"
#include "engine/net/Http.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class InputField;
class Text;
}  // namespace engine::ui

namespace core {

class NamePopup : public Popup {
public:
    // Seconds the warning takes to fade.
    static constexpr float WARNING_FADE = 2;

    // Gives the text input the focus again, so that the on-screen keyboard opens.
    void ForceInputFocus();
    // Flashes the warning and fades it out.
    void NameNotValid();
    // Starts vetting the typed name; ignored while one is vetted or once one has been accepted.
    void Accept();

    bool CheckingProfanity() const { return checkingProfanity; }
    bool NameAccepted() const { return accepted; }

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> nameTx;
    engine::Ref<engine::ui::Text> maxCharacters;
    engine::Ref<engine::ui::Text> nameNotValid;
    engine::Ref<engine::ui::InputField> inputField;
    std::string defaultName;
    engine::Color nameNotValidColor{1, 1, 1, 1};
    // Filter requests made by this popup; each waits longer than the one before.
    int timeoutFactor = 0;

protected:
    void Start() override;

    // The text the input starts with.
    virtual std::string InitialName() = 0;
    // A name handed on without asking the filter.
    virtual bool SkipsFilter(const std::string& /*name*/) const { return false; }
    // Called once the popup is hidden, with the accepted name.
    virtual void HandOn(const std::string& name) = 0;

    void SetNameNotValidColor(engine::Color color);

private:
    engine::Routine CheckProfanity(std::string name);
    // Closes the popup and, once hidden, hands the name on.
    void ProcessInput(const std::string& name);
    void PutBack(const std::string& name);

    bool checkingProfanity = false;
    bool accepted = false;
    engine::motion::Tween warningFade;
    engine::HttpCall request;
    // The filter's reply, kept here so that a stopped vetting leaves nothing writing into it.
    std::optional<engine::HttpResult> answer;
};

}  // namespace core
