// The quest progress toast: each progress step queues here and shows in turn, its bar running from the count before
// to the count after, with a completed mark when the step reaches the tier's target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "economy/quests/Quest.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine::motion {
class Animation;
}
namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui

namespace core {

class PopUpQuest : public engine::Component {
public:
    static constexpr std::string_view TEMPLATE = "PopupQuest";
    static constexpr std::string_view OUT_CLIP = "PopUpQuestOut";
    // The child of the bar's fill that carries the shine's clip.
    static constexpr std::string_view SHINE = "Shine";

    // Queues a step and shows it once no toast is on screen.
    static void Show(std::int32_t from, std::int32_t to, const Quest::QuestStatusInfo& status);
    // The toast on screen, or null.
    static PopUpQuest* Current();
    // Steps waiting, the one on screen included.
    static std::size_t Queued();

    // Called by the toast's clips: the appearing clip starts the bar, the end of the closing clip ends the toast.
    void AnimateProgressBar();
    void QuestEnd();

    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> progressText;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Slider> progressBar;
    float progressAnimDuration = 0.8f;
    // The fill's two colours once the step completes its tier.
    std::vector<engine::Color> completedColors = {engine::Color{0.302f, 0.851f, 0.459f, 1},
                                                  engine::Color{0.071f, 0.710f, 0.788f, 1}};
    engine::Ref<engine::ui::Image> fillGradient;
    engine::Ref<engine::Object> oneStepRectText;
    engine::Ref<engine::Object> completedIcon;

private:
    struct Step {
        std::int32_t from = 0;
        std::int32_t to = 0;
        Quest::QuestStatusInfo status;
    };
    struct Queue;

    static Queue& State();
    static void ShowNext();
    void Fill(const Step& step);
    engine::Routine CR_AnimateBar(Step step);

    Step step;
    bool animating = false;
    bool ended = false;
};

}  // namespace core
