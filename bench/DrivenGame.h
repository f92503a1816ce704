// What the benchmarks that drive the real game share: its launch over a content folder of their own, and the
// clocks they measure with.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "tools/drive/Session.h"

namespace bench {

// Launches the game from the built content and the extra content folder, its phone's data in the data folder,
// without sound and with the console quiet; null, with the reason in error, when it cannot start.
std::unique_ptr<drive::Session> LaunchDrivenGame(const std::filesystem::path& extraContent,
                                                 const std::filesystem::path& dataFolder, std::string& error);
// The same with options of the caller's own (its clock, its window's size), without sound whatever they say.
std::unique_ptr<drive::Session> LaunchDrivenGame(drive::SessionOptions options, std::string& error);

// Once a new player's first launch has reached episode 1: names their heroine in the first book and saves, as
// avatar creation would, so that the next launch leads home; false, with the reason in error, without a profile.
bool NameTheHeroine(std::string& error);

// Taps the front popup away as a player in a hurry does: a reward's tap area, else its close button, else its first
// button; false when no popup is in front.
bool TapFrontPopupAway(drive::Session& session);

// Steps the game a frame at a time until done() holds, at most steps frames; whether it came to hold.
template <class Done>
bool StepUntil(drive::Session& session, int steps, Done done) {
    for (int step = 0; step < steps; ++step) {
        if (done()) {
            return true;
        }
        session.Step();
    }
    return done();
}

// Processor time of the calling thread, of every thread of the process, and the time on the wall, in seconds.
double ThreadSeconds();
double ProcessSeconds();
double WallSeconds();

}  // namespace bench
