#include "economy/rewards/RewardClaim.h"

#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<RewardClaim>("RewardClaim");

}  // namespace

void RewardClaim::Show(std::vector<GameItem> /*items*/, std::function<void()> onClose, float /*timeout*/,
                       bool /*backgroundEnabled*/, float /*yOffset*/) {
    if (onClose) {
        onClose();
    }
}

RewardClaim* RewardClaim::Find() {
    return nullptr;
}

engine::Event<>& RewardClaim::OnClose() {
    static engine::Event<> event;
    return event;
}

bool RewardClaim::Showed() {
    return false;
}

void RewardClaim::OnClick() {}

void RewardClaim::Close() {}

void RewardClaim::Bind(engine::Fields& /*fields*/) {}

void RewardClaim::Start() {}

void RewardClaim::OnDestroy() {}

}  // namespace core
