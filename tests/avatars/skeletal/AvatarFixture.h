// A running game for the avatars: a profile, the catalogue with one book whose information carries the player's
// avatar configuration, and small skeletons written as content, each skin showing one picture named after the
// skin, so that what an avatar wears reads as the set of those names.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "avatars/cast/Marovans.h"
#include "avatars/scene/SceneSkinManager.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "base/Format.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "engine/scene/Object.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "home/library/LibraryData.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {

inline constexpr std::string_view BOOK = "sunvara_4";
inline constexpr std::string_view BOOK_FOLDER = "Books/BooksData/sunvara_4/";

// A content path inside the test book.
inline std::string BookPath(std::string_view relative) {
    std::string path(BOOK_FOLDER);
    path.append(relative);
    return path;
}

// A skeleton of one bone and one slot; each skin gives the slot a picture of the skin's own name, and each
// animation turns the bone.
inline std::string SkeletonJson(const std::vector<std::string>& skins, const std::vector<std::string>& animations) {
    std::string json = R"({"pages": [{"name": "p", "width": 4, "height": 4}], "bones": [{"name": "root"}],
        "slots": [{"name": "part", "bone": "root"}], "skins": [)";
    for (std::size_t i = 0; i < skins.size(); ++i) {
        json += (i > 0 ? "," : "") + std::string(R"({"name": ")") + skins[i] + R"(", "attachments": {"part": {")" +
                skins[i] + R"(": {"page": "p", "region": [0, 0, 1, 1]}}}})";
    }
    json += R"(], "animations": {)";
    for (std::size_t i = 0; i < animations.size(); ++i) {
        json += (i > 0 ? "," : "") + std::string("\"") + animations[i] +
                R"(": {"bones": {"root": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 10}]}}})";
    }
    return json + "}}";
}

// The animations every test skeleton has: the idle, the effects and a few expressions.
inline std::vector<std::string> CommonAnimations() {
    return {"idle",
            "steam",
            "snapshot",
            "Expresiones/idle_EX",
            "Expresiones/happy_EX",
            "Expresiones/surprised_EX",
            "Expresiones/CTS_flirty"};
}

inline constexpr std::string_view CATALOGUE = R"({"info": {"version": "1"}, "groups": {"top": {"order": 1,
    "books": {"sunvara_4": {"episodes": 9, "episodesTotal": 9, "order": 1}}}}})";

class AvatarTest : public CoreTest {
protected:
    AvatarTest() {
        AddContent("Data/savegame.json", R"({"library":{}})");
        catalogue.Load(CATALOGUE);
    }

    // A cast avatar's template and skeleton; a template may point at a skeleton that is not there.
    void AddCastAvatar(std::string_view key, const std::vector<std::string>& skins, std::string_view fields = "",
                       bool withSkeleton = true) {
        const std::string skeleton =
            std::string(BOOK_FOLDER) + "Avatars/Skeletons/" + std::string(key) + "/" + std::string(key);
        AddContent(std::string(BOOK_FOLDER) + "Avatars/Avatar_" + std::string(key) + ".xml",
                   base::Format(R"(<object name="{0}"><AvatarMarovan {1}/><object name="Skeleton">)"
                                R"(<SkeletonAnimation skeleton="{2}"/></object></object>)",
                                key, fields, skeleton));
        if (withSkeleton) {
            AddContent(skeleton + ".json", SkeletonJson(skins, CommonAnimations()));
        }
    }
    void SetBookInfo(std::string_view myAvatar) {
        AddContent(std::string(BOOK_FOLDER) + std::string(BOOK) + ".json",
                   std::string(R"({"tag": "sunvara_4", "myAvatar": )") + std::string(myAvatar) + "}");
    }

    // The names of the skins the avatar wears now.
    static std::set<std::string> Worn(AvatarMarovan& avatar) {
        std::set<std::string> names;
        for (const auto* skin : avatar.skeletonView->GetSkeleton().Skins()) {
            for (const auto& [slotAndName, attachment] : skin->attachments) {
                names.insert(slotAndName.second);
            }
        }
        return names;
    }
    static std::string Playing(AvatarMarovan& avatar, int track) {
        const auto* entry = avatar.skeletonView->State().Current(track);
        return entry != nullptr ? std::string(entry->Name()) : std::string();
    }
    int Count(std::string_view part) const {
        int count = 0;
        for (const std::string& line : Lines()) {
            count += line.find(part) != std::string::npos ? 1 : 0;
        }
        return count;
    }

    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    Marovans& cast = root.AddComponent<Marovans>();
    LibraryData& catalogue = root.AddComponent<LibraryData>();
    engine::Object& stage = engine::Object::Create("Stage");
};

}  // namespace core::testing
