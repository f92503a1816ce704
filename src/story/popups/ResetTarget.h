// Where the restart popup takes the player back to in a book: the episode and volume it offers to replay, and
// which of its restarts can be used. Worked out apart from the popup so that the rules read on their own.
#pragma once

#include <functional>

#include "home/library/LibraryData.h"

namespace core {

struct ResetTarget {
    // The catalogue episode before the playing one (episode 1 at the start of the book).
    int recordEpisode = 0;
    // The reset episode's volume and that volume's first episode.
    int volume = 0;
    int volumeFirstEpisode = 0;
    // The episode an episode restart plays: the record's, or the next one when the autosave has it in progress.
    int episode = 0;
    // The catalogue had the record; without it the labels read 0 and only the season restart is offered.
    bool found = false;

    bool VolumeUsable() const { return found && recordEpisode > 1; }
    bool EpisodeUsable() const { return found && episode > 1; }

    // inProgress tells whether the book's autosave holds that episode in progress.
    static ResetTarget Find(LibraryData::Book& book, int playingEpisode, const std::function<bool(int)>& inProgress);
};

}  // namespace core
