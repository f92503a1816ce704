/*
 * Shows quest progress toasts one at a time. Show appends a step to a queue held by the current
 * world, and ShowNext builds a popup for the front step when no toast is live. The popup's clips
 * then drive it by name: AnimateProgressBar runs the bar, and QuestEnd drops the step, starts the
 * next toast and destroys this one. A step stays at the front of the queue for as long as its
 * toast is up, so QuestEnd has to be reached for the queue to move on.
 */
#include "economy/quests/PopUpQuest.h"

#include <algorithm>
#include <deque>

#include "base/Log.h"
#include "core/popups/Popup.h"
#include "core/popups/PopupManager.h"
#include "core/util/Util.h"
#include "economy/quests/QuestItemPanel.h"
#include "engine/motion/Animation.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/analytics/Analytics.h"
#include "services/attribution/AppsFlyerWrapper.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<PopUpQuest>("PopUpQuest");

constexpr float MARK_GROW_SECONDS = 0.2f;
constexpr float ICON_PUNCH = 0.2f;
constexpr double COMPLETED_HOLD_SECONDS = 1.5;
constexpr double STEP_HOLD_SECONDS = 1;

// The gems of the tier's first gem reward, which the completion reports.
int GemReward(const Quest::QuestStatusInfo& status) {
    // Only the first gem entry counts: rewards of 5 gems and then 10 gems report 5, and a tier
    // without gems reports 0.
    const auto gems = std::find_if(status.rewards.begin(), status.rewards.end(),
                                   [](const GameItem& item) { return item.type() == GameItemType::gems; });
    return gems != status.rewards.end() ? gems->quantity : 0;
}
}  // namespace

// The steps of the running world, in the order they were made; the front one is on screen while `current` lives.
struct PopUpQuest::Queue {
    std::deque<Step> steps;
    engine::Ref<PopUpQuest> current;
};

// The queue belongs to the current world, so steps made in one world are not seen from another.
PopUpQuest::Queue& PopUpQuest::State() {
    return engine::World::Current().State<Queue>();
}

void PopUpQuest::Show(std::int32_t from, std::int32_t to, const Quest::QuestStatusInfo& status) {
    State().steps.push_back(Step{from, to, status});
    ShowNext();
}

PopUpQuest* PopUpQuest::Current() {
    return State().current.Get();
}

std::size_t PopUpQuest::Queued() {
    return State().steps.size();
}

// Does nothing while a toast is live. Otherwise one pass normally fills `current` and so ends the
// loop; a further pass happens only after a step was dropped for want of a usable popup.
void PopUpQuest::ShowNext() {
    Queue& queue = State();
    while (!queue.current && !queue.steps.empty()) {
        Popup* popup = PopupManager::CreatePopupFromName(TEMPLATE, true);
        PopUpQuest* toast = popup != nullptr ? popup->GetComponent<PopUpQuest>() : nullptr;
        if (toast == nullptr) {
            // Without its template no toast can ever end: the step is dropped so that the next ones still show.
            if (popup != nullptr) {
                engine::Destroy(popup->GetObject());
            }
            queue.steps.pop_front();
            continue;
        }
        // Taken before the popup is shown and filled, so a call that comes back into ShowNext
        // meanwhile finds the place occupied and makes no second toast.
        queue.current = engine::Ref<PopUpQuest>(*toast);
        if (PopupManager* manager = PopupManager::Instance(); manager != nullptr && manager->OverlayTransform()) {
            toast->GetObject().SetParent(manager->OverlayTransform());
        }
        PopupManager::ShowCallback(popup);
        toast->Fill(queue.steps.front());
    }
}

// Puts the toast in its starting state, with the bar and text at the count before the step. Each
// widget is optional, so a template may leave some out.
void PopUpQuest::Fill(const Step& shown) {
    step = shown;
    const Quest::QuestStatusInfo& status = step.status;
    if (icon) {
        // When no sprite is loaded the template's own picture stays.
        if (engine::ui::SpritePtr sprite = QuestItemPanel::LoadIcon(status)) {
            icon->SetSprite(std::move(sprite));
        }
    }
    if (title) {
        title->SetText(status.GetTitle());
    }
    if (progressText) {
        progressText->SetText(QuestItemPanel::ProgressText(step.from, status.require));
    }
    if (progressBar) {
        // The upper end is kept at 1 or more, so a tier requiring 0 does not give the slider an
        // empty range.
        progressBar->SetRange(0, static_cast<float>(std::max(status.require, 1)));
        progressBar->SetValueQuietly(static_cast<float>(step.from));
    }
    if (completedIcon) {
        completedIcon->SetActive(false);
    }
    // A tier done in a single step has no progress worth drawing: the bar is hidden and the title
    // takes over the layout of `oneStepRectText`.
    if (status.require <= 1) {
        if (progressBar) {
            progressBar->GetObject().SetActive(false);
        }
        if (title && oneStepRectText) {
            Util::CopyRectLayout(title->GetTransform(), oneStepRectText->GetTransform());
        }
    }
    // Completion is reported when the toast is filled, not when its bar arrives. With a target of
    // 10, a step from 8 to 11 reports and a step from 8 to 9 does not.
    if (step.to >= status.require) {
        Analytics::Send_QuestCompleted(GemReward(status));
        AppsFlyerWrapper::Send_QuestCompleted(status.strCategory);
    }
}

// The flag is never cleared, so a toast runs its bar once however often the clip calls this.
void PopUpQuest::AnimateProgressBar() {
    if (animating) {
        return;
    }
    animating = true;
    StartRoutine(CR_AnimateBar(step));
}

// The step is taken by value because the routine outlives the call that starts it; the copy lives
// in the coroutine's own frame.
engine::Routine PopUpQuest::CR_AnimateBar(Step shown) {
    const std::int32_t require = shown.status.require;
    const float duration = std::max(progressAnimDuration, 0.0f);
    bool textMoved = false;
    // A duration of 0 skips the loop, which also keeps the division below from dividing by zero.
    // For a step from 2 to 6 over 0.8 seconds, the bar stands at 4 after 0.4 seconds.
    for (double elapsed = 0; elapsed < duration; elapsed += engine::GetTime().delta) {
        const auto fraction = static_cast<float>(elapsed / duration);
        if (progressBar) {
            progressBar->SetValueQuietly(static_cast<float>(shown.from) +
                                         static_cast<float>(shown.to - shown.from) * fraction);
        }
        // The text jumps to the final count once, halfway through, instead of counting along with
        // the bar.
        if (!textMoved && fraction >= 0.5f && progressText) {
            progressText->SetText(QuestItemPanel::ProgressText(shown.to, require));
            textMoved = true;
        }
        co_await engine::NextFrame();
    }
    // The loop's last frame falls short of the full duration, so the exact end values are set
    // here. This is also the only update when the duration is 0.
    if (progressBar) {
        progressBar->SetValueQuietly(static_cast<float>(shown.to));
    }
    if (progressText) {
        progressText->SetText(QuestItemPanel::ProgressText(shown.to, require));
    }
    if (shown.to >= require) {
        if (completedIcon) {
            completedIcon->SetActive(true);
            completedIcon->GetTransform().SetLocalScale(0);
            engine::motion::Tween::Scale(*completedIcon, 1, MARK_GROW_SECONDS).BindTo(*this);
        }
        if (fillGradient) {
            // Both colours are needed for the gradient; with fewer in the template the fill keeps
            // its look.
            if (completedColors.size() >= 2) {
                fillGradient->SetColor(completedColors[0]);
                fillGradient->SetGradient(engine::ui::GradientDirection::Horizontal, completedColors[1]);
            }
            if (engine::Object* shine = fillGradient->GetObject().Find(SHINE)) {
                if (auto* clip = shine->GetComponent<engine::motion::Animation>()) {
                    clip->Play();
                }
            }
        }
        if (icon) {
            engine::motion::Tween::PunchScale(*icon, {ICON_PUNCH, ICON_PUNCH}, MARK_GROW_SECONDS).BindTo(*this);
        }
        co_await engine::Seconds(COMPLETED_HOLD_SECONDS);
    } else {
        co_await engine::Seconds(STEP_HOLD_SECONDS);
    }
    // When the closing clip plays, its end calls QuestEnd; otherwise the routine has to do so
    // itself.
    auto* animation = GetComponent<engine::motion::Animation>();
    if (animation == nullptr || !animation->Play(OUT_CLIP)) {
        // A toast without its closing clip still has to make way for the next one.
        QuestEnd();
    }
}

// Both the closing clip and the routine may call this, so `ended` lets only the first call
// through. The step is removed only if this toast is still the current one, since the front step
// would otherwise belong to another toast.
void PopUpQuest::QuestEnd() {
    if (ended) {
        return;
    }
    ended = true;
    Queue& queue = State();
    if (queue.current.Get() == this) {
        queue.current = {};
        PopupManager::HideCallback(nullptr);
        if (!queue.steps.empty()) {
            queue.steps.pop_front();
        }
    }
    // `current` and the front step are cleared by now, so the next toast can be created before
    // this object is destroyed.
    ShowNext();
    engine::Destroy(GetObject());
}

// The two method names are what the animation clips call, so renaming them here cuts the clips off
// from the code.
void PopUpQuest::Bind(engine::Fields& fields) {
    fields.Add("title", title)
        .Add("progressText", progressText)
        .Add("icon", icon)
        .Add("progressBar", progressBar)
        .Add("progressAnimDuration", progressAnimDuration)
        .Add("completedColors", completedColors)
        .Add("fillGradient", fillGradient)
        .Add("oneStepRectText", oneStepRectText)
        .Add("completedIcon", completedIcon)
        .Method("AnimateProgressBar", [this] { AnimateProgressBar(); })
        .Method("QuestEnd", [this] { QuestEnd(); });
}

}  // namespace core
