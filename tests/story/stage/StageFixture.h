// A running game for the stage pieces: a profile, the cast directory and the catalogue, with the built content and
// the books' built packages mounted, so that slots and introductions stand real avatars. A test's own content
// files are searched before them.
#pragma once

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "avatars/cast/Marovans.h"
#include "avatars/scene/SceneSkinManager.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "home/library/LibraryData.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {

inline constexpr std::string_view STAGE_BOOK = "sunvara_4";

// The build folder this program was built in: its programs lie in bin/ below it.
inline std::filesystem::path BuildFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("build") : program.parent_path().parent_path();
}

class StageTest : public CoreTest {
protected:
    StageTest() {
        assets.Mount(std::make_shared<engine::FolderSource>("built", BuildFolder() / "content"));
        for (const char* book : {"sunvara_4", "sunvara_6"}) {
            assets.Mount(
                std::make_shared<engine::FolderSource>(book, BuildFolder() / "packages.staging" / "game" / book));
        }
        // The test's own files come first.
        AddContent("Data/savegame.json", R"({"library":{}})");
        catalogue.Load(R"({"info": {"version": "1"}, "groups": {"top": {"order": 1, "books": {
            "sunvara_4": {"episodes": 2, "episodesTotal": 2, "order": 1},
            "sunvara_6": {"episodes": 5, "episodesTotal": 6, "order": 2}}}}})");
        App::SetBook(std::string(STAGE_BOOK));
        SceneSkinManager::Reset();
    }

    int Count(std::string_view part) const {
        int count = 0;
        for (const std::string& line : Lines()) {
            count += line.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }
    // Root objects of the active scene of that name that are not on their way out.
    int Roots(std::string_view name) const {
        int count = 0;
        for (const auto& root : world.ActiveScene().Roots()) {
            count += root && !root->IsDestroying() && root->Name() == name ? 1 : 0;
        }
        return count;
    }

    engine::Object& coreRoot = engine::Object::Create("CoreInstance");
    Game& game = coreRoot.AddComponent<Game>();
    Marovans& cast = coreRoot.AddComponent<Marovans>();
    LibraryData& catalogue = coreRoot.AddComponent<LibraryData>();
};

}  // namespace core::testing
