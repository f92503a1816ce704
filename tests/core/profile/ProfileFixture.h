// A running world with the profile on a root object: a pass phrase for the save file, a default profile among
// the built-in content, and helpers to start the profile, open its save gate and read the file back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Json.h"
#include "core/crypto/Encrypter.h"
#include "core/profile/Game.h"
#include "core/profile/InitialValues.h"
#include "engine/scene/Object.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {

class ProfileTest : public CoreTest {
protected:
    static constexpr std::string_view PHRASE = "Sunvara0Test1Phrase2For3Saves456";
    static constexpr std::string_view DEFAULT_PROFILE =
        R"({"progress":{"version":"1"},"status":{"gamesplayed":"0"},"library":{}})";

    ProfileTest() { host.SetEnvironment("SUNVARA_PASS_PHRASE", std::string(PHRASE)); }

    void AddDefaultProfile(std::string_view text = DEFAULT_PROFILE) { AddContent("Data/savegame.json", text); }
    // The profile, as a component of an object of its own (the root object's start-up adds it the same way).
    Game& StartProfile() {
        engine::Object& root = engine::Object::Create("CoreInstance");
        return root.AddComponent<Game>();
    }
    static void OpenSaveGate() { InitialValues::LoadJson("{}"); }
    std::filesystem::path SaveFile() const { return host.DataFolder() / "Data/savegame.dat"; }
    void WriteStored(std::string_view fileName, std::string_view text) {
        ASSERT_TRUE(base::WriteFileAtomic(host.DataFolder() / "Data" / fileName, text));
    }
    // The stored profile deciphered, or nothing when there is no readable file.
    std::optional<base::Json> StoredProfile() const {
        const auto text = base::ReadFile(SaveFile());
        if (!text) return std::nullopt;
        const auto plain = Encrypter::DecryptRijndael(*text, PHRASE);
        return plain ? base::Json::TryParse(*plain) : std::nullopt;
    }
};

}  // namespace core::testing
