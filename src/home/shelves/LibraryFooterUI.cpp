/*
 * Runs a row of tabs: which one is lit, where the highlight sits and when a tap may change either.
 * Initialize wires the buttons and selects the home tab, and a routine places the highlight after
 * layout. A tap passes through DoTransition to AnimateSelection, which slides the highlight,
 * starts a timer and sends the click event. Transitioning turns further tab changes away until
 * FinishTransition clears it, at the timer's end or when the footer is enabled or disabled.
 * SelectAfterTransition waits for that lock and then uses the same animation.
 */
#include "home/shelves/LibraryFooterUI.h"

#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/app/Runner.h"
#include "core/audio/AudioManager.h"
#include "core/profile/Game.h"
#include "economy/phone/BadgeManager.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "home/preview/BookPreviewCanvasUI.h"
#include "home/runner/RunnerLibrary.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<LibraryFooterUI>("LibraryFooterUI");

constexpr engine::Color LIT = engine::WHITE;

void WarnNoTab(std::string_view key) {
    base::Log::Warning("Unable to find Footer Item Key: " + std::string(key));
}

// A missing child gives an empty reference instead of a failure, so a tab may lack a part; the
// code that uses the part tests for it.
template <class T>
engine::Ref<T> PartOf(engine::Object& tab, std::string_view child) {
    engine::Object* found = tab.Find(child);
    return engine::Ref<T>(found != nullptr ? found->GetComponent<T>() : nullptr);
}

engine::Ref<engine::Object> ChildOf(engine::Object& tab, std::string_view child) {
    return engine::Ref<engine::Object>(tab.Find(child));
}
}  // namespace

void LibraryFooterItem::SetColorFX(engine::Color color) {
    if (icon) {
        icon->SetColor(color);
    }
    if (shadow) {
        shadow->SetColor(color);
    }
    if (label) {
        label->SetColor(color);
    }
}

// Icon, label and lock are found by the child's name, so renaming one of those children loses the
// part. Shadow and badge are found by type anywhere below the tab.
void LibraryFooterItem::FillFrom(engine::Object& tab) {
    button = engine::Ref<engine::ui::Button>(tab.GetComponent<engine::ui::Button>());
    rcButton = engine::Ref<engine::Object>(tab);
    icon = PartOf<engine::ui::Image>(tab, "Icon");
    label = PartOf<engine::ui::Text>(tab, "Label");
    shadow = engine::Ref<engine::ui::Shadow>(tab.GetComponentInChildren<engine::ui::Shadow>(true));
    badge = engine::Ref<badgeManager>(tab.GetComponentInChildren<badgeManager>(true));
    lockItem = ChildOf(tab, "Lock");
}

void LibraryFooterUI::Start() {
    Initialize("");
}

void LibraryFooterUI::Initialize(const std::string& bookKey) {
    currentBook = bookKey;
    for (std::size_t index = 0; index < items.size(); ++index) {
        LibraryFooterItem& item = items[index];
        item.SetIndex(static_cast<int>(index));
        // Every tab is dimmed before home is lit, so a repeated call leaves no earlier selection
        // lit.
        item.SetColorFX(contrast);
        if (item.button) {
            // The handler holds its own copy of the key, not a reference into items, whose
            // elements can be replaced.
            item.button->AnswerWith([this, key = item.key] { ButtonSectionSelected(key); });
        }
    }
    currentSelected = HOME;
    ColorItem(HOME, LIT);
    initialized = true;
    PlaceSelection();
}

void LibraryFooterUI::OnEnable() {
    FinishTransition();
    // placingSelection is still set when the placing routine has not reached its end, so the
    // placing starts over.
    if (initialized && placingSelection) {
        PlaceSelection();
    }
}

void LibraryFooterUI::OnDisable() {
    // Settles a running slide at once: the tab is lit and the lock released without waiting for
    // the timer.
    FinishTransition();
}

void LibraryFooterUI::PlaceSelection() {
    placingSelection = true;
    StartRoutine(CR_PlaceSelection());
}

engine::Routine LibraryFooterUI::CR_PlaceSelection() {
    // The tabs have their places once the next frame has been laid out.
    co_await engine::NextFrame();
    co_await engine::EndOfFrame();
    LibraryFooterItem* home = GetFooterItem(HOME);
    if (selection && home != nullptr && home->rcButton) {
        engine::Transform& highlight = selection->GetTransform();
        const engine::Vec3 position = highlight.LocalPosition();
        // Only x and the width follow the home tab; the highlight keeps its own height and depth.
        highlight.SetLocalPosition({SelectionXFor(*home), position.y, position.z});
        engine::ui::SetSizeAlong(highlight, 0, home->rcButton->GetTransform().LocalRect().width);
    }
    placingSelection = false;
    Transitioning = false;
}

void LibraryFooterUI::ButtonSectionSelected(const std::string& itemKey) {
    // While the preview opens or closes a tap is dropped without a sound. During a slide the sound
    // still plays, but the selection stays.
    if (PreviewBusy()) {
        return;
    }
    AudioManager::Play(RunnerLibrary::SOUND_TAP);
    if (!Transitioning) {
        DoTransition(itemKey);
    }
}

LibraryFooterItem* LibraryFooterUI::GetFooterItem(std::string_view key) {
    for (LibraryFooterItem& item : items) {
        if (base::EqualsIgnoreCase(item.key, key)) {
            return &item;
        }
    }
    return nullptr;
}

void LibraryFooterUI::DoTransition(const std::string& key) {
    if (base::EqualsIgnoreCase(key, currentSelected)) {
        return;
    }
    LibraryFooterItem* item = GetFooterItem(key);
    if (item == nullptr) {
        // Locking the footer for a tab that is not there would keep it locked.
        WarnNoTab(key);
        return;
    }
    Transitioning = true;
    // currentSelected still names the tab being left, as AnimateSelection replaces it further
    // down. This check must therefore stay ahead of that call.
    if (currentSelected == CLOSET) {
        if (Game* game = App::GetGame()) {
            game->Save(false, true);
        }
    }
    AnimateSelection(*item);
    if (key != HOME && bookPreviewCanvasUI) {
        bookPreviewCanvasUI->AnimateRoot(key);
    }
}

void LibraryFooterUI::AnimateSelection(LibraryFooterItem& item) {
    // The old tab has to be dimmed before currentSelected is overwritten below.
    ColorItem(currentSelected, contrast);
    if (selection && item.rcButton) {
        engine::motion::Tween::LocalX(*selection, SelectionXFor(item), static_cast<float>(SELECTION_SECONDS))
            .SetEase(engine::motion::Ease::OutQuint);
    }
    // A timer left over from an earlier slide would light the tab and release the lock too early
    // for this one.
    if (transitionTimer) {
        StopRoutine(transitionTimer);
    }
    timingTransition = true;
    transitionTimer = StartRoutine(CR_TransitionTimer());
    currentSelected = item.key;
    // Sent last, so whoever hears it finds the new tab selected and its timer running.
    SendClick(CoreEvent{std::string(CLICK_FOOTER), item.key, nullptr});
}

engine::Routine LibraryFooterUI::CR_TransitionTimer() {
    // The two waits add up to SELECTION_SECONDS. The share sets when the tab lights up: 0.25 would
    // light it a quarter of the way through, and the lock would last to the end.
    co_await engine::Seconds(LIGHT_UP_SHARE * SELECTION_SECONDS);
    ColorItem(currentSelected, LIT);
    co_await engine::Seconds((1 - LIGHT_UP_SHARE) * SELECTION_SECONDS);
    transitionTimer = {};
    FinishTransition();
}

void LibraryFooterUI::FinishTransition() {
    // Lets enable, disable and the timer all call this freely: only the first call after a slide
    // began does anything.
    if (!timingTransition) {
        return;
    }
    timingTransition = false;
    // Needed when the slide is cut short before the timer's first wait has ended; otherwise the
    // tab is lit already.
    ColorItem(currentSelected, LIT);
    Transitioning = false;
}

void LibraryFooterUI::SelectAfterTransition(const std::string& itemKey) {
    StartRoutine(CR_SelectAfterTransition(itemKey));
}

// The key is taken by value because the routine outlives the call that started it.
engine::Routine LibraryFooterUI::CR_SelectAfterTransition(std::string itemKey) {
    while ((bookPreviewCanvasUI && bookPreviewCanvasUI->Opening) || Transitioning) {
        co_await engine::NextFrame();
    }
    if (LibraryFooterItem* item = GetFooterItem(itemKey)) {
        // The lock is taken in the same step that saw it free, with no wait between, so no tap can
        // slip in.
        Transitioning = true;
        AnimateSelection(*item);
    } else {
        WarnNoTab(itemKey);
    }
}

void LibraryFooterUI::RefreshBadges(bool animated) {
    for (const engine::Ref<badgeManager>& badge : categoryBadgeList) {
        if (badge) {
            badge->Refresh(animated);
        }
    }
    for (const LibraryFooterItem& item : items) {
        if (item.badge) {
            item.badge->Refresh(animated);
        }
    }
}

void LibraryFooterUI::DisableCharactersIsEmpty(engine::ui::Button& button) {
    LibraryData* library = App::Library();
    const RunnerLibrary* runner = RunnerLibrary::GetInstance();
    // The checks run left to right: the cards are asked for only once library, runner and book
    // info are there. The button is switched both ways, so it comes back when cards appear.
    const bool cards = library != nullptr && runner != nullptr && library->GetBookInfo(currentBook, false) != nullptr &&
                       !runner->GetCharacterCards(currentBook).empty();
    button.SetInteractable(cards);
}

double LibraryFooterUI::DurationAnimation(std::string_view) {
    // Every tab's slide takes the same time, so the key is ignored.
    return SELECTION_SECONDS;
}

bool LibraryFooterUI::PreviewBusy() const {
    return bookPreviewCanvasUI && (bookPreviewCanvasUI->Opening || bookPreviewCanvasUI->Closing);
}

void LibraryFooterUI::ColorItem(std::string_view key, engine::Color color) {
    if (LibraryFooterItem* item = GetFooterItem(key)) {
        item->SetColorFX(color);
    } else {
        WarnNoTab(key);
    }
}

// Needs selection and the item's rcButton to be set; the callers test both. The tab's world
// position is turned into the space of the highlight's parent, since the result is used as a local
// x.
float LibraryFooterUI::SelectionXFor(const LibraryFooterItem& item) const {
    const engine::Object* parent = selection->Parent();
    const engine::Vec2 world = item.rcButton->GetTransform().WorldPosition();
    return parent != nullptr ? parent->GetTransform().WorldToLocal().Apply(world).x : world.x;
}

void LibraryFooterUI::Bind(engine::Fields& fields) {
    engine::Component::Bind(fields);
    fields.Add("bookPreviewCanvasUI", bookPreviewCanvasUI)
        .Add("items", items)
        .Add("categoryBadgeList", categoryBadgeList)
        .Add("selection", selection)
        .Add("contrast", contrast)
        .Add("lockedColor", lockedColor);
}

}  // namespace core

namespace engine {

// Reads tabs as key=#reference, split by spaces. "a=#7 b=#9" gives key "a" with reference "7",
// then "b" with "9"; extra spaces are skipped. An entry without a key, without "=#" or with
// nothing after it fails the parse, and value is then left untouched.
bool FieldTraits<std::vector<core::LibraryFooterItem>>::Parse(std::string_view text,
                                                              std::vector<core::LibraryFooterItem>& value,
                                                              FieldContext& context, int line) {
    std::vector<std::pair<std::string, std::string>> tabs;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) {
            const std::string_view entry = text.substr(start, end - start);
            const std::size_t equals = entry.find("=#");
            if (equals == 0 || equals == std::string_view::npos || equals + 2 == entry.size()) {
                return false;
            }
            tabs.emplace_back(entry.substr(0, equals), entry.substr(equals + 2));
        }
        start = end + 1;
    }
    value.assign(tabs.size(), {});
    for (std::size_t index = 0; index < tabs.size(); ++index) {
        value[index].key = tabs[index].first;
        // The tab's object is filled in later, through a reference to the vector, which must still
        // exist by then. The index is looked up again at that point, in case the list has become
        // shorter.
        context.DeferReference(tabs[index].second, line, [&value, index](Object& tab) {
            if (index < value.size()) {
                value[index].FillFrom(tab);
            }
            return true;
        });
    }
    return true;
}

}  // namespace engine
