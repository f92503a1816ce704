#include <filesystem>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "base/FullDisk.h"
#include "tests/support/TemporaryFolder.h"

namespace {

class FilesTest : public testing::Test {
protected:
    const base::testing::TemporaryFolder temporary{"sunvara-files"};
    const std::filesystem::path folder = temporary.Path();
};

TEST_F(FilesTest, AtomicWriteCreatesFoldersAndReplacesTheWholeFile) {
    const auto path = folder / "Data" / "savegame.dat";
    ASSERT_TRUE(base::WriteFileAtomic(path, "a long first version"));
    ASSERT_TRUE(base::WriteFileAtomic(path, "short"));
    EXPECT_EQ(base::ReadFile(path), "short");
    // Nothing but the target is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFile) {
    const auto path = folder / "file.txt";
    ASSERT_TRUE(base::WriteFileAtomic(path, "old"));
    // A folder where the file should go cannot be renamed over.
    const auto blocked = folder / "blocked";
    std::filesystem::create_directories(blocked / "inside");
    EXPECT_FALSE(base::WriteFileAtomic(blocked, "new"));
    EXPECT_EQ(base::ReadFile(path), "old");
    EXPECT_FALSE(base::ReadFile(folder / "missing").has_value());
}

TEST_F(FilesTest, AWriteThatFillsTheDiskFailsAndKeepsTheOldFile) {
    const auto path = folder / "savegame.dat";
    ASSERT_TRUE(base::WriteFileAtomic(path, "the old profile"));
    // Room for none of it, for part of it, and then for all of it once the disk has room again.
    for (const std::size_t room : {0, 4}) {
        base::ScopedFullDisk full(room);
        EXPECT_FALSE(base::WriteFileAtomic(path, "the new, longer profile")) << room;
        EXPECT_EQ(full.Refused(), 1);
        EXPECT_EQ(base::ReadFile(path), "the old profile");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "a temporary file is left";
    }
    {
        base::ScopedFullDisk full(64);
        EXPECT_TRUE(base::WriteFileAtomic(path, "fits"));
        EXPECT_FALSE(base::WriteFileAtomic(folder / "other.dat", std::string(61, 'x')));
    }
    EXPECT_TRUE(base::WriteFileAtomic(path, "the new, longer profile"));
    EXPECT_EQ(base::ReadFile(path), "the new, longer profile");
}

TEST_F(FilesTest, OnlyTheTemporaryFilesOfUnfinishedWritesBesideTheFileAreSwept) {
    const auto path = folder / "savegame.dat";
    ASSERT_TRUE(base::WriteFileAtomic(path, "profile"));
    const struct {
        std::string_view name;
        bool stray;
    } cases[] = {
        {"savegame.dat.Ab3xY9", true},      {"savegame.dat.000000", true},   {"savegame.dat.Ab3xY", false},
        {"savegame.dat.Ab3xY9z", false},    {"savegame.dat.a-b_cd", false},  {"savegame.datxAb3xY9", false},
        {"savegame.json.Ab3xY9", false},    {"xsavegame.dat.Ab3xY9", false}, {"savegame.unreadable", false},
        {"sub/savegame.dat.Ab3xY9", false},
    };
    for (const auto& test : cases) {
        ASSERT_TRUE(base::WriteFileAtomic(folder / test.name, "half a profile"));
    }
    // Only files: a folder or a link of that name is nothing a write made.
    std::filesystem::create_directory(folder / "savegame.dat.Folder");
    std::filesystem::create_symlink(folder / "savegame.json.Ab3xY9", folder / "savegame.dat.L1nk00");

    EXPECT_EQ(base::RemoveStrayTemporaries(path), 2);
    for (const auto& test : cases) {
        EXPECT_EQ(std::filesystem::exists(folder / test.name), !test.stray) << test.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder / "savegame.dat.Folder"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "savegame.dat.L1nk00"));
    EXPECT_EQ(base::ReadFile(path), "profile");
    EXPECT_EQ(base::RemoveStrayTemporaries(folder / "missing" / "savegame.dat"), 0);
}

TEST(FilesPathTest, LogicalPathsMustStayInsideTheirRoot) {
    for (std::string_view inside : {"books/3/cover", "a", "./ui//icon.png", "ui\\icons\\star", "x..y/..z", "a/."}) {
        EXPECT_TRUE(base::StaysInsideRoot(inside)) << inside;
    }
    using namespace std::string_view_literals;
    const std::string_view outsides[] = {""sv,     "..",           "../secret",       "a/../../b",
                                         "a/..",   "/etc/passwd",  "\\server\\share", "C:/Windows",
                                         "c:file", "a\\..\\..\\b", "a\0b"sv};
    for (std::string_view outside : outsides) {
        EXPECT_FALSE(base::StaysInsideRoot(outside)) << outside;
    }
    EXPECT_EQ(base::ResolveInside("/data", "books\\3"), std::filesystem::path("/data/books/3"));
    EXPECT_EQ(base::ResolveInside("/data", "../x"), std::nullopt);
}

}  // namespace
