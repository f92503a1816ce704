#include "player/canvas/NarrativeCanvasParams.h"

#include "base/Log.h"
#include "core/app/App.h"
#include "core/config/Constants.h"
#include "core/profile/ABTests.h"
#include "home/library/LibraryData.h"

namespace core {

void NarrativeCanvasParams::SetupFromBookEpisode(std::string_view key, int episodeBookID) {
    const LibraryData* library = App::Library();
    const LibraryData::BookPtr book = library != nullptr ? library->GetBook(std::optional(key)) : nullptr;
    // Only books of the catalogue are given here; one that is missing leaves the record as it is.
    if (book == nullptr) {
        base::Log::Warning("NarrativeCanvasParams: no book {0} in the catalogue", key);
        return;
    }
    SetupFromBookEpisode(book->GetID(), episodeBookID);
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
