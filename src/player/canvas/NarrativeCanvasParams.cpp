#include "player/canvas/NarrativeCanvasParams.h"

#include <algorithm>

#include "base/Log.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/profile/ABTests.h"
#include "home/library/LibraryData.h"

namespace core {

namespace {

// Fills the record for the book with that id and key, and its episode; the book is null when the catalogue does not
// have it.
void Fill(NarrativeCanvasParams& params, int id, std::string key, int episodeBookID, const LibraryData::BookPtr& book) {
    params.bookID = id;
    params.episodeID = episodeBookID;
    params.bookKey = std::move(key);
    params.volumeID = App::GetDayFromGameLevel(episodeBookID);
    params.volumeEID = App::GetDayLevelFromGameLevel(episodeBookID);
    params.variant = ABTests::AB_Narrative(id, episodeBookID);

    // An episode the catalogue does not list keeps the volume it had.
    const auto episode = book != nullptr ? book->GetEpisodeInfo(episodeBookID) : nullptr;
    if (episode != nullptr && episode->volume != nullptr) {
        params.volumeIDSV2 = episode->volume->ID;
        params.episodeInVol = episode->volumeEpisodeID + 1;
        if (Constants::VERBOSE()) {
            base::Log::Info("<color=white>Episode Cached {0}</color> vol:{1} ep:{2} (Global:{3})", episode->name,
                            params.volumeIDSV2, params.episodeInVol, episodeBookID);
        }
    }
    params.qaMode = false;
    base::Log::Info(
        "<color=yellow><b>NARRATIVE BOOK key: {0} bookID: {1} episode: {2} volume: {3} episodeInVol: {4}</b></color>",
        params.bookKey, params.bookID, params.episodeID, params.volumeIDSV2, params.episodeInVol);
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
    Fill(*this, std::max(Constants::BookId(key), 0), std::string(key), episodeBookID, nullptr);
}

void NarrativeCanvasParams::SetupFromBookEpisode(int id, int episodeBookID) {
    const LibraryData* library = App::Library();
    const LibraryData::BookPtr book = library != nullptr ? library->GetBookByID(id) : nullptr;
    Fill(*this, id, book != nullptr ? book->key : std::string(), episodeBookID, book);
}

void NarrativeCanvasParams::SetQA_Mode() {
    base::Log::Info("QA MODE NARRATIVE");
    qaMode = true;
}

}  // namespace core
