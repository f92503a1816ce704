/*
 * Sets the gallery's lasting movement going in one pass as the component starts: tweens and a
 * sequence run on by themselves, while two routines handle what needs a timer. Widgets are looked
 * up by name from the component's own object, and a part whose widget is missing is left out while
 * the rest still plays.
 */
#include "tests/gallery/components/GalleryMotion.h"

#include "base/Format.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"

namespace gallery {

namespace {

// Exists for its initialiser, which registers the component under this name during static
// initialisation.
const bool registered = engine::RegisterComponent<GalleryMotion>("GalleryMotion");

constexpr float GEMS = 1250;

// Tests the root first, so the component may sit on the very object asked for.
engine::Object* Find(engine::Object& root, std::string_view name) {
    return root.Name() == name ? &root : root.FindDeep(name);
}

}  // namespace

void GalleryMotion::Start() {
    using engine::motion::Ease;
    using engine::motion::LoopType;
    using engine::motion::Tween;
    engine::Object& root = GetObject();
    if (auto* title = Find(root, "Title"); title != nullptr) {
        if (auto* text = title->GetComponentInChildren<engine::ui::Text>()) {
            engine::Color coral;
            engine::Theme::FindColor("coral", coral);
            Tween::Tint(*text, coral, 1.4f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        }
    }
    if (auto* gems = Find(root, "Gems"); gems != nullptr) {
        if (auto* count = gems->GetComponentInChildren<engine::ui::Text>()) {
            const engine::Ref<engine::ui::Text> label(count);
            Tween::Number(*count, 0, GEMS, 2.5f, [label](float value) {
                if (label) {
                    // The cast drops the fraction, so 1249.9 still shows as 1249 and the full
                    // count appears only at the end.
                    label->SetText(base::Format("{0:n0}", static_cast<int>(value)));
                }
            }).SetEase(Ease::OutCubic);
        }
    }
    if (auto* slide = Find(root, "Slide"); slide != nullptr) {
        // A joined rotation shares the time of the move appended before it, so one round takes 0.9
        // + 0.4 + 0.9 + 0.4 = 2.6 seconds.
        engine::motion::Sequence::Create()
            .Append(Tween::AnchoredX(*slide, 520, 0.9f).SetEase(Ease::OutBack))
            .Join(Tween::Rotation(*slide, -20, 0.9f))
            .AppendInterval(0.4f)
            .Append(Tween::AnchoredX(*slide, 40, 0.9f).SetEase(Ease::InOutCubic))
            .Join(Tween::Rotation(*slide, 0, 0.9f))
            .AppendInterval(0.4f)
            .SetLoops(-1);
    }
    if (auto* fade = Find(root, "Fading"); fade != nullptr) {
        if (auto* image = fade->GetComponent<engine::ui::Graphic>()) {
            Tween::Fade(*image, 0.15f, 1.1f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
            // Same length and ease as the fade, which keeps the two in step: smallest when
            // faintest.
            Tween::Scale(*fade, 0.7f, 1.1f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
        }
    }
    StartRoutine(CR_Beat());
    StartRoutine(CR_Punch());
}

// The heart's animator beats for two seconds, then rests for one.
engine::Routine GalleryMotion::CR_Beat() {
    auto* heart = Find(GetObject(), "Heart");
    auto* animator = heart != nullptr ? heart->GetComponent<engine::motion::Animator>() : nullptr;
    if (animator == nullptr) {
        co_return;
    }
    const engine::Ref<engine::motion::Animator> beating(animator);
    while (beating) {
        beating->SetBool("beat", true);
        co_await engine::Seconds(2);
        beating->SetBool("beat", false);
        co_await engine::Seconds(1);
    }
}

// The main button calls attention to itself now and then.
engine::Routine GalleryMotion::CR_Punch() {
    auto* play = Find(GetObject(), "Play");
    if (play == nullptr) {
        co_return;
    }
    const engine::Ref<engine::Object> button(play);
    while (button) {
        // Waiting first puts the opening punch at 2.5 seconds; each lasts 0.5, so it is over
        // before the next begins.
        co_await engine::Seconds(2.5);
        engine::motion::Tween::PunchScale(*button, {0.08f, 0.08f}, 0.5f);
    }
}

}  // namespace gallery
