/*
 * Checks which data and cache folders are chosen from the data option and the environment, and
 * when they are created. A lookup function stands in for the real environment, so the cases do not
 * depend on the machine.
 */
#include <map>

#include <gtest/gtest.h>

#include "engine/host/FakeHost.h"
#include "engine/host/Folders.h"

namespace {

using engine::Folders;

// The expected folders are written without the test's root, which the loop puts in front.
struct FolderCase {
    std::map<std::string, std::string, std::less<>> environment;
    std::optional<std::string> dataOption;  // under the test's root
    std::string data;
    std::string cache;
};

TEST(Folders, FollowTheDataOptionOrTheXdgVariables) {
    engine::FakeHost host;
    const std::string root = host.Root().string();
    const FolderCase cases[] = {
        {{{"HOME", root + "/home"}}, std::nullopt, "/home/.local/share/sunvara", "/home/.cache/sunvara"},
        {{{"HOME", root + "/home"}, {"XDG_DATA_HOME", root + "/xdg-data"}, {"XDG_CACHE_HOME", root + "/xdg-cache"}},
         std::nullopt,
         "/xdg-data/sunvara",
         "/xdg-cache/sunvara"},
        // Empty and relative XDG values are ignored.
        {{{"HOME", root + "/home"}, {"XDG_DATA_HOME", ""}, {"XDG_CACHE_HOME", "relative"}},
         std::nullopt,
         "/home/.local/share/sunvara",
         "/home/.cache/sunvara"},
        // The option overrides the environment; a trailing separator names the same folder.
        {{{"HOME", root + "/home"}, {"XDG_DATA_HOME", root + "/xdg-data"}}, "/play/", "/play", "/play/cache"},
    };
    for (const FolderCase& test : cases) {
        // A variable that is not set gives nothing, while one set to an empty text gives that
        // text; the cases need both.
        const auto lookup = [&test](std::string_view name) -> std::optional<std::string> {
            const auto found = test.environment.find(name);
            return found == test.environment.end() ? std::nullopt : std::optional(found->second);
        };
        // Joined as text, since the path operator / would let the absolute "/play/" replace the
        // root.
        const auto option =
            test.dataOption ? std::optional<std::filesystem::path>(root + *test.dataOption) : std::nullopt;
        const Folders folders(option, lookup);
        EXPECT_EQ(folders.Data(), root + test.data);
        EXPECT_EQ(folders.Cache(), root + test.cache);
        // The calls to Data and Cache above created these folders, so this check has to follow
        // them.
        EXPECT_TRUE(std::filesystem::is_directory(root + test.data));
        EXPECT_TRUE(std::filesystem::is_directory(root + test.cache));
    }
}

TEST(Folders, ARelativeDataOptionIsFixedAtStart) {
    const Folders folders(std::filesystem::path("relative-data"), [](std::string_view) { return std::nullopt; });
    const auto expected = std::filesystem::current_path() / "relative-data";
    // Asking for nothing creates nothing.
    EXPECT_FALSE(std::filesystem::exists(expected));
    const auto previous = std::filesystem::current_path();
    // The working folder changes between construction and the first use. A path resolved only on
    // use would end up in the temporary folder.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    const auto data = folders.Data();
    std::filesystem::current_path(previous);
    EXPECT_EQ(data, expected);
    // Asking for the data folder created it in the working folder, so it is removed again.
    std::filesystem::remove_all(expected);
}

}  // namespace
