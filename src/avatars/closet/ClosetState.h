// The wardrobe catalogue's state, shared by the files that make up Closet.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "avatars/closet/Closet.h"
#include "engine/scene/Event.h"

namespace core::closet {

struct ClosetState {
    // By book key: the quest-lock table, and the items freed during this run.
    std::map<std::string, std::vector<Closet::LockBySection>, std::less<>> locked;
    std::map<std::string, std::vector<Closet::LockBySection>, std::less<>> currentUnlocked;
    std::optional<Closet::ClosetCache> cache_closet;
    engine::Event<std::string> onUnlock;
    engine::Event<> onCurrentUnlockChange;
    engine::Event<std::string> onNewItemSeen;
};

ClosetState& State();
// The current book's freed list; empty when nothing was freed there.
const std::vector<Closet::LockBySection>& CurrentUnlocked();

}  // namespace core::closet
