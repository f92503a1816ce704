// A stand-in for the active runner that records every event it is sent, as "name/code/sender". It takes the
// runner's place without starting the game around it, so a test's own profile and catalogue stay the ones in use.
#pragma once

#include <string>
#include <vector>

#include "core/app/App.h"
#include "core/app/Runner.h"
#include "engine/scene/Object.h"

namespace core::testing {

class HeardRunner : public Runner {
public:
    void Wake() override { App::State().activeRunner = engine::Ref<Runner>(*this); }
    bool OnEvent(const CoreEvent& event) override {
        heard.push_back(event.eventName + "/" + event.eventCode + "/" + (event.sender ? event.sender->Name() : ""));
        return true;
    }

    std::vector<std::string> heard;
};

}  // namespace core::testing
