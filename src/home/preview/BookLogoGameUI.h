// The current book's logo, popping in shortly after it appears and out again a little later.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine::ui {
class Image;
}

namespace core {

class BookLogoGameUI : public engine::Component {
public:
    engine::Ref<engine::ui::Image> bookLogo;
    float InDelay = 0.5f;
    float OutDelay = 2;
    float TransitionTime = 0.5f;
    float logoSize = 0.5f;

    void Bind(engine::Fields& fields) override;

protected:
    void Start() override;

private:
    engine::Routine CR_PopInAndOut();
};

}  // namespace core
