#include "player/canvas/NarrativeCanvasParams.h"

#include <charconv>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/profile/ABTests.h"
#include "home/library/LibraryData.h"

namespace core {

namespace {

// The number after the last "_" of a book key; 0 when there is none.
int BookNumber(std::string_view key) {
    const std::size_t at = key.rfind('_');
    const std::string_view digits = at == std::string_view::npos ? std::string_view() : key.substr(at + 1);
    int number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return error == std::errc() && end == digits.data() + digits.size() ? number : 0;
}

}  // namespace

void NarrativeCanvasParams::SetupFromBookEpisode(std::string_view key, int episodeBookID) {
    const LibraryData* library = App::Library();
    const LibraryData::BookPtr book = library != nullptr ? library->GetBook(std::optional(key)) : nullptr;
    if (book != nullptr) {
        SetupFromBookEpisode(book->GetID(), episodeBookID);
        return;
    }
    // Without the catalogue (outside the game's scenes) the key still names the book and its number.
    SetupFromBookEpisode(BookNumber(key), episodeBookID);
    bookKey = std::string(key);
}

void NarrativeCanvasParams::SetupFromBookEpisode(int id, int episodeBookID) {
    LibraryData* library = App::Library();
    const LibraryData::BookPtr book = library != nullptr ? library->GetBookByID(id) : nullptr;
    bookID = id;
    episodeID = episodeBookID;
    bookKey = book != nullptr ? book->key : std::string();
    volumeID = App::GetDayFromGameLevel(episodeBookID);
    volumeEID = App::GetDayLevelFromGameLevel(episodeBookID);
    variant = ABTests::AB_Narrative(id, episodeBookID);

    // An episode the catalogue does not list keeps the volume it had.
    const auto episode = book != nullptr ? book->GetEpisodeInfo(episodeBookID) : nullptr;
    if (episode != nullptr && episode->volume != nullptr) {
        volumeIDSV2 = episode->volume->ID;
        episodeInVol = episode->volumeEpisodeID + 1;
        if (Constants::VERBOSE()) {
            base::Log::Info("<color=white>Episode Cached {0}</color> vol:{1} ep:{2} (Global:{3})", episode->name,
                            volumeIDSV2, episodeInVol, episodeBookID);
        }
    }
    qaMode = false;
    base::Log::Info(
        "<color=yellow><b>NARRATIVE BOOK key: {0} bookID: {1} episode: {2} volume: {3} episodeInVol: {4}</b></color>",
        bookKey, bookID, episodeID, volumeIDSV2, episodeInVol);
}

void NarrativeCanvasParams::SetQA_Mode() {
    base::Log::Info("QA MODE NARRATIVE");
    qaMode = true;
}

}  // namespace core
