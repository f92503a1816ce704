/*
 * Counts what waits for the player and shows the number on a badge. Get works out a count from the
 * quests and the inbox, Refresh passes it to Show, and Show compares it with the last one to
 * decide whether Celebrate runs. The last count is kept in currentValue, so growth is measured
 * from what the badge showed before.
 */
#include "economy/phone/BadgeManager.h"

#include <exception>
#include <string>

#include "base/Log.h"
#include "core/audio/AudioManager.h"
#include "economy/inbox/Inbox.h"
#include "economy/quests/Quest.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<badgeManager>("badgeManager");

constexpr float PUNCH = 0.5f;
constexpr float PUNCH_SECONDS = 1;
constexpr int PUNCH_VIBRATO = 4;
constexpr float PUNCH_ELASTICITY = 0;
constexpr float PUNCH_DELAY = 0.1f;
// The sparkles live out their bursts well within this.
constexpr double PARTICLES_SECONDS = 2;

int Claimable(Quest::Group group) {
    Quest* quests = Quest::Instance();
    return quests != nullptr ? quests->GetGroupStatusList(group).numClaimable : 0;
}

int Messages() {
    const Inbox* inbox = Inbox::Instance();
    return inbox != nullptr ? static_cast<int>(inbox->GetData().size()) : 0;
}

int Count(BadgeType type) {
    switch (type) {
        case BadgeType::quest_daily: return Claimable(Quest::Group::daily);
        case BadgeType::quest_general: return Claimable(Quest::Group::global);
        case BadgeType::inbox: return Messages();
        case BadgeType::myMobile:
            // Two daily quests, one general and three messages make 6; news adds 0.
            return Count(BadgeType::quest_daily) + Count(BadgeType::quest_general) + Count(BadgeType::news) +
                   Count(BadgeType::inbox);
        case BadgeType::news:
        case BadgeType::unknown: return 0;
    }
    return 0;
}
}  // namespace

int badgeManager::Get(BadgeType type) {
    try {
        // The sum is counted inside this one try, so a failing part makes the whole phone count 0,
        // not just its own share.
        return Count(type);
    } catch (const std::exception& error) {
        base::Log::Warning("Badge count failed: " + std::string(error.what()));
        return 0;
    }
}

void badgeManager::OnEnable() {
    // Not animated, but the count is recorded: a later animated refresh celebrates only what came
    // after.
    Refresh(false);
}

void badgeManager::Refresh(bool animated) {
    Show(Get(badge), animated);
}

void badgeManager::Show(int count, bool animated) {
    if (count <= 0) {
        engine::SetActive(root, false);
        currentValue = 0;
    } else {
        engine::SetActive(root, true);
        // Compared before currentValue is overwritten: 3 to 5 celebrates, 5 to 3 does not. Hiding
        // resets it to 0, so the next single item counts as growth.
        const bool grew = count > currentValue;
        currentValue = count;
        if (grew && animated) {
            Celebrate();
        }
    }
    if (counterTx) {
        counterTx->SetText(std::to_string(currentValue));
    }
}

void badgeManager::Celebrate() {
    if (root) {
        // A punch under way would leave the badge at the scale it had reached.
        engine::motion::TweenSystem::Of(GetWorld()).KillTweensOf(*root, true);
        engine::motion::Tween::PunchScale(*root, {PUNCH, PUNCH}, PUNCH_SECONDS, PUNCH_VIBRATO, PUNCH_ELASTICITY)
            .SetDelay(PUNCH_DELAY);
    }
    AudioManager::Play(SOUND_GROWN);
    if (particleTemplate) {
        // A copy is made for each burst and destroyed afterwards, so bursts can overlap and the
        // template stays as it was.
        engine::Object& sparkles = engine::Instantiate(*particleTemplate, particleTemplate->Parent());
        sparkles.SetActive(true);
        engine::Destroy(sparkles, PARTICLES_SECONDS);
    }
}

void badgeManager::Bind(engine::Fields& fields) {
    engine::Component::Bind(fields);
    fields.Add("badge", badge)
        .Add("root", root)
        .Add("counterTx", counterTx)
        .Add("currentValue", currentValue)
        .Add("particleTemplate", particleTemplate);
}

}  // namespace core
