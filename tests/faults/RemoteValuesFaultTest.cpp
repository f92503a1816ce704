// Every remote value the backend serves, damaged alike in one launch: emptied, cut short, of the wrong JSON type,
// random bytes, or not served at all. Each owner falls back as it prescribes (the built-in value, or what it held),
// and the game comes home and plays; the store sells its built-in catalogue once a game configuration was handed
// over, however unreadable.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "core/profile/InitialValues.h"
#include "economy/daily/DailyPrizes.h"
#include "economy/store/ShopConfig.h"
#include "tests/faults/FaultJourney.h"

namespace faults::testing {
namespace {

// The values the game reads that the build's backend does not serve.
constexpr std::string_view UNSERVED[] = {"chest_prizes"};

class RemoteValuesFault : public FaultJourney {
protected:
    // Every value the backend serves, its file given the damage, and the values the game asks for that the build
    // leaves out, served with the damage done to nothing; a damage to nothing removes every file.
    void DamageEveryValue(const std::optional<Damage>& damage) {
        const std::filesystem::path folder = root / "remote";
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            files.push_back(entry.path());
        }
        ASSERT_FALSE(files.empty());
        for (const auto& file : files) {
            if (!damage) {
                std::filesystem::remove(file);
                continue;
            }
            const std::string bytes = base::ReadFile(file).value_or(std::string());
            ASSERT_TRUE(base::WriteFileAtomic(file, damage->apply(bytes, {})));
        }
        for (const std::string_view name : UNSERVED) {
            // A value the build serves after all is damaged above from its own bytes; written here it would be
            // damaged from nothing, and a cut one would arrive empty.
            ASSERT_TRUE(std::ranges::none_of(files, [name](const auto& file) { return file.stem() == name; }))
                << name << " is served";
            if (damage) {
                std::filesystem::path file = folder / name;
                file += ".json";
                ASSERT_TRUE(base::WriteFileAtomic(file, damage->apply({}, {})));
            }
        }
    }

    void KeepTheServedValues() {
        std::filesystem::copy(root / "remote", root / "remote-kept", std::filesystem::copy_options::recursive);
    }

    void RestoreTheServedValues() {
        std::filesystem::remove_all(root / "remote");
        std::filesystem::copy(root / "remote-kept", root / "remote", std::filesystem::copy_options::recursive);
    }
};

TEST_F(RemoteValuesFault, EveryDamagedValueFallsBackAndTheGameComesHome) {
    const struct {
        std::optional<Damage> damage;
        // A text is handed to its owner, read or not; an empty or missing value counts as none: the store waits
        // for a game configuration before it starts selling, and the profile for initial values before it saves.
        bool handedOver;
        // What the daily prizes say of theirs.
        std::string_view dailyPrizes;
    } cases[] = {
        {Emptied(), false, {}},
        {Truncated("cut in half", 0.5), true, {}},
        {Holding("a JSON list", "[1, 2, 3]"), true, "The daily prizes' remote value is not an object"},
        {Holding("a JSON text", "\"seven\""), true, "The daily prizes' remote value is not an object"},
        {Holding("an object of the wrong members", R"({"enabled": "yes", "days": 3, "banners": {"x": 1}})"), true, {}},
        {RandomBytes(), true, {}},
        {std::nullopt, false, {}},
    };
    KeepAPlayerAtHome();
    KeepTheServedValues();
    for (const auto& [damage, handedOver, dailyPrizes] : cases) {
        const std::string name = damage ? std::string(damage->name) : "not served";
        SCOPED_TRACE(name);
        RestoreThePlayer();
        RestoreTheServedValues();
        DamageEveryValue(damage);
        ASSERT_TRUE(LaunchToAPlayableScreen()) << "at " << Scene() << "\n" << LoggedLines();
        EXPECT_EQ(Scene(), HOME);
        Run("wait 3");
        EXPECT_EQ(Scene(), HOME);
        ASSERT_NE(core::ShopConfig::Instance(), nullptr);
        EXPECT_EQ(core::ShopConfig::Instance()->GetItemList().empty(), !handedOver);
        if (handedOver) {
            EXPECT_TRUE(Logged("ShopConfig no ha superado la validación. Cargando de resources")) << LoggedLines();
        }
        // The profile is saved once initial values were handed over, even ones that do not read.
        EXPECT_EQ(core::InitialValues::Exists(), handedOver);
        ASSERT_NE(core::DailyPrizes::Instance(), nullptr);
        core::DailyPrizes::Instance()->CanBeClaimed();
        if (!dailyPrizes.empty()) {
            EXPECT_TRUE(Logged(dailyPrizes)) << LoggedLines();
        }
        Shot(PictureName(name));
        Quit();
    }
}

}  // namespace
}  // namespace faults::testing
