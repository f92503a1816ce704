/*
 * Exercises file replacement, the sweep of leftover temporaries, the setting aside of unreadable
 * files and the check on logical paths. The disk tests share a fixture that gives each of them a
 * folder of its own, so they can count entries and expect exact names. Most of them follow one
 * pattern: write a known file, provoke a failure, then check that the earlier content is still
 * there and that nothing extra was left beside it.
 */
#include <filesystem>

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/Files.h"
#include "base/FullDisk.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// GoogleTest builds a new fixture for each test. The order of the members matters, because folder
// is initialised from temporary.
class FilesTest : public testing::Test {
protected:
    const base::testing::TemporaryFolder temporary{"sunvara-files"};
    const std::filesystem::path folder = temporary.Path();
};

TEST_F(FilesTest, AtomicWriteCreatesFoldersAndReplacesTheWholeFile) {
    const auto path = folder / "Data" / "savegame.dat";
    ASSERT_TRUE(base::WriteFileAtomic(path, "a long first version"));
    // The second text is shorter on purpose: overwriting in place would leave the tail of the
    // first one behind.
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
    // The folder is given a child, so it is not empty and a rename cannot replace it either.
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
        // The room is shared by the writes within this scope: "fits" takes 4 of the 64 bytes,
        // which leaves 60, and 61 is one too many.
        EXPECT_FALSE(base::WriteFileAtomic(folder / "other.dat", std::string(61, 'x')));
    }
    // The scope above has ended, and with it the simulated limit, so the same text now goes
    // through.
    EXPECT_TRUE(base::WriteFileAtomic(path, "the new, longer profile"));
    EXPECT_EQ(base::ReadFile(path), "the new, longer profile");
}

TEST_F(FilesTest, OnlyTheTemporaryFilesOfUnfinishedWritesAreSweptFromTheFolderAndItsSubfolders) {
    ASSERT_TRUE(base::WriteFileAtomic(folder / "Data" / "savegame.dat", "profile"));
    // A write's own temporary is named as the sweep knows it.
    std::string temporary;
    // Returns an open descriptor and puts the path in temporary. Closing the descriptor without
    // renaming or deleting the file leaves what an interrupted write would leave.
    const int descriptor = base::CreateTemporaryBeside(folder / "Data" / "vars.dat", temporary);
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    // A stray name is a non-empty file name, then ".partial-" and exactly six letters or digits at
    // the end. The others each miss one part of that: five or seven characters, a dash and an
    // underscore among the six, nothing in front, or no ".partial-" at all.
    const struct {
        std::string_view name;
        bool stray;
    } cases[] = {
        {"Data/savegame.dat.partial-Ab3xY9", true},
        {"preferences.txt.partial-000000", true},
        {"cache/packages/n1/abc.pkg.partial-zzzzzz", true},
        {"a.partial-Ab3xY9.partial-Qq12Ww", true},
        {"Data/savegame.dat.partial-Ab3xY", false},
        {"Data/savegame.dat.partial-Ab3xY9z", false},
        {"Data/savegame.dat.partial-a-b_cd", false},
        {".partial-Ab3xY9", false},
        {"Data/savegame.dat.Ab3xY9", false},
        {"backend/backend.sqlite", false},
        {"Data/savegame.unreadable", false},
    };
    for (const auto& test : cases) {
        ASSERT_TRUE(base::WriteFileAtomic(folder / test.name, "half a profile"));
    }
    // Only files: a folder or a link of that name is nothing a write made.
    std::filesystem::create_directory(folder / "Data" / "savegame.dat.partial-Folder");
    // The link points at the real profile, so its content is checked after the sweep as well.
    std::filesystem::create_symlink(folder / "Data" / "savegame.dat", folder / "Data" / "savegame.dat.partial-L1nk00");

    // Four names in the table are strays, and the file from CreateTemporaryBeside is the fifth.
    EXPECT_EQ(base::RemoveStrayTemporaries(folder), 5);
    EXPECT_FALSE(std::filesystem::exists(temporary));
    for (const auto& test : cases) {
        EXPECT_EQ(std::filesystem::exists(folder / test.name), !test.stray) << test.name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder / "Data" / "savegame.dat.partial-Folder"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "Data" / "savegame.dat.partial-L1nk00"));
    EXPECT_EQ(base::ReadFile(folder / "Data" / "savegame.dat"), "profile");
    EXPECT_EQ(base::RemoveStrayTemporaries(folder / "missing"), 0);
}

TEST_F(FilesTest, AnUnreadableFileIsSetAsideUnderTheFirstFreeNameAndNoEarlierCopyIsOverwritten) {
    const auto file = folder / "preferences.txt";
    const auto copy = folder / "preferences.txt.bad";
    std::string error;
    // Round 1 takes the plain ".bad" name, round 2 gets ".bad.2", and so on up to the limit.
    // SetAside moves the file away, so each round has to write it again first.
    for (int round = 1; round <= base::MOST_SET_ASIDE_COPIES; ++round) {
        ASSERT_TRUE(base::WriteFileAtomic(file, "unreadable " + std::to_string(round)));
        const auto aside = base::SetAside(file, copy, error);
        ASSERT_TRUE(aside.has_value()) << round << ": " << error;
        EXPECT_EQ(aside->filename(),
                  round == 1 ? "preferences.txt.bad" : "preferences.txt.bad." + std::to_string(round));
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // The first copy still holds the text of round 1, so the later rounds went to new names.
    EXPECT_EQ(base::ReadFile(copy), "unreadable 1");
    // Every name taken: the file stays where it is, and so does it when it cannot be moved at all.
    ASSERT_TRUE(base::WriteFileAtomic(file, "one more"));
    EXPECT_FALSE(base::SetAside(file, copy, error).has_value());
    EXPECT_EQ(error, "20 earlier copies are kept already");
    EXPECT_EQ(base::ReadFile(file), "one more");
    EXPECT_FALSE(base::SetAside(folder / "missing", folder / "missing.bad", error).has_value());
    EXPECT_FALSE(error.empty());
}

TEST(FilesPathTest, LogicalPathsMustStayInsideTheirRoot) {
    // Dots inside a name, as in "x..y" or "..z", are not a step upwards, and a backslash separates
    // folders as a slash does.
    for (std::string_view inside : {"books/3/cover", "a", "./ui//icon.png", "ui\\icons\\star", "x..y/..z", "a/."}) {
        EXPECT_TRUE(base::StaysInsideRoot(inside)) << inside;
    }
    using namespace std::string_view_literals;
    // The sv suffix on the last entry keeps its zero byte. As a plain literal it would end there
    // and become "a", which is accepted above. "a/.." is refused although it does not leave the
    // root, because it names the root itself, as the empty path does.
    const std::string_view outsides[] = {""sv,     "..",           "../secret",       "a/../../b",
                                         "a/..",   "/etc/passwd",  "\\server\\share", "C:/Windows",
                                         "c:file", "a\\..\\..\\b", "a\0b"sv};
    for (std::string_view outside : outsides) {
        EXPECT_FALSE(base::StaysInsideRoot(outside)) << outside;
    }
    // The result uses forward slashes even where the logical path was written with a backslash.
    EXPECT_EQ(base::ResolveInside("/data", "books\\3"), std::filesystem::path("/data/books/3"));
    EXPECT_EQ(base::ResolveInside("/data", "../x"), std::nullopt);
}

}  // namespace
