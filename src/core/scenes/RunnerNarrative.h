// The story scene's runner: the story runs at 30 frames a second.
#pragma once

#include "core/app/Runner.h"

namespace core {

class RunnerNarrative : public Runner {
public:
    static constexpr int FRAME_RATE = 30;

protected:
    void Wake() override;
};

}  // namespace core
