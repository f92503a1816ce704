// The runner of the dialogs' test scenes: each of its operations opens one dialog, the overlay or the next scene,
// and what the dialog answered shows in the result line.
#pragma once

#include <string>

#include "core/app/Runner.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Text;
}

namespace popups {

class PopupsBench : public core::Runner {
public:
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> result;
    std::string nextScene;

protected:
    void Wake() override;
    void Update() override;

private:
    void Answer(std::string text);
    std::function<void()> Answers(std::string text);
    void Info();
    void Question();
    void Priced();
    void Quit();
    void Loading();
};

}  // namespace popups
