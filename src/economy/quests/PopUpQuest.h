// The quest progress toast: each progress step queues here and shows in turn, its bar running from the count before
// to the count after, with a completed mark when the step reaches the tier's target.
#pragma once

#include <cstdint>

#include "economy/quests/Quest.h"
#include "engine/scene/Component.h"

namespace core {

class PopUpQuest : public engine::Component {
public:
    static constexpr std::string_view TEMPLATE = "PopupQuest";
    static constexpr std::string_view OUT_CLIP = "PopUpQuestOut";

    static void Show(std::int32_t from, std::int32_t to, const Quest::QuestStatusInfo& status);

    // Called by the toast's clips: the appearing clip starts the bar, the end of the closing clip ends the toast.
    void AnimateProgressBar();
    void QuestEnd();

    void Bind(engine::Fields& fields) override;
};

}  // namespace core
