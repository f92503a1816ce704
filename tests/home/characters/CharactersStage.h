// The runner of the characters page's test scene: it opens the page on a book with cards of its own (two cast
// members still unmet, one coupled with the player and one with another), as the home runner would hand them.
#pragma once

#include <string>

#include "core/app/Runner.h"
#include "engine/scene/Ref.h"

namespace core::testing {

class CharactersStage : public Runner {
public:
    // The bench of the running scene, or null.
    static CharactersStage* Instance();

    // Shows the characters page of the book, from its photo wall.
    void Show(const std::string& bookKey);

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> page;

protected:
    void Wake() override;
    void OnDestroy() override;
};

}  // namespace core::testing
