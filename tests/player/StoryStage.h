// What the tests that play on the story scene stand on: the kit's templates and theme read from the source tree,
// recorded analytics, no remote initial values, and the profile object "CoreInstance" with the game and the
// story variables.
//
//     analytics = &UseStoryKit(assets);
//     const StoryProfile profile = AddStoryProfile("sunvara_6");
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/App.h"
#include "core/profile/Game.h"
#include "core/profile/InitialValues.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "sdk/Services.h"
#include "story/vars/NarrativeVars.h"
#include "tests/services/fronts/FakeServices.h"

namespace core::testing {

inline std::filesystem::path StoryKitFolder() {
    return std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin";
}

// Mounts the kit and loads its theme; analytics are recorded from now on.
inline RecordingAnalytics& UseStoryKit(engine::Assets& assets, const std::filesystem::path& kit = StoryKitFolder()) {
    assets.Mount(std::make_shared<engine::FolderSource>("kit", kit));
    std::vector<std::string> errors;
    engine::Theme::Load(*assets.ReadText("ui/Theme"), "ui/Theme", errors);
    auto recording = std::make_unique<RecordingAnalytics>();
    RecordingAnalytics& analytics = *recording;
    sdk::GetServices().analytics = std::move(recording);
    InitialValues::LoadJson("{}");
    return analytics;
}

// The profile playing the book, on the object the game keeps for its lifetime.
struct StoryProfile {
    engine::Object& root;
    Game& game;
    NarrativeVars& vars;
};
inline StoryProfile AddStoryProfile(std::string_view book) {
    App::SetBook(std::string(book));
    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    return {root, game, root.AddComponent<NarrativeVars>()};
}

}  // namespace core::testing
