// The runner of the fronts' test scene: its operations open the sign-in popup and the cloud question with a
// sample cloud save, and what they answered shows in the result line.
#pragma once

#include <string>

#include "core/app/Runner.h"
#include "engine/scene/Ref.h"

namespace engine::ui {
class Text;
}

namespace core::testing {

class FrontsBench : public core::Runner {
public:
    // The cloud save's progress node the question shows.
    static constexpr std::string_view SAMPLE_PROGRESS =
        R"({"timestamp":"1767100000","version":"3","summary":"1250;2;5;sunvara_4;3"})";

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> result;

protected:
    void Wake() override;

private:
    void Answer(std::string text);
    void Signin();
    void Cloud();
};

}  // namespace core::testing
