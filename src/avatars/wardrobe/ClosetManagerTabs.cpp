// The wardrobe screen's top sections: their locks, the move from one outfit set to another, the unlock marks, and
// the popup of a timed wardrobe event.
#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "avatars/closet/Closet.h"
#include "avatars/skeletal/AvatarConfig.h"
#include "avatars/wardrobe/ClosetManager.h"
#include "avatars/wardrobe/ClosetTopSectionItem.h"
#include "avatars/wardrobe/options/ClosetSectionManager.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "core/util/Util.h"
#include "engine/motion/AnimationClip.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "home/library/BookInfo.h"
#include "home/library/LibraryData.h"

namespace core {

namespace {

using engine::motion::Ease;
using engine::motion::Tween;

// Each tab gets its lock, colour and visibility from InitSections; after that, a tap goes through
// SelectTopSection, which settles any bill before ChangeTopSection moves the highlight and the
// background strip. The transitioning flag turns taps away during the move, and is lowered by the
// highlight's arrival or, towards hair, by a routine that waits for the camera's zoom. The event
// popup follows the item being worn and is driven from the section and try-on code.
constexpr std::string_view SOUND_TAB = "Ui_Tap_Basic";
constexpr float STRIP_ORIGIN = -256;
constexpr float EVENT_POPUP_SECONDS = 0.25f;
// Under a quarter of an hour the countdown only says minutes are left.
constexpr std::int64_t LAST_MINUTES = 899;

// How long the highlight takes between two sets: the far tabs take longer.
struct SetMove {
    ClosetSection from;
    ClosetSection to;
    float seconds;
};
// The lookup matches from and to exactly, so each pair is listed in both directions with the same
// time. A pair that is absent, such as swimwear to partywear, takes the default of 0.3 seconds.
constexpr SetMove SET_MOVES[] = {
    {ClosetSection::hair, ClosetSection::partywear, 0.54f},   {ClosetSection::hair, ClosetSection::sleep, 0.72f},
    {ClosetSection::hair, ClosetSection::finale, 0.84f},      {ClosetSection::swimwear, ClosetSection::sleep, 0.54f},
    {ClosetSection::swimwear, ClosetSection::finale, 0.72f},  {ClosetSection::partywear, ClosetSection::hair, 0.54f},
    {ClosetSection::partywear, ClosetSection::finale, 0.54f}, {ClosetSection::sleep, ClosetSection::hair, 0.72f},
    {ClosetSection::sleep, ClosetSection::swimwear, 0.54f},   {ClosetSection::finale, ClosetSection::hair, 0.84f},
    {ClosetSection::finale, ClosetSection::swimwear, 0.72f},  {ClosetSection::finale, ClosetSection::partywear, 0.54f},
};
constexpr float DEFAULT_SET_MOVE = 0.3f;

float SetMoveSeconds(ClosetSection from, ClosetSection to) {
    for (const SetMove& move : SET_MOVES) {
        if (move.from == from && move.to == to) {
            return move.seconds;
        }
    }
    return DEFAULT_SET_MOVE;
}

void Tint(ClosetTopSectionItem& tab, engine::Color color) {
    if (engine::ui::Image* image = tab.GetImage()) {
        image->SetColor(color);
    }
}

void SetUsable(ClosetTopSectionItem& tab, bool usable) {
    if (engine::ui::Button* button = tab.GetButton()) {
        button->SetInteractable(usable);
    }
}

}  // namespace

// ---- Tab set-up

void ClosetManager::InitSections(ClosetSection opening, ClosetSection selected, bool lockOthers) {
    LibraryData* catalogue = App::Library();
    const std::shared_ptr<BookInfo> info = catalogue != nullptr ? catalogue->GetBookInfo(bookKey, false) : nullptr;
    Game* game = App::GetGame();
    const int playing = game != nullptr ? game->PlayingEpisode() : 0;
    for (const engine::Ref<ClosetTopSectionItem>& ref : topSections) {
        ClosetTopSectionItem* tab = ref.Get();
        if (tab == nullptr) {
            continue;
        }
        const std::string name = ClosetSectionName(tab->section);
        const bool isOpening = tab->section == opening;
        // In the home form a tab hidden by default appears only when the screen opens on it. In
        // the story form it goes on to the lock rules below.
        if (!lockOthers && tab->isHiddenByDefault && !isOpening) {
            tab->GetObject().SetActive(false);
            continue;
        }
        const int* unlocks = info != nullptr ? info->closetConfig.unlocks.Find(name) : nullptr;
        const int unlocksAt = unlocks != nullptr ? *unlocks : 0;
        // With an unlock at episode 5, playing episode 3 locks the tab and playing 5 opens it. A
        // set without an entry has 0 and is not held back, while a missing game counts as episode
        // 0. The opening tab is exempt, so the screen can always start on it.
        if (!isOpening && unlocksAt > 0 && playing < unlocksAt) {
            base::Log::Info(fmt::format("Locked <color=white>{0}</color> (Playing EP-{1:02}, Unlocks at EP-{2:02})",
                                        name, playing, unlocksAt));
            tab->LockSection(true, colorSectionLock);
            SetUsable(*tab, false);
            continue;
        }
        // Hair is left out of lockOthers, so the face-and-hair set stays usable in a story; only
        // its unlock episode can lock it. A locked tab gets its colour through LockSection, hence
        // the tint for unlocked ones alone.
        if (!isOpening && tab->section != ClosetSection::hair) {
            tab->LockSection(lockOthers, colorSectionLock);
            if (!lockOthers) {
                Tint(*tab, colorSectionUnselect);
            }
            SetUsable(*tab, !lockOthers);
        } else {
            tab->LockSection(false, colorSectionLock);
            Tint(*tab, tab->section == selected ? engine::WHITE : colorSectionUnselect);
            SetUsable(*tab, true);
            if (isOpening) {
                tab->GetObject().SetSiblingIndex(1);
            }
        }
        // This test comes last and makes no exception for the opening tab, so a section disabled
        // by the avatar's configuration is hidden even there.
        if (avatarConfigs != nullptr &&
            std::find(avatarConfigs->disabledSections.begin(), avatarConfigs->disabledSections.end(), name) !=
                avatarConfigs->disabledSections.end()) {
            tab->GetObject().SetActive(false);
        }
    }
}

// ---- Changing the outfit set

void ClosetManager::SelectTopSection(ClosetSection section) {
    // The sound comes before the guard, so a tap ignored during a move is still heard.
    AudioManager::Play(SOUND_TAB);
    if (transitioning || closed) {
        return;
    }
    if (!CartHasItems()) {
        ChangeTopSection(section);
        return;
    }
    // Paying keeps the player in the set; refusing takes the tried items back and moves on.
    const engine::Ref<ClosetManager> self(*this);
    CheckOut(nullptr, [self, section] {
        if (ClosetManager* screen = self.Get()) {
            screen->EmptyCart();
            screen->ChangeTopSection(section);
        }
    });
}

void ClosetManager::ChangeTopSection(ClosetSection section) {
    transitioning = true;
    if (sectionName) {
        sectionName->SetText(App::T("closet_" + ClosetSectionName(section)));
    }
    const float highlightX = HighlightTarget(section);
    const float stripX = StripTarget(section);
    for (const engine::Ref<ClosetTopSectionItem>& tab : topSections) {
        // Locked tabs are skipped so that they keep their lock colour.
        if (tab && !tab->isLocked) {
            Tint(*tab, colorSectionUnselect);
        }
    }
    // The old set is read before currentSet is overwritten below; both the zoom test and the
    // duration need it.
    const ClosetSection from = currentSet;
    const bool zooms = section == ClosetSection::hair || from == ClosetSection::hair;
    if (zooms) {
        StartRoutine(ClearTransitionAfterZoom());
    }
    const float seconds = SetMoveSeconds(from, section);
    const engine::Ref<ClosetManager> self(*this);
    // Towards hair the arrival leaves the flag up, because the zoom may outlast the highlight, and
    // ClearTransitionAfterZoom lowers it. Towards any other set the arrival lowers it. Without a
    // highlight to animate, this runs at once, or the tabs would stay blocked.
    auto arrive = [self, section] {
        if (ClosetManager* screen = self.Get()) {
            screen->currentSelected = section;
            screen->currentSet = section;
            screen->dressType = Util::DressTypeBySection(section);
            if (section != ClosetSection::hair) {
                screen->transitioning = false;
            }
        }
    };
    if (highlight) {
        Tween::AnchoredX(highlight, highlightX, seconds).SetEase(Ease::OutQuint).OnComplete(arrive);
    } else {
        arrive();
    }
    // Hair does not move the strip, which stays at the last outfit set's background.
    if (section != ClosetSection::hair && backgroundContainer) {
        Tween::AnchoredX(backgroundContainer, stripX, seconds).SetEase(Ease::OutQuint);
    }
    // Assigned now rather than on arrival, so that the new set is already current when the section
    // manager is asked for its sections.
    currentSet = section;
    if (sectionManager) {
        sectionManager->Select(section);
        sectionManager->ShowSectionsBySet();
    }
    if (ClosetTopSectionItem* tab = FirstTab(section)) {
        Tint(*tab, engine::WHITE);
    }
}

engine::Routine ClosetManager::ClearTransitionAfterZoom() {
    // The clip is loaded only for its length; nothing is played here. With no clip the wait is
    // zero seconds and the flag drops as soon as the routine resumes.
    const std::shared_ptr<const engine::motion::AnimationClip> clip =
        closetZoomAnim.empty() ? nullptr : engine::motion::AnimationClip::Load(closetZoomAnim);
    co_await engine::Seconds(clip != nullptr ? clip->length : 0);
    transitioning = false;
}

ClosetTopSectionItem* ClosetManager::FirstTab(ClosetSection section) const {
    for (const engine::Ref<ClosetTopSectionItem>& tab : topSections) {
        if (tab && tab->section == section) {
            return tab.Get();
        }
    }
    return nullptr;
}

float ClosetManager::HighlightTarget(ClosetSection section) const {
    const ClosetTopSectionItem* tab = FirstTab(section);
    return tab != nullptr ? tab->GetObject().GetTransform().AnchoredPosition().x : 0;
}

float ClosetManager::StripTarget(ClosetSection section) const {
    const ClosetTopSectionItem* tab = FirstTab(section);
    if (tab == nullptr || !tab->background) {
        return 0;
    }
    // The strip moves opposite to the background's own offset, to bring it to the origin: a
    // background at x 100 gives -356, one at -256 gives 0.
    return STRIP_ORIGIN - tab->background->GetTransform().LocalPosition().x;
}

// ---- Marks and the event popup

void ClosetManager::OnCurrentUnlockChange() {
    const std::vector<ClosetSection> unlocked = Closet::UnlockedSections();
    for (const engine::Ref<ClosetTopSectionItem>& tab : topSections) {
        if (tab) {
            tab->OnClosetItemUnlock(unlocked);
        }
    }
}

void ClosetManager::UpdateEventPopup(ClosetSection section, const std::string& item) {
    if (!eventPopup) {
        return;
    }
    try {
        // A scale still running from the previous item would pull against the new one when options
        // are tapped quickly, so it is stopped first.
        engine::motion::TweenSystem::Of().KillTweensOf(*eventPopup);
        Game* game = App::GetGame();
        const auto event = Closet::IsClosetEventItem(section, item);
        if (event && game != nullptr && !game->ClosetItem_Owned(section, item)) {
            // SectionSelect switches the popup off outright, so growing its scale alone would not
            // bring it back.
            eventPopup->SetActive(true);
            std::string left;
            const std::int64_t seconds = NetworkTime::SecondsTo(event->endTS, &left, false, true, false);
            // At 900 seconds the text from SecondsTo is kept; at 899 or less, zero and negative
            // values included, it is replaced before going into the label.
            if (seconds <= LAST_MINUTES) {
                left = "Minutes";
            }
            if (eventTx) {
                eventTx->SetText(base::ReplaceAll(event->label, "{timeOut}", left));
            }
            Tween::Scale(eventPopup, 1, EVENT_POPUP_SECONDS).SetEase(Ease::InExpo);
        } else {
            // An item that is owned or belongs to no event shrinks the popup to nothing but leaves
            // the object active.
            Tween::Scale(eventPopup, 0, EVENT_POPUP_SECONDS).SetEase(Ease::InOutBack);
        }
    } catch (const std::exception& failure) {
        // A failure here is only logged, so it cannot interrupt SectionSelect, which calls this
        // outside any try block before it has updated currentSelected.
        base::Log::Warning(std::string("ClosetManager: event popup: ") + failure.what());
    }
}

}  // namespace core
