// The clocks of the world. Game time follows the time scale; real time does not.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    double timeScale = 1;
    double fixedStep = 0.02;        // seconds of game time between fixed steps
    double maximumDelta = 1.0 / 3;  // a longer frame counts as this long, so that a stall does not jump the game
    int targetFrameRate = 60;

    // Set by the world at the start of every frame.
    double delta = 0;          // game seconds since the last frame
    double realDelta = 0;      // real seconds since the last frame
    double time = 0;           // game seconds since the world started
    double realTime = 0;       // real seconds since the world started
    double sceneLoadTime = 0;  // `time` when the active scene loaded
    std::uint64_t frame = 0;

    double SinceSceneLoad() const { return time - sceneLoadTime; }
};

}  // namespace engine
