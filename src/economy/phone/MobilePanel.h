// The home's phone panel: a small tabbed screen styled as a phone. "quest" lists the global quests, "daily" the
// current daily set (or, once it is all claimed, a countdown to the next one) and "inbox" the reward inbox. Each tab
// rebuilds its page of tiles whenever it is selected; the last tab chosen is remembered for the process.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/CoreEvent.h"
#include "economy/inbox/Inbox.h"
#include "economy/quests/Quest.h"
#include "engine/motion/Ease.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Routine.h"

namespace engine::ui {
class Button;
class LayoutElement;
class Text;
}  // namespace engine::ui

namespace core {

class MobileTab : public engine::Component {
public:
    static constexpr std::string_view QUEST = "quest";
    static constexpr std::string_view DAILY = "daily";
    static constexpr std::string_view INBOX = "inbox";

    virtual void Unselect();
    virtual void Select();

    // Fills the page from a group's answer: the daily set's tiles in their order, or its countdown once it is all
    // claimed; the global quests by priority, one tile a frame.
    void ShowDaily(const Quest::GroupStatus& group);
    void ShowQuests(const Quest::GroupStatus& group);
    // Shrinks the tiles away and then counts down to the next daily set.
    void CleanUp();
    // Gives the tile of that name (ignoring case) its new status; false when the page has none.
    bool UpdateTile(std::string_view tileName, const Quest::QuestStatusInfo& status);

    // The order of the quest page: claimable first, then by progress, hidden ones after, claimed ones last.
    static int QuestPriority(const Quest::QuestStatusInfo& status);
    static std::vector<Quest::QuestStatusInfo> SortByPriority(std::vector<Quest::QuestStatusInfo> list);
    // The tiles on the page, the template left out.
    std::vector<engine::Ref<engine::Object>> Tiles() const;

    void Bind(engine::Fields& fields) override;

    std::string key;
    engine::Ref<engine::Object> selected;
    engine::Ref<engine::Object> mainPage;
    engine::Ref<engine::Object> mainPageTemplate;
    engine::Ref<engine::ui::Button> btt;
    engine::Ref<engine::ui::Text> areaTx;

protected:
    void OnEnable() override;
    void Start() override;

    // A copy of the hidden template on the page's list; null without a template.
    engine::Object* SpawnTile();
    void ClearTiles();
    void StartCountdown(std::int64_t unlockTS);
    // A page selected while the panel is still being shown is filled once the tab itself is running.
    virtual void Rebuild();

private:
    void SpawnQuestTile(const Quest::QuestStatusInfo& status, std::size_t index);
    engine::Routine CR_SpawnOnePerFrame(std::vector<Quest::QuestStatusInfo> list);
    engine::Routine CR_CleanUp();
    engine::Routine CR_Countdown(std::int64_t unlockTS);

    bool rebuildPending = false;
};

class MobileTabInbox : public MobileTab {
public:
    MobileTabInbox() { key = std::string(INBOX); }

    void Select() override;
    // Fills the page with one tile a message, or shows the empty inbox.
    void ShowMessages(const std::vector<Inbox::InboxItem>& messages);
    void Bind(engine::Fields& fields) override;

    engine::Ref<engine::Object> emptyInbox;

protected:
    void Rebuild() override;
};

class MobilePanel : public engine::Component {
public:
    static constexpr float HEADER_FROM = 1;
    static constexpr float HEADER_TO = 70;
    static constexpr float HEADER_SECONDS = 0.5f;

    // The tab last chosen in this run of the game ("" before any).
    static const std::string& LastTab();

    // Selects the tab of the key, lower-cased; false for an empty key or when no tab has it.
    bool DoSelection(std::string_view tabKey);
    // Selects the tab of exactly this key; every tab's button calls it.
    void OnTabClick(const std::string& tabKey);
    void CleanTab(std::string_view tabKey);
    bool UpdateItem(const CoreEvent& event);
    void UpdateTabItem(Quest::Group group, Quest::Category category);

    void Bind(engine::Fields& fields) override;

    std::vector<engine::Ref<MobileTab>> tabs;
    std::vector<engine::Ref<engine::ui::LayoutElement>> headers;
    engine::motion::Ease easeMode = engine::motion::Ease::OutQuad;

protected:
    void OnEnable() override;

private:
    // Selects the first tab whose key matches and unselects the others; false, changing nothing, when none does.
    bool SelectWhere(std::string_view tabKey, bool ignoreCase);
};

}  // namespace core
