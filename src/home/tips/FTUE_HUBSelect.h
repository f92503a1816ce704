// The tour's first stage: it lifts the hub's button and shows its tip until the hub opens.
#pragma once

#include "home/tips/FTUE_Runner.h"

namespace core {

class FTUE_HUBSelect : public FTUE_Runner {
public:
    bool OnStart() override;
    bool OnEvent(const std::string& key, const std::string& value) override;
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> dayButton;
    engine::Ref<engine::Object> FTUE_SelectDay;
    engine::Ref<engine::Object> tutorialTipDay;

protected:
    void Start() override;
};

}  // namespace core
