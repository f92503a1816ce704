/*
 * Tests the preferences file: values that survive saving and loading, the exact text written,
 * deletion, and recovery from a file that cannot be read. The inner blocks matter, because a
 * Preferences object writes its unsaved changes when it is destroyed, and the next object on the
 * same path reads what it left.
 */
#include <gtest/gtest.h>

#include "base/Files.h"
#include "engine/host/FakeHost.h"
#include "engine/host/Preferences.h"

namespace {

using engine::Preferences;

class PreferencesTest : public testing::Test {
protected:
    engine::FakeHost host;
    std::filesystem::path file = host.DataFolder() / "preferences.txt";
};

TEST_F(PreferencesTest, ValuesSurviveASaveAndALoadWhateverTheyHold) {
    // These texts imitate the file's own marks: tabs part key from value, line breaks end an entry
    // and backslashes start an escape. The last one looks like two complete entries.
    const std::string tricky[] = {
        "",
        "two\nlines\r\nand a tab\there",
        "back\\slash\\n not a newline\\",
        "Türkçe ğüşiöç, 日本語, 🎉",
        "s fake\tline\ni 1\t2",
    };
    {
        Preferences preferences(file);
        for (std::size_t i = 0; i < std::size(tricky); ++i) {
            // Each text is also part of a key, so keys need escaping too; the index keeps them
            // distinct.
            preferences.SetString(tricky[i] + "key" + std::to_string(i), tricky[i]);
        }
        // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit an int
        // before the minus sign applies.
        preferences.SetInt("QORM2_COUNT", -2147483647 - 1);
        preferences.SetFloat("volume", 0.1f);
        preferences.SetFloat("nothing", -0.0f);
        ASSERT_TRUE(preferences.Save());
        preferences.SetInt("unsaved until quitting", 7);
    }
    const Preferences loaded(file);
    for (std::size_t i = 0; i < std::size(tricky); ++i) {
        EXPECT_EQ(loaded.GetString(tricky[i] + "key" + std::to_string(i), "missing"), tricky[i]) << i;
    }
    EXPECT_EQ(loaded.GetInt("QORM2_COUNT"), -2147483647 - 1);
    EXPECT_EQ(loaded.GetFloat("volume"), 0.1f);
    // Comparing with 0 would not tell -0 from 0. The positive fallback also makes the check fail
    // if the value is missing.
    EXPECT_TRUE(std::signbit(loaded.GetFloat("nothing", 1)));
    EXPECT_EQ(loaded.GetInt("unsaved until quitting"), 7);
    // A value read as another type is the fallback, as a missing one is.
    EXPECT_EQ(loaded.GetInt("volume", 5), 5);
    EXPECT_EQ(loaded.GetString("QORM2_COUNT", "none"), "none");
    EXPECT_EQ(loaded.GetFloat("absent", 2.5f), 2.5f);
}

TEST_F(PreferencesTest, TheFileIsOneEscapedValueALine) {
    Preferences preferences(file);
    preferences.SetString("note\tkey", "a\\b\nc");
    preferences.SetInt("QORM2_MUSIC", 1);
    preferences.SetFloat("scale", 1.5f);
    ASSERT_TRUE(preferences.Save());
    // After the header each line holds a type letter, a space, the key, a tab and the value.
    // Entries are in key order, not the order they were set: capital Q sorts before n.
    EXPECT_EQ(base::ReadFile(file),
              "sunvara-preferences 1\ni QORM2_MUSIC\t1\ns note\\tkey\ta\\\\b\\nc\nf scale\t1.5\n");
}

TEST_F(PreferencesTest, DeletedKeysStayDeleted) {
    {
        Preferences preferences(file);
        preferences.SetInt("TC_ACCEPTED", 1);
        preferences.SetInt("FTUEPlayerPrefs", 3);
        preferences.SetString("name", "Ada");
        preferences.DeleteKey("TC_ACCEPTED");
        EXPECT_FALSE(preferences.HasKey("TC_ACCEPTED"));
        EXPECT_TRUE(preferences.HasKey("FTUEPlayerPrefs"));
    }
    {
        Preferences preferences(file);
        EXPECT_FALSE(preferences.HasKey("TC_ACCEPTED"));
        EXPECT_EQ(preferences.GetInt("FTUEPlayerPrefs"), 3);
        // Not followed by Save: the end of the block writes the emptied file.
        preferences.DeleteAll();
    }
    const Preferences emptied(file);
    EXPECT_FALSE(emptied.HasKey("FTUEPlayerPrefs"));
    EXPECT_FALSE(emptied.HasKey("name"));
}

TEST_F(PreferencesTest, AnUnreadableFileStartsEmptyAndIsKeptAside) {
    // In order: an empty file, a foreign header, an int that is not a number, an unknown type
    // letter, an unknown escape, an entry without a tab, and a number too large for an int.
    const std::string corrupt[] = {
        "",
        "some other program's file\n",
        "sunvara-preferences 1\ni count\tmany\n",
        "sunvara-preferences 1\nx key\t1\n",
        "sunvara-preferences 1\ns key\tbad escape \\q\n",
        "sunvara-preferences 1\ns no tab at all\n",
        "sunvara-preferences 1\ni big\t99999999999\n",
    };
    for (std::size_t number = 1; const std::string& text : corrupt) {
        ASSERT_TRUE(base::WriteFileAtomic(file, text));
        testing::internal::CaptureStderr();
        Preferences preferences(file);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("warning"), std::string::npos) << text;
        EXPECT_FALSE(preferences.HasKey("key")) << text;
        preferences.SetInt("fresh", 1);
        ASSERT_TRUE(preferences.Save());
        EXPECT_EQ(Preferences(file).GetInt("fresh"), 1) << text;
        // Each under a name of its own: no earlier copy is written over.
        std::filesystem::path aside = file;
        // The first copy is ".bad"; the second round gives ".bad.2", the third ".bad.3".
        aside += number == 1 ? ".bad" : ".bad." + std::to_string(number);
        EXPECT_EQ(base::ReadFile(aside), text) << "the unreadable file is kept, not overwritten";
        ++number;
    }
}

}  // namespace
