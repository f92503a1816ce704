// A world to test the scene layer in, with a host that answers fixed values.
#pragma once

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/host/Host.h"
#include "engine/scene/Component.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/World.h"

namespace engine::testing {

// Gives every test the same clock, folders, platform and random sequence, so results do not depend
// on the machine. The clipboard is the one thing a test can set and read back.
class StillHost : public Host {
public:
    std::int64_t NowMilliseconds() const override { return 1'700'000'000'000; }
    int UtcOffsetSeconds() const override { return 0; }
    // Counts up and multiplies, wrapping in 64 bits. Each new host therefore repeats the same
    // sequence, and the first value is not zero because the counter is raised before use.
    std::uint64_t Random() override { return ++state * 0x9E3779B97F4A7C15ull; }
    std::filesystem::path DataFolder() const override { return std::filesystem::temp_directory_path(); }
    std::filesystem::path CacheFolder() const override { return std::filesystem::temp_directory_path(); }
    std::optional<std::string> Environment(std::string_view) const override { return std::nullopt; }
    bool NetworkReachable() const override { return true; }
    Platform GetPlatform() const override { return Platform::Android; }
    bool IsDevelopmentBuild() const override { return true; }
    std::string ApplicationVersion() const override { return "1.0.0"; }
    std::string SystemLanguage() const override { return "English"; }
    void SetClipboard(std::string_view text) override { clipboard = text; }
    std::string Clipboard() const override { return clipboard; }
    void OpenAddress(std::string_view) override {}
    void KeepScreenOn(bool) override {}

private:
    std::uint64_t state = 0;
    std::string clipboard;
};

class SceneTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60;
    // Steps the world count times, by a sixtieth of a second each unless told otherwise.
    // End-of-frame work such as destruction is done when it returns.
    void Frames(int count, double seconds = FRAME) {
        for (int i = 0; i < count; ++i) {
            world.Step(seconds);
        }
    }

    std::vector<std::string> lines;  // for journals; outlives the world, whose end they record
    // Must stay above world, which is built from it. Members are destroyed in reverse order, so
    // the host also outlives the world.
    StillHost host;
    World world{host};
};

// Records its life-cycle calls into a shared journal.
class Journal : public Component {
public:
    std::vector<std::string>* lines = nullptr;
    std::string tag;

    void Note(const std::string& call) {
        // Wake and OnEnable can run inside AddComponent, before the caller has had a chance to set
        // lines. Those calls go unrecorded.
        if (lines != nullptr) {
            lines->push_back(tag + "." + call);
        }
    }

protected:
    void Wake() override { Note("Wake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    // The suffix lets a test tell an object lost with its scene or world from one destroyed by
    // itself.
    void OnDestroy() override { Note(DestroyedByUnload() ? "OnDestroy(unload)" : "OnDestroy"); }
};

}  // namespace engine::testing
