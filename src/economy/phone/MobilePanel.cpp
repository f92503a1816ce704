/*
 * Runs the phone's tabbed panel: the panel opens one tab at a time, and a tab fills its page with
 * quest tiles, inbox messages or a countdown to the next daily set. A tab click or the panel's
 * opening goes through SelectWhere, which closes the other tabs and calls Select on the chosen
 * one; Select leads to Rebuild, at once or when the tab is next enabled. Pages are rebuilt from
 * the current quest or inbox data, and tiles are copies of a template placed beside it. Slow work
 * runs as routines on the tab, which a rebuild of a quest page stops before starting its own.
 */
#include "economy/phone/MobilePanel.h"

#include <algorithm>

#include "base/Log.h"
#include "base/Text.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/time/NetworkTime.h"
#include "economy/inbox/InboxItemPanel.h"
#include "economy/quests/QuestItemPanel.h"
#include "engine/motion/EaseField.h"
#include "engine/motion/Tween.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"

namespace core {

namespace {
const bool registered = engine::RegisterComponent<MobileTab>("MobileTab") &&
                        engine::RegisterComponent<MobileTabInbox>("MobileTabInbox") &&
                        engine::RegisterComponent<MobilePanel>("MobilePanel");

constexpr std::string_view SOUND_TAP = "Ui_Tap_Basic";
// The one progress event the panel hears: a step of the daily set's collect-them-all quest.
constexpr std::string_view CATCH_EM_ALL = "catchemall";

// Tiles grow in one after another.
constexpr float SPAWN_FIRST = 0.05f;
constexpr float SPAWN_STEP = 0.05f;
constexpr float SPAWN_TIME = 0.1f;

// Quest priorities: a tier that waits to be claimed, below it the progress in tenths, then the hidden quests and
// the finished ones.
constexpr int PRIORITY_CLAIMABLE = 10;
constexpr int PRIORITY_HIDDEN = -1;
constexpr int PRIORITY_CLAIMED = -2;
constexpr int PROGRESS_STEPS = 10;

constexpr double CLEAN_DELAY = 0.25;
constexpr float SHRINK_SECONDS = 0.25f;
constexpr float SHRINK_STEP = 0.05f;
constexpr double COUNTDOWN_AFTER_CLEAN = 0.5;
constexpr double COUNTDOWN_STEP = 0.5;

// The last tab chosen, for the life of the running game.
struct PanelState {
    std::string static_lastTab;
};

PanelState& State() {
    return engine::World::Current().State<PanelState>();
}

float SpawnDelay(std::size_t index) {
    // The first tile waits 0.05 s and the fourth, at index 3, 0.2 s.
    return static_cast<float>(index) * SPAWN_STEP + SPAWN_FIRST;
}

Quest::GroupStatus GroupStatusOf(Quest::Group group) {
    Quest* quests = Quest::Instance();
    return quests != nullptr ? quests->GetGroupStatusList(group) : Quest::GroupStatus{};
}

std::string CountdownText(std::string_view countdown) {
    return App::T("mobile_dailyComplete") + "\n\n<size=60><color=#5522aaff>" + std::string(countdown) +
           "</color></size>";
}
}  // namespace

// --- A tab ---

void MobileTab::Start() {
    // The template is there to be copied and is not itself shown as a tile.
    engine::SetActive(mainPageTemplate, false);
}

void MobileTab::OnEnable() {
    // Makes up for a Select that came while the tab was not running. The flag is cleared first, so
    // one such Select gives one rebuild.
    if (rebuildPending) {
        rebuildPending = false;
        Rebuild();
    }
}

void MobileTab::Unselect() {
    engine::SetActive(selected, false);
    engine::SetActive(mainPage, false);
}

void MobileTab::Select() {
    engine::SetActive(selected, true);
    engine::SetActive(mainPage, true);
    AudioManager::Play(SOUND_TAP);
    // Its routines would not start before the tab runs.
    if (IsActiveAndEnabled()) {
        Rebuild();
    } else {
        rebuildPending = true;
    }
}

void MobileTab::Rebuild() {
    // Any other key builds nothing here; the inbox tab has a Rebuild of its own.
    if (key == DAILY) {
        ShowDaily(GroupStatusOf(Quest::Group::daily));
    } else if (key == QUEST) {
        ShowQuests(GroupStatusOf(Quest::Group::global));
    }
}

void MobileTab::ShowDaily(const Quest::GroupStatus& group) {
    ClearTiles();
    engine::SetActive(areaTx, false);
    // A rebuilt page ends the countdown it had, whatever it shows now.
    StopAllRoutines();
    // With the whole set claimed, the countdown to the next one takes the place of the tiles.
    if (group.IsAllClaimed()) {
        StartCountdown(group.dailyGroup.unlockTS);
        return;
    }
    for (std::size_t index = 0; index < group.list.size(); ++index) {
        SpawnQuestTile(group.list[index], index);
    }
}

void MobileTab::ShowQuests(const Quest::GroupStatus& group) {
    ClearTiles();
    std::vector<Quest::QuestStatusInfo> ordered = SortByPriority(group.list);
    // A spawn still under way would go on adding its remaining tiles to the new page.
    StopAllRoutines();
    // The list is moved into the routine, which goes on over later frames, when this function's
    // own variables are gone.
    StartRoutine(CR_SpawnOnePerFrame(std::move(ordered)));
}

engine::Routine MobileTab::CR_SpawnOnePerFrame(std::vector<Quest::QuestStatusInfo> list) {
    for (std::size_t index = 0; index < list.size(); ++index) {
        SpawnQuestTile(list[index], index);
        co_await engine::NextFrame();
    }
}

int MobileTab::QuestPriority(const Quest::QuestStatusInfo& status) {
    // Tested before anything else, so a finished quest goes last whatever its value or its hidden
    // flag.
    if (status.tier == -1) {
        return PRIORITY_CLAIMED;
    }
    // Multiplied before dividing, as these are whole numbers: 2 of 3 gives 20 / 3 = 6, where 2 / 3
    // would already be 0. A target of 0 counts as no progress.
    const int progress = status.require != 0 ? status.value * PROGRESS_STEPS / status.require : 0;
    // A quest at or past its target shows Collect, hidden or not, so it sorts with the claimable ones.
    if (status.IsClaimable()) {
        // At least 10, which keeps it above a quest at 9 of 10 (priority 9). One far past its
        // target ranks higher still: 25 of 10 gives 25.
        return std::max(PRIORITY_CLAIMABLE, progress);
    }
    if (status.hidden) {
        return PRIORITY_HIDDEN;
    }
    return progress;
}

std::vector<Quest::QuestStatusInfo> MobileTab::SortByPriority(std::vector<Quest::QuestStatusInfo> list) {
    // Stable, so quests of equal priority keep the order of the group's list and do not swap
    // places between rebuilds.
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return QuestPriority(a) > QuestPriority(b); });
    return list;
}

void MobileTab::SpawnQuestTile(const Quest::QuestStatusInfo& status, std::size_t index) {
    engine::Object* tile = SpawnTile();
    QuestItemPanel* panel = tile != nullptr ? tile->GetComponent<QuestItemPanel>() : nullptr;
    if (panel == nullptr) {
        return;
    }
    // Looked up through the tab's parents, as a tab holds no reference to its panel.
    panel->mobilePanel = engine::Ref<MobilePanel>(GetObject().GetComponentInParent<MobilePanel>());
    panel->Setup(status, SpawnDelay(index), SPAWN_TIME, key);
}

engine::Object* MobileTab::SpawnTile() {
    if (!mainPageTemplate || mainPageTemplate->Parent() == nullptr) {
        return nullptr;
    }
    engine::Object& tile = engine::Instantiate(*mainPageTemplate, mainPageTemplate->Parent());
    return &tile;
}

// Gives a list of its own rather than the parent's children, so callers can destroy tiles while
// walking it.
std::vector<engine::Ref<engine::Object>> MobileTab::Tiles() const {
    std::vector<engine::Ref<engine::Object>> tiles;
    if (!mainPageTemplate || mainPageTemplate->Parent() == nullptr) {
        return tiles;
    }
    for (const engine::Ref<engine::Object>& child : mainPageTemplate->Parent()->Children()) {
        // The template must survive ClearTiles. A tile being destroyed can still be among the
        // children, and UpdateTile could otherwise pick it over its replacement of the same name.
        if (child && child.Get() != mainPageTemplate.Get() && !child->IsDestroying()) {
            tiles.push_back(child);
        }
    }
    return tiles;
}

void MobileTab::ClearTiles() {
    for (const engine::Ref<engine::Object>& tile : Tiles()) {
        engine::Destroy(*tile);
    }
}

bool MobileTab::UpdateTile(std::string_view tileName, const Quest::QuestStatusInfo& status) {
    for (const engine::Ref<engine::Object>& tile : Tiles()) {
        // The caller builds the name from the tab's key and the category, whose case may differ
        // from the tile's.
        if (!base::EqualsIgnoreCase(tile->Name(), tileName)) {
            continue;
        }
        if (auto* panel = tile->GetComponent<QuestItemPanel>()) {
            panel->UpdateProgress(status);
            return true;
        }
    }
    return false;
}

void MobileTab::CleanUp() {
    StartRoutine(CR_CleanUp());
}

engine::Routine MobileTab::CR_CleanUp() {
    base::Log::Info("Clean Tab:" + key);
    co_await engine::Seconds(CLEAN_DELAY);
    // Collected after the pause, so the tiles that shrink are those present now, not those at the
    // call.
    const std::vector<engine::Ref<engine::Object>> tiles = Tiles();
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        // The tiles shrink to nothing but are not destroyed here; ClearTiles removes them at the
        // next rebuild.
        engine::motion::Tween::Scale(*tiles[index], 0, SHRINK_SECONDS)
            .SetEase(engine::motion::Ease::OutQuint)
            .SetDelay(static_cast<float>(index) * SHRINK_STEP);
    }
    // Six tiles just fit in this wait: the last starts at 5 × 0.05 = 0.25 s and takes 0.25 s more.
    co_await engine::Seconds(COUNTDOWN_AFTER_CLEAN);
    // The group is read again after the waits, so the countdown uses the unlock time known now.
    StartCountdown(GroupStatusOf(Quest::Group::daily).dailyGroup.unlockTS);
}

void MobileTab::StartCountdown(std::int64_t unlockTS) {
    // Without a text to write to there is no countdown, and so no automatic rebuild at its end.
    if (areaTx) {
        StartRoutine(CR_Countdown(unlockTS));
    }
}

engine::Routine MobileTab::CR_Countdown(std::int64_t unlockTS) {
    // A set whose time had already passed when the count began is not taken for one that has just ended: listing
    // it again would find the same set and start over at once, round and round.
    bool counted = false;
    while (areaTx) {
        std::string countdown;
        const std::int64_t left = NetworkTime::SecondsTo(unlockTS, &countdown, true, true, false);
        // At exactly 0 the last text stays and the loop looks again half a second later; only a
        // time already past ends it.
        if (left < 0) {
            break;
        }
        if (left > 0) {
            counted = true;
            engine::SetActive(areaTx, true);
            areaTx->SetText(CountdownText(countdown));
        }
        co_await engine::Seconds(COUNTDOWN_STEP);
    }
    // Only a tab still chosen is rebuilt. Select comes last because the daily rebuild stops all
    // the tab's routines, this one included.
    if (counted && selected && selected->ActiveSelf()) {
        Select();
    }
}

void MobileTab::Bind(engine::Fields& fields) {
    engine::Component::Bind(fields);
    fields.Add("key", key)
        .Add("selected", selected)
        .Add("mainPage", mainPage)
        .Add("mainPageTemplate", mainPageTemplate)
        .Add("btt", btt)
        .Add("areaTx", areaTx);
}

// --- The inbox tab ---

void MobileTabInbox::Select() {
    MobileTab::Select();
}

void MobileTabInbox::Rebuild() {
    const Inbox* inbox = Inbox::Instance();
    // Without an inbox the list is empty, so the page shows its empty notice.
    ShowMessages(inbox != nullptr ? inbox->GetData() : std::vector<Inbox::InboxItem>{});
}

void MobileTabInbox::ShowMessages(const std::vector<Inbox::InboxItem>& messages) {
    ClearTiles();
    base::Log::Info("Found #" + std::to_string(messages.size()) + " items in the Inbox");
    engine::SetActive(emptyInbox, messages.empty());
    // Unlike the quest tiles, these are all made in one frame; only their delays stagger them.
    for (std::size_t index = 0; index < messages.size(); ++index) {
        engine::Object* tile = SpawnTile();
        if (InboxItemPanel* panel = tile != nullptr ? tile->GetComponent<InboxItemPanel>() : nullptr) {
            panel->Setup(messages[index], SpawnDelay(index), SPAWN_TIME, key);
        }
    }
}

void MobileTabInbox::Bind(engine::Fields& fields) {
    MobileTab::Bind(fields);
    fields.Add("emptyInbox", emptyInbox);
}

// --- The panel ---

const std::string& MobilePanel::LastTab() {
    return State().static_lastTab;
}

void MobilePanel::OnEnable() {
    for (const engine::Ref<MobileTab>& tab : tabs) {
        if (!tab) {
            continue;
        }
        if (tab->btt) {
            // The key is copied into the handler, so a click selects by the key the tab had when
            // the panel opened.
            tab->btt->AnswerWith([this, key = tab->key] { OnTabClick(key); });
        }
        // All tabs are closed first; the selection at the end opens one.
        tab->Unselect();
    }
    for (const engine::Ref<engine::ui::LayoutElement>& header : headers) {
        if (!header) {
            continue;
        }
        // Set at once, so that the header does not show its previous height before the animation's
        // first step.
        header->SetMin({header->Min().x, HEADER_FROM});
        engine::motion::Tween::Number(*header, HEADER_FROM, HEADER_TO, HEADER_SECONDS, [header](float height) {
            // The header may be gone before the animation ends.
            if (header) {
                header->SetMin({header->Min().x, height});
            }
        }).SetEase(easeMode);
    }
    // The fallback serves the first opening, when no tab is remembered, and a remembered key that
    // no tab has.
    if (!DoSelection(State().static_lastTab)) {
        DoSelection(MobileTab::QUEST);
    }
}

bool MobilePanel::SelectWhere(std::string_view tabKey, bool ignoreCase) {
    // Only the wanted key is lower-cased, "Daily" to "daily"; the tabs' keys are compared as they
    // stand, so this way finds just those written in lower case.
    const std::string wanted = ignoreCase ? base::ToLower(tabKey) : std::string(tabKey);
    const auto found = std::find_if(tabs.begin(), tabs.end(),
                                    [&wanted](const engine::Ref<MobileTab>& tab) { return tab && tab->key == wanted; });
    if (found == tabs.end()) {
        return false;
    }
    // Remembered only once a tab is found, so an unknown key leaves the last choice as it was.
    State().static_lastTab = wanted;
    for (const engine::Ref<MobileTab>& tab : tabs) {
        // The others are closed before the chosen one opens, so two pages are not left open
        // together.
        if (tab && tab.Get() != found->Get()) {
            tab->Unselect();
        }
    }
    (*found)->Select();
    return true;
}

bool MobilePanel::DoSelection(std::string_view tabKey) {
    return !tabKey.empty() && SelectWhere(tabKey, true);
}

void MobilePanel::OnTabClick(const std::string& tabKey) {
    SelectWhere(tabKey, false);
}

void MobilePanel::CleanTab(std::string_view tabKey) {
    const std::string wanted = base::ToLower(tabKey);
    for (const engine::Ref<MobileTab>& tab : tabs) {
        if (tab && tab->key == wanted) {
            tab->CleanUp();
            return;
        }
    }
}

bool MobilePanel::UpdateItem(const CoreEvent& event) {
    // Other events change no tile, and the answer is true for them as well.
    if (event.eventCode == CATCH_EM_ALL) {
        UpdateTabItem(Quest::Group::daily, Quest::Category::catchemall);
    }
    return true;
}

void MobilePanel::UpdateTabItem(Quest::Group group, Quest::Category category) {
    const std::string groupName = Quest::GroupName(group);
    const std::string categoryName = Quest::CategoryName(category);
    const std::string tabKey = base::ToLower(groupName);
    for (const engine::Ref<MobileTab>& tab : tabs) {
        if (!tab || tab->key != tabKey) {
            continue;
        }
        Quest* quests = Quest::Instance();
        const std::optional<Quest::QuestStatusInfo> status =
            quests != nullptr ? quests->GetCurrentStatus(group, category) : std::nullopt;
        // Logged both when the quest has no current status and when the tab has no such tile, as
        // on a page that shows the countdown.
        if (!status || !tab->UpdateTile(tab->key + "_" + categoryName, *status)) {
            base::Log::Info("Not found TabItem:" + groupName + "_" + categoryName);
        }
    }
}

void MobilePanel::Bind(engine::Fields& fields) {
    engine::Component::Bind(fields);
    fields.Add("tabs", tabs).Add("headers", headers).Add("easeMode", easeMode);
}

}  // namespace core
