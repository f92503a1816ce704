// What the banners' tests share: the two runners the banners talk to, reduced to what the banners tell them, and
// a small picture file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/app/App.h"
#include "core/launch/RunnerLaunch.h"
#include "engine/render/Image.h"
#include "home/runner/RunnerLibrary.h"

namespace core::testing {

// The launch runner with nothing of its own running: the banners only tell it when their pictures are cached.
class QuietLaunch : public RunnerLaunch {
protected:
    void Wake() override { App::SetRunner(*this); }
    void Start() override {}
    void Update() override {}
    void OnDestroy() override {}
};

// The home runner, reduced to the clicks it is sent.
class RecordingHome : public RunnerLibrary {
public:
    bool OnClick(const CoreEvent& event) override {
        clicks.push_back(event.eventName + " " + event.eventCode);
        return true;
    }
    std::vector<std::string> clicks;

protected:
    void Wake() override { App::SetRunner(*this); }
    void Start() override {}
    void Update() override {}
    void OnPause(bool) override {}
    void OnDestroy() override {}
};

inline void WritePicture(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    const engine::render::Image image{{8, 2}, std::vector<std::uint8_t>(8 * 2 * 4, 200)};
    ASSERT_TRUE(engine::render::SavePng(image, file));
}

}  // namespace core::testing
