/*
 * Show copies the two stamps, the two callbacks and the cloud's progress document into a newly
 * created popup, and Initialize turns them into text for a cloud column and a local column. The
 * cloud column comes from a semicolon-separated summary string inside that document, the local one
 * from the running game. Cloud data that can't be read ends as blank or placeholder text, so the
 * question can still be asked. A button press leads through Confirm to a second question, and a
 * yes there closes the popup and runs the stored callback.
 */
#include "home/popups/PopupCloud.h"

#include <cctype>

#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "base/WholeNumber.h"
#include "core/app/App.h"
#include "core/app/Device.h"
#include "core/popups/DialogText.h"
#include "core/popups/PopupManager.h"
#include "core/popups/PopupQuestion.h"
#include "core/profile/Game.h"
#include "core/time/NetworkTime.h"
#include "core/util/Util.h"
#include "engine/host/Host.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Text.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<PopupCloud>("PopupCloud");

constexpr std::size_t SUMMARY_FIELDS = 5;

// 9999/12/31 23:59:59, the last moment a date of four-digit years can show.
constexpr std::int64_t LAST_SHOWN_TIMESTAMP = 253402300799;

// A stamp from a corrupt or foreign profile may lie outside the calendar the popup shows, from 1970 to 9999 in
// the player's own time; it then shows as unknown.
bool Showable(std::int64_t timestamp) {
    // The stamp is bounded before the offset is added, so a huge value can't overflow the sum.
    // With an offset of 3600, 253402300799 passes the first line but fails the second, since local
    // time is by then in the year 10000.
    return timestamp >= 0 && timestamp <= LAST_SHOWN_TIMESTAMP &&
           timestamp + Device::Host().UtcOffsetSeconds() <= LAST_SHOWN_TIMESTAMP;
}

std::string TimeText(std::int64_t timestamp) {
    try {
        if (Showable(timestamp)) {
            return NetworkTime::TimestampToString(timestamp, true);
        }
    } catch (const std::exception&) {
        // Shown as unknown below.
    }
    return std::string(PopupCloud::UNKNOWN_TIME);
}

// A balance with thousands separators; blank when the field is not a number.
std::string Amount(std::string_view field) {
    // Surrounding blanks are trimmed first, so " 1200 " still counts as a number.
    const auto number = base::ParseWholeNumber<std::int64_t>(base::Trim(field));
    return number ? Util::NumberToString(static_cast<double>(*number), false) : std::string();
}

std::string Amount(std::int64_t number) {
    return Util::NumberToString(static_cast<double>(number), false);
}

// The cloud summary's five fields; nothing when it is missing, empty or of another shape (logged).
std::optional<std::vector<std::string>> SummaryFields(const base::Json& progress) {
    if (progress.IsNull() || (progress.IsObject() && progress.Size() == 0)) {
        base::Log::Warning("--- _progress is not valid");
        return std::nullopt;
    }
    const base::Json* summary = progress.Find("summary");
    // A document without a usable summary yields nothing without a log entry, unlike the two cases
    // that are logged here.
    if (summary == nullptr || !summary->IsString() || summary->AsString().empty()) {
        return std::nullopt;
    }
    std::vector<std::string> fields = base::Split(summary->AsString(), ';');
    // FillCloud indexes fields 0 to 4 unchecked and relies on this exact count.
    if (fields.size() != SUMMARY_FIELDS) {
        base::Log::Error("cloudSummary is null or format has changed");
        return std::nullopt;
    }
    return fields;
}

}  // namespace

PopupCloud* PopupCloud::Show(std::int64_t localStamp, std::int64_t cloudStamp, std::function<void()> getCloud,
                             std::function<void()> keepLocal, const base::Json& cloudProgress) {
    // The cast gives null both when no popup could be created and when the template carries
    // another type.
    auto* popup = dynamic_cast<PopupCloud*>(PopupManager::CreatePopupFromName(TEMPLATE, true));
    if (popup == nullptr) {
        // Without the question the cloud front keeps waiting; it is told nothing, so nothing is written.
        return nullptr;
    }
    // Everything Initialize reads must be stored before it is called. The document goes into
    // progress; the member named cloudProgress is the text label that shows part of it.
    popup->localTimestamp = localStamp;
    popup->cloudTimestamp = cloudStamp;
    popup->onGetCloud = std::move(getCloud);
    popup->onKeepLocal = std::move(keepLocal);
    popup->progress = cloudProgress;
    popup->Initialize();
    // The loading overlay is lifted before the question appears, so that the player can answer it.
    App::ShowLoading(false);
    PopupManager::Show(popup);
    return popup;
}

std::string PopupCloud::BookFriendlyName(std::string_view bookId) {
    const auto first =
        std::find_if(bookId.begin(), bookId.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (first == bookId.end()) {
        return std::string(bookId);
    }
    // Digits after the first run are ignored: "sunvara_6" gives "Season 6", and a key such as
    // "part12_3" would give "Season 12". An empty key comes back empty.
    const auto last =
        std::find_if(first, bookId.end(), [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
    return "Season " + std::string(first, last);
}

std::string PopupCloud::GetPlayingString(std::string_view name, std::string_view episodes) {
    // A count that doesn't parse is shown as 0 instead of blanking the whole line.
    const auto count = base::ParseWholeNumber<int>(base::Trim(episodes));
    return GetPlayingString(name, count.value_or(0));
}

std::string PopupCloud::GetPlayingString(std::string_view name, int episodes) {
    constexpr std::string_view ONE = "<color=yellow>Playing</color><br><b>{0}</b><br><b>{1}</b> episode played";
    constexpr std::string_view MANY = "<color=yellow>Playing</color><br><b>{0}</b><br><b>{1}</b> episodes played";
    // Zero takes the singular text as well: 0 and 1 read "episode played", 2 and up "episodes
    // played".
    return base::Format(episodes < 2 ? ONE : MANY, name, episodes);
}

void PopupCloud::Initialize() {
    DialogText::Set(cloudTS, TimeText(cloudTimestamp));
    DialogText::Set(localTS, TimeText(localTimestamp));
    FillCloud();
    FillLocal();
}

void PopupCloud::FillCloud() {
    // The texts are collected first and written to the labels after the try block, so a failure
    // halfway blanks the whole column rather than leaving it half filled.
    std::string gems, tickets, games, playing;
    try {
        // Fields in order are gems, tickets, games, book key and episode count.
        // "1200;15;3;sunvara_6;4" shows 1200 with a thousands separator, 15, 3, and "Season 6"
        // with "4 episodes played". The games field is shown as it stands, without parsing.
        if (const auto fields = SummaryFields(progress)) {
            gems = (*fields)[0].empty() ? std::string() : Amount((*fields)[0]);
            tickets = (*fields)[1].empty() ? std::string() : Amount((*fields)[1]);
            games = (*fields)[2];
            playing = GetPlayingString(BookFriendlyName((*fields)[3]), (*fields)[4]);
        }
    } catch (const std::exception& exception) {
        base::Log::Error(exception.what());
        gems = tickets = games = playing = {};
    }
    DialogText::Set(cloudGems, gems);
    DialogText::Set(cloudTickets, tickets);
    DialogText::Set(cloudGames, games);
    DialogText::Set(cloudProgress, playing);
}

void PopupCloud::FillLocal() {
    Game* game = App::GetGame();
    // Without a running game the local labels keep the text they had; the time stamps are already
    // filled by then.
    if (game == nullptr) {
        return;
    }
    DialogText::Set(localGems, Amount(game->Gems()));
    DialogText::Set(localTickets, Amount(game->Tickets()));
    DialogText::Set(localGames, std::to_string(game->GamesPlayed()));
    const std::string book = game->BookLast();
    // The episode count is looked up with the raw book key; the friendly name is for display only.
    DialogText::Set(localProgress, GetPlayingString(BookFriendlyName(book), game->TicketEpisodesGet(book)));
}

void PopupCloud::OnPopupPanelButtonClick(const std::string& buttonTag, PopupButton* /*button*/) {
    const std::string tag = Tag(buttonTag);
    // Each choice is confirmed with the stamp of the side it keeps. Any other tag is just logged,
    // so this handler never closes the popup without a confirmed choice.
    if (tag == "getcloud") {
        Confirm("mergeWarningCloud", cloudTimestamp, onGetCloud);
    } else if (tag == "keeplocal") {
        Confirm("mergeWarningLocal", localTimestamp, onKeepLocal);
    } else {
        base::Log::Info("<Unhandled> OnPopupPanelButtonClick:\n" + buttonTag);
    }
}

// The choice is taken by value, so the popup keeps its own callback and the player can decline
// here and press either button again.
void PopupCloud::Confirm(std::string_view warningKey, std::int64_t timestamp, std::function<void()> choice) {
    // The answer comes later, when the popup may already be gone. The reference then tests false
    // and the choice is dropped.
    const engine::Ref<PopupCloud> self(*this);
    PopupQuestion::Show(
        App::T("are_sure"), DialogText::Format(App::T(warningKey), TimeText(timestamp)),
        [self, choice = std::move(choice)] {
            if (!self) {
                return;
            }
            // The overlay goes up before the popup starts to close, and nothing in this class
            // takes it down after the choice.
            App::ShowLoading(true);
            PopupManager::Done(self.Get(), choice);
        },
        nullptr, {}, {}, 0, {}, false);
}

void PopupCloud::Bind(engine::Fields& fields) {
    Popup::Bind(fields);
    fields.Add("cloudTS", cloudTS)
        .Add("localTS", localTS)
        .Add("cloudGems", cloudGems)
        .Add("cloudTickets", cloudTickets)
        .Add("cloudGames", cloudGames)
        .Add("cloudProgress", cloudProgress)
        .Add("localGems", localGems)
        .Add("localTickets", localTickets)
        .Add("localGames", localGames)
        .Add("localProgress", localProgress);
}

}  // namespace core
