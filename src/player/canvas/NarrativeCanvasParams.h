// The episode the story scene is to play: filled by whoever opens the story scene (the home scene, the launch, the
// story variables' reader, the testers' tools) before the scene loads, and read by every part of the game that
// needs to know the running book and episode. A plain value: copies share nothing.
//
//     NarrativeCanvas::sharedParams.SetupFromBookEpisode("sunvara_6", 1);
#pragma once

#include <string>
#include <string_view>

namespace core {

struct NarrativeCanvasParams {
    static constexpr int EPISODES_PER_VOLUME = 20;

    int bookID = 0;  // the number after "_" in the book's key; also the season of script paths and variables
    std::string bookKey;
    int episodeID = 0;     // from 1, counted across the book's volumes
    int volumeID = 0;      // (episodeID - 1) / 20 + 1
    int volumeIDSV2 = 0;   // the catalogue volume holding the episode; 0 when the catalogue does not list it
    int volumeEID = 0;     // (episodeID - 1) % 20 + 1
    int episodeInVol = 0;  // the episode's place in its catalogue volume, from 1; 0 when not listed
    bool qaMode = false;   // a testers' run: the end of the episode goes straight home, counting nothing
    std::string variant;   // the A/B variant of the episode's script; empty for none

    // Looks the book up by key and fills the record for its episode.
    void SetupFromBookEpisode(std::string_view bookKey, int episodeBookID);
    void SetupFromBookEpisode(int bookID, int episodeBookID);
    void SetQA_Mode();
};

}  // namespace core
