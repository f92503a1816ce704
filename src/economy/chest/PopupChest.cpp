/*
 * Runs two popups around a book's chests: one that opens a chest and grants its prizes, and one
 * that shows progress towards the next. Everything derives from two numbers kept by Game, the
 * episode being played and the count of chests claimed. Show picks the prizes and fills the popup,
 * the open button starts the animation and then the reward overlay, and only when that overlay
 * closes does GrantChest add the items, raise the count and save.
 */
#include "economy/chest/PopupChest.h"

#include "base/Format.h"
#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/audio/AudioManager.h"
#include "core/popups/PopupManager.h"
#include "core/profile/Game.h"
#include "economy/rewards/RewardClaim.h"
#include "engine/motion/Animator.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"
#include "services/analytics/Analytics.h"

namespace core {

namespace {

// The && means the second type is registered only if the first registration returned true.
const bool registered =
    engine::RegisterComponent<PopupChest>("PopupChest") && engine::RegisterComponent<PopupChestInfo>("PopupChestInfo");

constexpr std::string_view OPEN_BUTTON = "open";
constexpr std::string_view CLOSE_BUTTON = "close";
// The chest's opening: the animator's trigger, and the skeleton's opening and the idle it settles into.
constexpr std::string_view OPEN_TRIGGER = "open";
constexpr std::string_view OPEN_ANIMATION = "open";
constexpr std::string_view OPEN_IDLE_ANIMATION = "open_idle";
constexpr float OPEN_MIX_SECONDS = 0.25f;
constexpr float OPEN_IDLE_DELAY = 1.4f;
constexpr double REWARD_DELAY = 1;
constexpr float REWARD_Y_OFFSET = 200;

int Claimed(std::string_view bookKey) {
    Game* game = Game::Instance();
    return game != nullptr ? game->GetEndOfChapterClaimed(bookKey) : 0;
}

// The block of 20 episodes the last played episode lies in, from 0.
int BlockOf(int lastPlayed) {
    // Episodes 1 to 20 give 0 and 21 gives 1. A book not yet played has 0 and also lands in block
    // 0, because -1 / 20 truncates towards zero.
    return (lastPlayed - 1) / PopupChest::EPISODES_A_CHEST;
}

// Yields nothing when the text is missing, is not a JSON object or lists no prizes, so a caller
// holding a result can rely on entry 0 being there.
std::optional<PopupChest::ListPrizes> LoadPrizes() {
    const std::optional<std::string> text =
        App::LoadTextBundled(PopupChest::END_OF_DAY_PRIZES_FILE, {std::string(PopupChest::PRIZES_FOLDER)}, true);
    if (!text) {
        return std::nullopt;
    }
    const std::optional<base::Json> json = base::Json::TryParse(*text);
    if (!json || !json->IsObject()) {
        return std::nullopt;
    }
    auto prizes = base::FromJson<PopupChest::ListPrizes>(*json);
    if (prizes.list.empty()) {
        return std::nullopt;
    }
    return prizes;
}

// The chest's prizes granted and counted for the book, saved at once.
void GrantChest(const std::string& bookKey, const std::vector<GameItem>& items, const std::function<void()>& onClose) {
    Game* game = Game::Instance();
    if (game == nullptr) {
        return;
    }
    // The count is read afresh here rather than carried over from Show, so the increment below
    // builds on the value at the time of the grant.
    const int claimed = game->GetEndOfChapterClaimed(bookKey);
    base::Log::Info("PopupChest Do Claim.\nlastChapter Claimed:{0} last Chapter Completed:{1} ", claimed,
                    PopupChest::GetBookPlayedChapters(bookKey));
    for (const GameItem& item : items) {
        game->ItemAdd(item, Analytics::ISOURCE_ENDOFDAY);
    }
    // The count goes up after the items are added and before the save, so one save covers both.
    // onClose runs last and therefore sees the new count.
    game->SetEndOfChapterClaimed(bookKey, claimed + 1);
    game->Save(true, true);
    if (onClose) {
        onClose();
    }
}

}  // namespace

void PopupChest::ListPrizes::Map(base::JsonFields& fields) {
    fields("list", list);
}

// Depends on the chests claimed, not on the episodes played: none claimed gives 20, two claimed
// give 60.
int PopupChest::GetNextGoal(std::string_view bookKey) {
    if (Game::Instance() == nullptr) {
        return NO_GOAL;
    }
    return EPISODES_A_CHEST * (Claimed(bookKey) + 1);
}

bool PopupChest::HasPendingToClaim(std::string_view /*bookKey*/) {
    return false;
}

int PopupChest::GetBookLastPlayedLevel(std::string_view bookKey) {
    Game* game = Game::Instance();
    if (game == nullptr) {
        return 0;
    }
    const int episode = game->PlayingEpisodeGet(bookKey);
    // Episode 1 alone does not prove the book was started. Without a player config it counts as 0,
    // not played; with one it stays 1.
    return episode == 1 && !HasBookPlayerConfig(bookKey) ? 0 : episode;
}

bool PopupChest::HasBookPlayerConfig(std::string_view bookKey) {
    Game* game = Game::Instance();
    return game != nullptr && !game->PlayerConfigGet(bookKey).empty();
}

// Counts blocks from 1, the one in progress included: episode 20 gives 1, episode 21 gives 2, and
// a book not yet played gives 1.
int PopupChest::GetBookPlayedChapters(std::string_view bookKey) {
    return BlockOf(GetBookLastPlayedLevel(bookKey)) + 1;
}

void PopupChest::Show(std::string_view bookKey, std::function<void()> onClose) {
    Game* game = Game::Instance();
    if (game == nullptr) {
        return;
    }
    const int claimed = game->GetEndOfChapterClaimed(bookKey);
    const int block = BlockOf(GetBookLastPlayedLevel(bookKey));
    if (block < claimed) {
        base::Log::Info("All days Claimed.\nMaxLevel:{0} LastDayCompleted:{1} LastClaimedDay:{2}", game->Level(),
                        block + 1, claimed);
        return;
    }
    const std::optional<ListPrizes> prizes = LoadPrizes();
    if (!prizes) {
        base::Log::Warning(
            base::Format("<color=orange<b>Unable to load resources data:\n{0}</b></color>\n", END_OF_DAY_PRIZES_FILE));
        return;
    }
    base::Log::Info(
        "<color=cyan><b>Load PopupChest Data</b></color>\n MaxLevel:{0} LastDayCompleted:{1} "
        "LastClaimedDay:{2}",
        game->Level(), block + 1, claimed);
    // Entry 0 is the default, so the chests start at entry 1. In a list of four, two claimed
    // chests lead to entry 3, while three claimed lead to entry 4, which is past the end and falls
    // back to entry 0.
    const std::size_t entry = static_cast<std::size_t>(claimed) + 1;
    const bool listed = entry < prizes->list.size();
    const std::vector<GameItem>& items = prizes->list[listed ? entry : 0];
    const std::string itemsJson = base::ToJson(items).Dump();
    if (listed) {
        base::Log::Info("<color=cyan><b>Using list[{0}] prizes:</b></color>\n{1}", entry, itemsJson);
    } else {
        base::Log::Info("<color=cyan><b>Using default[0] prizes:</b></color>\n{0}", itemsJson);
    }
    auto* popup = dynamic_cast<PopupChest*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        return;
    }
    // The popup gets its own data before it is shown, since CR_Open later reads the book, the
    // prizes and the callback from it.
    popup->bookKey = std::string(bookKey);
    popup->onClose = std::move(onClose);
    popup->listPrizes = items;
    PopupManager::Show(popup);
}

void PopupChest::Start() {
    isOpening = false;
}

void PopupChest::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    if (Tag(buttonTag) != OPEN_BUTTON) {
        // A tap outside and the back key arrive as "close": the chest stays until it is opened.
        base::Log::Info("<Unhandled> OnPopupPanelButtonClick:\n" + buttonTag);
        return;
    }
    if (isOpening) {
        return;
    }
    // Not cleared once the opening has begun: another tap would start a second routine, and the
    // prizes would be granted twice.
    isOpening = true;
    StartRoutine(CR_Open());
}

// The animator and the skeleton are both optional and independent of each other; the sound plays
// even if neither is bound.
void PopupChest::PlayOpening() {
    if (animator) {
        animator->SetTrigger(OPEN_TRIGGER);
    }
    AudioManager::Play(OPEN_SOUND);
    if (boxSkeleton && boxSkeleton->EnsureLoaded()) {
        engine::skeleton::AnimationState& state = boxSkeleton->State();
        if (engine::skeleton::TrackEntry* opening = state.SetAnimation(0, OPEN_ANIMATION, false)) {
            opening->mixDuration = OPEN_MIX_SECONDS;
        }
        // Queued on the same track as the one-shot opening and set to loop, so the chest settles
        // into its open pose.
        state.AddAnimation(0, OPEN_IDLE_ANIMATION, true, OPEN_IDLE_DELAY);
    }
}

engine::Routine PopupChest::CR_Open() {
    PlayOpening();
    // Gives the opening a second on screen before the reward overlay appears.
    co_await engine::Seconds(REWARD_DELAY);
    // The prizes are granted when the overlay closes, whether or not the chest is still there by then.
    RewardClaim::Show(
        listPrizes,
        [self = engine::Ref<PopupChest>(*this), book = bookKey, items = listPrizes, done = onClose] {
            // The lambda owns copies of the book, the prizes and the callback, so the grant works
            // without the popup. If the chest is still there, it is closed first and the grant
            // runs from Done's callback; each path grants once.
            if (!self) {
                GrantChest(book, items, done);
                return;
            }
            PopupManager::Done(self.Get(), [book, items, done] { GrantChest(book, items, done); });
        },
        0, false, REWARD_Y_OFFSET);
}

void PopupChest::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("boxSkeleton", boxSkeleton).Add("animator", animator).Add("bookKey", bookKey);
}

void PopupChestInfo::Show(std::string_view bookKey, std::function<void()> onClose) {
    auto* popup = dynamic_cast<PopupChestInfo*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        return;
    }
    popup->onClose = std::move(onClose);
    const int goal = PopupChest::GetNextGoal(bookKey);
    if (popup->textTX) {
        popup->textTX->SetText(base::Format(App::T("chest_nextGiftGoal"), goal));
    }
    const int last = PopupChest::GetBookLastPlayedLevel(bookKey);
    const int claimed = Claimed(bookKey);
    const LibraryData* library = App::Library();
    const LibraryData::BookPtr book = library != nullptr ? library->GetBook(bookKey) : nullptr;
    // Episodes finished within the current block: playing episode 27 gives 6 of 20, and episode 21
    // gives 0. A book not yet played gives -1, but the slider is hidden then.
    const int progress = (last - 1) % PopupChest::EPISODES_A_CHEST;
    base::Log::Info("PopupChestInfo. Book:{0}. Playing Episode {1} of {2}. MinLevel {3} Progress {4} of {5}", bookKey,
                    last, book != nullptr ? book->episodesTotal : 0, claimed * PopupChest::EPISODES_A_CHEST, progress,
                    PopupChest::EPISODES_A_CHEST);
    if (popup->slider) {
        // The slider appears once the episode being played lies beyond the claimed chests: with
        // one claimed, episode 20 hides it and 21 shows it. With none claimed, episode 1 is
        // enough.
        const bool started = claimed * PopupChest::EPISODES_A_CHEST < last;
        popup->slider->GetObject().SetActive(started);
        popup->slider->SetRange(0, static_cast<float>(PopupChest::EPISODES_A_CHEST));
        popup->slider->SetValueQuietly(static_cast<float>(progress));
    }
    PopupManager::Show(popup);
}

void PopupChestInfo::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    // Other tags are ignored, and so is a repeated close, which would otherwise hand onClose to
    // Done a second time.
    if (Tag(buttonTag) != CLOSE_BUTTON || closing) {
        return;
    }
    closing = true;
    // onClose can be empty here, as the chest banner passes nullptr.
    PopupManager::Done(this, onClose);
}

void PopupChestInfo::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("textTX", textTX).Add("slider", slider);
}

}  // namespace core
