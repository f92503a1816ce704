/*
 * Shows won items on an overlay, waits for a tap or a timeout, then flies them out and hands
 * control back to the caller. Show fills a new instance, Start launches CR_Reveal, Claim launches
 * CR_Claim, and Close raises the shared close event and destroys the object. The flags isCreating,
 * isClaiming and closed keep these stages from overlapping or repeating. The close listeners and
 * the showed flag live in a per-world state, outside any single overlay. The caller's callback
 * runs before the listeners of the close event.
 */
#include "economy/rewards/RewardClaim.h"

#include <array>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "economy/itemshop/ItemTemplate.h"
#include "engine/motion/Animator.h"
#include "engine/motion/EaseField.h"
#include "engine/motion/Particles.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<RewardClaim>("RewardClaim");

using engine::motion::Tween;

constexpr float BACKGROUND_ALPHA = 0.8f;
constexpr float BACKGROUND_IN_SECONDS = 0.5f;
constexpr float BACKGROUND_OUT_SECONDS = 0.35f;
// The delay and the fade-out together last 0.3 + 0.35 = 0.65 seconds, the same as
// CLOSE_AFTER_SECONDS, so the overlay closes as the dimming ends. Change these three together.
constexpr float BACKGROUND_OUT_DELAY = 0.3f;
constexpr double REVEAL_GAP_SECONDS = 0.15;
constexpr double FLY_OUT_GAP_SECONDS = 0.1;
constexpr double CLOSE_AFTER_SECONDS = 0.65;
constexpr double DESTROY_AFTER_SECONDS = 0.01;
constexpr float CAPTIONS_SECONDS = 0.25f;
// The state the item's animator enters as the item leaves.
constexpr std::string_view CLAIM_TRIGGER = "claim";

// What stays between overlays for the life of the running game.
struct RewardClaimState {
    // Swapped for a fresh event when raised, so that a handler may subscribe to the next overlay's close.
    std::unique_ptr<engine::Event<>> onClose = std::make_unique<engine::Event<>>();
    bool showed = false;
};

RewardClaimState& State() {
    return engine::World::Current().State<RewardClaimState>();
}

void RaiseOnClose() {
    // The local pointer keeps the old event alive while its handlers run. A listener therefore
    // hears one close and must subscribe again for the next.
    const std::unique_ptr<engine::Event<>> raised = std::exchange(State().onClose, std::make_unique<engine::Event<>>());
    raised->Raise();
}

// The caller's grant runs here; were it to fail, the overlay must still go, or it would hold every tap for good.
void CallSafely(std::function<void()> call) {
    // An empty callback is allowed; calling an empty std::function would throw.
    if (!call) {
        return;
    }
    try {
        call();
    } catch (const std::exception& failure) {
        base::Log::Error(std::string("RewardClaim - the close callback failed: ") + failure.what());
    }
}

template <class T>
engine::Ref<T> InChildren(engine::Object& object) {
    return engine::Ref<T>(object.GetComponentInChildren<T>(true));
}

}  // namespace

RewardClaim* RewardClaim::Show(std::vector<GameItem> items, std::function<void()> onClose, float timeout,
                               bool backgroundEnabled, float yOffset) {
    // The game's own template, as the built-in popups are found: the overlay is where every reward is granted.
    const std::shared_ptr<const engine::Template> found = App::LoadPrefab(TEMPLATE);
    engine::Object* made = found ? &found->Instantiate() : nullptr;
    RewardClaim* claim = made != nullptr ? made->GetComponent<RewardClaim>() : nullptr;
    if (claim == nullptr) {
        // The template may exist without a RewardClaim on it; its instance is then removed so that
        // no dead overlay stays on screen.
        if (made != nullptr) {
            engine::Destroy(*made);
        }
        // Handing the reward over unseen beats losing it and leaving its caller waiting for ever.
        base::Log::Error("RewardClaim - the reward overlay \"" + std::string(TEMPLATE) + "\" is missing");
        CallSafely(std::move(onClose));
        RaiseOnClose();
        return nullptr;
    }
    // CR_Reveal reads the fields set from here on, so they must be in place before Start runs.
    claim->onClose = std::move(onClose);
    made->SetName(std::string(runtimeName));
    // An entry that a hand-written list left empty (null) stands for nothing.
    std::erase_if(items, [](const GameItem& item) { return item.key.empty(); });
    // Stored after the empty entries are gone, because the layout depends on the count: three
    // entries with one empty leave two, which are placed as a pair.
    claim->itemsData = std::move(items);
    claim->timeout = timeout;
    claim->yOffset = yOffset;
    // The hint shows when a tap is the only way on. With a timeout a tap still claims early, but
    // is not asked for.
    engine::SetActive(claim->tapHint, timeout <= 0);
    if (claim->background) {
        claim->background->SetEnabled(backgroundEnabled);
    }
    engine::SetActive(claim->captions, backgroundEnabled);
    return claim;
}

RewardClaim* RewardClaim::Find() {
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) {
        return nullptr;
    }
    // Finds the overlay by the name Show gave it, among the roots of the active scene. One already
    // being destroyed is passed over.
    for (const engine::Ref<engine::Object>& root : world->ActiveScene().Roots()) {
        if (root && !root->IsDestroying() && root->Name() == runtimeName) {
            return root->GetComponent<RewardClaim>();
        }
    }
    return nullptr;
}

// The reference is good until the next close, when that event is replaced and freed. Subscribe
// through it at once rather than keeping it.
engine::Event<>& RewardClaim::OnClose() {
    return *State().onClose;
}

bool RewardClaim::Showed() {
    // Unlike State(), this copes with having no world or no state yet, and answers false.
    const engine::World* world = engine::World::CurrentOrNull();
    const RewardClaimState* state = world != nullptr ? world->FindState<RewardClaimState>() : nullptr;
    return state != nullptr && state->showed;
}

engine::Vec2 RewardClaim::SlotPosition(std::size_t index, std::size_t count) {
    // Two items share the middle; otherwise the first row is centre, right, left and the second the same.
    static constexpr std::array<engine::Vec2, 6> GRID = {
        {{0, 0}, {SLOT, 0}, {-SLOT, 0}, {0, -SLOT}, {SLOT, -SLOT}, {-SLOT, -SLOT}}};
    // Worked through: with two items, index 0 goes to -PAIR_X and index 1 to +PAIR_X. With five,
    // index 3 starts the second row at {0, -SLOT} and index 4 sits right of it. An index of 6 or
    // more falls back to the centre.
    if (count == 2 && index < 2) {
        return {index == 0 ? -PAIR_X : PAIR_X, 0};
    }
    return index < GRID.size() ? GRID[index] : engine::Vec2{0, 0};
}

void RewardClaim::Start() {
    StartRoutine(CR_Reveal());
}

// Brings the items in one at a time, 0.15 seconds apart, so three items block claiming for about
// 0.45 seconds. The captions appear once the last gap has passed.
engine::Routine RewardClaim::CR_Reveal() {
    State().showed = true;
    isClaiming = false;
    engine::SetActive(itemTemplate, false);
    // The dimming is black whatever colour the template drew it in, and fades in from nothing.
    if (background) {
        background->SetColor(engine::CLEAR);
    }
    if (captions) {
        captions->SetAlpha(0);
    }
    itemInstances.clear();
    FadeBackground(BACKGROUND_ALPHA, BACKGROUND_IN_SECONDS);
    isCreating = true;
    for (std::size_t i = 0; i < itemsData.size(); ++i) {
        itemInstances.push_back(Reveal(itemsData[i], i, itemsData.size()));
        AudioManager::Play(SOUND);
        co_await engine::RealSeconds(REVEAL_GAP_SECONDS);
    }
    isCreating = false;
    FadeCaptions(1);
    // If the player taps during this wait, isClaiming is already set when the timer ends and the
    // late Claim does nothing.
    if (timeout > 0) {
        co_await engine::Seconds(timeout);
        Claim();
    }
}

RewardClaim::ItemInstance RewardClaim::Reveal(const GameItem& item, std::size_t index, std::size_t count) {
    // Returns an instance with empty references, which CR_Claim checks one by one, so the claim
    // still goes through with nothing to show.
    if (!itemTemplate || !itemsRoot) {
        return {};
    }
    engine::Object& root = engine::Instantiate(*itemTemplate, itemsRoot.Get());
    root.SetName("Item #" + std::to_string(index));
    ItemInstance instance{engine::Ref<engine::Object>(&root), InChildren<engine::motion::Animator>(root),
                          InChildren<engine::motion::Particles>(root), InChildren<ItemTemplate>(root)};
    if (instance.item) {
        instance.item->Setup(item.type(), item.quantity);
    }
    // The copy is made from a template that CR_Reveal switched off, so it must be switched on,
    // here after its content is set. It then travels from the centre to its slot.
    root.SetActive(true);
    root.GetTransform().SetLocalPosition({0, 0, 0});
    const engine::Vec2 slot = SlotPosition(index, count) + engine::Vec2{0, yOffset};
    Tween::LocalPosition(root, slot, easeInTime).SetEase(easeIn);
    return instance;
}

void RewardClaim::OnClick() {
    Claim();
}

void RewardClaim::Claim() {
    // Taps during the reveal are dropped because CR_Claim walks itemInstances across waits; a
    // push_back from CR_Reveal in the middle would invalidate that loop. The isClaiming check
    // keeps a second tap from starting the fly-out again.
    if (isClaiming || isCreating) {
        return;
    }
    isClaiming = true;
    StartRoutine(CR_Claim());
}

engine::Routine RewardClaim::CR_Claim() {
    FadeCaptions(0);
    for (const ItemInstance& instance : itemInstances) {
        if (instance.particles) {
            instance.particles->Stop();
        }
        if (instance.animator) {
            instance.animator->SetTrigger(CLAIM_TRIGGER);
        }
        if (instance.root) {
            Tween::LocalPosition(instance.root, EXIT, easeOutTime).SetEase(easeOut);
        }
        co_await engine::Seconds(FLY_OUT_GAP_SECONDS);
    }
    FadeBackground(0, BACKGROUND_OUT_SECONDS, BACKGROUND_OUT_DELAY);
    // The member is emptied before the call, so the grant cannot run twice. It runs while the
    // dimming is still up, ahead of the close event.
    CallSafely(std::exchange(onClose, nullptr));
    co_await engine::Seconds(CLOSE_AFTER_SECONDS);
    Close();
}

void RewardClaim::Close() {
    // Close can be reached from CR_Claim and through the bound "Close" method; the first call wins
    // and the listeners are raised once.
    if (std::exchange(closed, true)) {
        return;
    }
    // Cleared before the listeners run, so a handler that asks Showed() gets false.
    State().showed = false;
    RaiseOnClose();
    engine::Destroy(GetObject(), DESTROY_AFTER_SECONDS);
}

// An overlay that goes without closing (its scene unloading) takes its listeners with it.
void RewardClaim::OnDestroy() {
    // After a normal Close the listeners have been raised and replaced, and those now subscribed
    // are waiting for the next overlay, so they must not be cleared here.
    if (closed) {
        return;
    }
    engine::World* world = engine::World::CurrentOrNull();
    if (RewardClaimState* state = world != nullptr ? world->FindState<RewardClaimState>() : nullptr) {
        state->showed = false;
        state->onClose->Clear();
    }
}

void RewardClaim::FadeBackground(float alpha, float duration, float delay) {
    if (background) {
        Tween::Fade(*background, alpha, duration).SetDelay(delay);
    }
}

void RewardClaim::FadeCaptions(float alpha) {
    if (captions) {
        engine::ui::CanvasGroup* group = captions.Get();
        // Starts from the current alpha rather than a fixed value, so a fade-out that interrupts
        // the fade-in continues without a jump.
        Tween::Number(*group, group->Alpha(), alpha, CAPTIONS_SECONDS,
                      [group](float value) { group->SetAlpha(value); });
    }
}

void RewardClaim::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("background", background)
        .Add("itemsRoot", itemsRoot)
        .Add("itemTemplate", itemTemplate)
        .Add("captions", captions)
        .Add("tapHint", tapHint)
        .Add("easeIn", easeIn)
        .Add("easeInTime", easeInTime)
        .Add("easeOut", easeOut)
        .Add("easeOutTime", easeOutTime)
        .Method("OnClick", [this] { OnClick(); })
        .Method("Close", [this] { Close(); });
}

}  // namespace core
