/*
 * Fills the banner from PopupChest's answers about one book. Refresh and OnClick ask the same
 * pending question, so a tap opens the popup that belongs to the state shown. Nothing here polls:
 * the banner changes only when Refresh runs.
 */
#include "economy/chest/EndOfDayChestBanner.h"

#include "base/Format.h"
#include "base/Log.h"
#include "core/app/App.h"
#include "core/util/Util.h"
#include "economy/chest/PopupChest.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"
#include "home/library/LibraryData.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<EndOfDayChestBanner>("EndOfDayChestBanner");

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

}  // namespace

void EndOfDayChestBanner::SetBook(std::string_view key) {
    bookKey = std::string(key);
    Refresh();
}

void EndOfDayChestBanner::Refresh() {
    if (bookKey.empty()) {
        base::Log::Error("INVALID BOOK-KEY IN EOD CHEST BANNER");
        return;
    }
    if (PopupChest::HasPendingToClaim(bookKey)) {
        SetText(headerTX, App::T("chest_complete"));
        engine::SetActive(goal, false);
        engine::SetActive(open, true);
        return;
    }
    const int next = PopupChest::GetNextGoal(bookKey);
    const LibraryData* library = App::Library();
    const LibraryData::BookPtr book = library != nullptr ? library->GetBook(bookKey) : nullptr;
    // Without the library or the book there is no episode count to compare, so the banner stays as
    // it was.
    if (book == nullptr) {
        return;
    }
    // For a goal of 40, a book of 35 episodes hides the banner and one of exactly 40 keeps it.
    if (book->episodesTotal < next) {
        GetObject().SetActive(false);
        return;
    }
    // An earlier refresh, perhaps for a shorter book, may have hidden the object.
    GetObject().SetActive(true);
    SetText(headerTX, App::T("chest_nextGift"));
    SetText(goalTX, base::Format(App::T("chest_nextGiftGoal"), Util::NumberToString(next, false)));
    engine::SetActive(goal, true);
    engine::SetActive(open, false);
}

void EndOfDayChestBanner::OnClick() {
    if (PopupChest::HasPendingToClaim(bookKey)) {
        // The banner may be gone when the chest closes, hence the Ref; a live one refreshes to
        // show the new goal.
        PopupChest::Show(bookKey, [self = engine::Ref<EndOfDayChestBanner>(*this)] {
            if (self) {
                self->Refresh();
            }
        });
        return;
    }
    PopupChestInfo::Show(bookKey, nullptr);
}

void EndOfDayChestBanner::Bind(engine::Fields& fields) {
    fields.Add("bookKey", bookKey)
        .Add("goal", goal)
        .Add("open", open)
        .Add("goalTX", goalTX)
        .Add("headerTX", headerTX)
        .Method("OnClick", [this] { OnClick(); });
}

}  // namespace core
