/*
 * Works out which episode and volume a restart goes back to, from the catalogue record and the
 * autosave's progress.
 */
#include "story/popups/ResetTarget.h"

#include "base/Format.h"
#include "base/Log.h"

namespace core {

ResetTarget ResetTarget::Find(LibraryData::Book& book, int playingEpisode, const std::function<bool(int)>& inProgress) {
    // Playing episode 5 looks up 4; episode 1 or anything below looks up 1.
    const int wanted = playingEpisode > 1 ? playingEpisode - 1 : 1;
    const std::shared_ptr<LibraryData::BookEpisode> record = book.GetEpisodeInfo(wanted);
    if (record == nullptr || record->volume == nullptr) {
        base::Log::Error(base::Format("ERROR: Not found EPISODE info for {0} EP{1}", book.key, playingEpisode));
        return {};
    }
    ResetTarget target;
    target.found = true;
    target.recordEpisode = record->ID;
    target.volume = record->volume->ID;
    target.volumeFirstEpisode = record->volume->firstEpisodeID;
    target.episode = record->ID;
    try {
        // With record 4 and episode 5 in progress, the restart plays 5.
        if (inProgress && inProgress(record->ID + 1)) {
            target.episode = record->ID + 1;
        }
    } catch (const std::exception& error) {
        base::Log::Error("Error GetResetEpisodeID. Book " + book.key + ": " + error.what());
        // Zero turns EpisodeUsable off; VolumeUsable does not depend on it.
        target.episode = 0;
    }
    return target;
}

}  // namespace core
