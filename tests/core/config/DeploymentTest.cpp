/*
 * Follows a deployment's settings from JSON to the values the game reads. DeploymentConfigAsset
 * parses the document and hands out an environment by name, a test assigns it to the shared
 * DeploymentAccessor, and typed getters there and in Constants interpret its variables and flags.
 * Other tests cover the launch configuration, the build profile with its service fronts, and the
 * pass phrase. Because the accessor and Project::Environment are shared, a test sets the one it
 * needs before reading through it.
 */
#include "core/config/BuildProfile.h"
#include "core/config/Constants.h"
#include "core/config/Deployment.h"
#include "core/config/DeploymentAccessor.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "tests/core/CoreFixture.h"

namespace core::testing {
namespace {

using DeploymentTest = CoreTest;

// The irregular entries are deliberate: blanks around a key, a value and a flag, the same key
// twice in different case, a number and a boolean where texts are usual, and a value that is no
// number.
constexpr std::string_view DOCUMENT = R"({
  "Version": "1.0",
  "Deployments": {
    "production": {
      "Environment": {" log_level ": " Verbose ", "TIME_BETWEEN_CHECKS": 600, "Log_Level": "quiet",
                      "BUNDLES_JSON_FILE": "boot_{platform}.json", "Shown": true},
      "Flags": ["  dev "]
    },
    "Staging": {"Environment": {"TIME_BETWEEN_CHECKS": "soon"}}
  }
})";

// Uses EXPECT because ASSERT returns without a value and so cannot stand in a function that
// returns one. If the name is not found, the test goes on with whatever the environment holds.
DeploymentEnvironment Choose(const DeploymentConfigAsset& config, std::string_view id) {
    DeploymentEnvironment environment;
    EXPECT_TRUE(config.TryGetEnvironment(id, environment)) << id;
    return environment;
}

TEST_F(DeploymentTest, NamesAndFlagsMatchIgnoringCaseAndBlanksAndTheFirstVariableWins) {
    DeploymentConfigAsset config;
    ASSERT_TRUE(config.LoadFromJson(DOCUMENT));
    DeploymentAccessor& deployment = DeploymentAccessor::Current();
    deployment.environment = Choose(config, " PRODUCTION ");
    // " Verbose " counts once blanks and case are ignored; the later "Log_Level" with "quiet" does
    // not replace it.
    EXPECT_TRUE(deployment.VERBOSE());
    EXPECT_TRUE(Constants::VERBOSE());
    EXPECT_TRUE(deployment.HasFlag("DEV"));
    EXPECT_FALSE(deployment.DEBUG_TOOLS());
    EXPECT_EQ(deployment.TIME_BETWEEN_CHECKS(), 600);
    // Values are kept as text, so the JSON true becomes "True". Contains ignores the case of the
    // value but not its blanks, which is why " true" fails.
    EXPECT_EQ(deployment.Variables()["shown"], "True");
    EXPECT_TRUE(deployment.Variables().Contains("shown", "TRUE"));
    EXPECT_FALSE(deployment.Variables().Contains("shown", " true"));
    // The {platform} part is filled in at each read and not when the document is loaded, so
    // changing the host's platform changes the answer without another load.
    EXPECT_EQ(deployment.GetBundlesJsonFile(), "boot_Android.json");
    host.SetPlatform(engine::Platform::Ios);
    EXPECT_EQ(deployment.GetBundlesJsonFile(), "boot_iOS.json");

    deployment.environment = Choose(config, "staging");
    EXPECT_EQ(deployment.TIME_BETWEEN_CHECKS(), 1800) << "letters give the default";
    EXPECT_EQ(deployment.BUNDLES_VERSION(), "Store");
    EXPECT_FALSE(deployment.VERBOSE());

    DeploymentEnvironment none;
    EXPECT_FALSE(config.TryGetEnvironment("qa", none));
    EXPECT_FALSE(none.IsValid());
}

TEST_F(DeploymentTest, NoEnvironmentAndTheEmptyOneReadDefaultsAndAreNotValid) {
    DeploymentAccessor& deployment = DeploymentAccessor::Current();
    // A default-made environment and the named empty one must read alike; they differ in their id,
    // which is checked after the loop.
    for (const DeploymentEnvironment& environment : {DeploymentEnvironment(), DeploymentEnvironment::Empty()}) {
        deployment.environment = environment;
        EXPECT_FALSE(deployment.VERBOSE());
        EXPECT_FALSE(deployment.DEBUG_TOOLS());
        EXPECT_FALSE(deployment.HasFlag("dev"));
        // Addresses without a value give nullopt, so a caller can tell them from an empty text,
        // while LIBRARY_FILE still gives its folder.
        EXPECT_EQ(deployment.SERVERDATA_URL(), std::nullopt);
        EXPECT_EQ(deployment.GetBundlesJsonFile(), std::nullopt);
        EXPECT_EQ(deployment.LIBRARY_FILE(), "books/");
        EXPECT_FALSE(deployment.IsValid());
    }
    EXPECT_EQ(DeploymentEnvironment::Empty().EnvironmentId, "empty");
}

TEST_F(DeploymentTest, ValidOnlyWithEveryAddressAndAPresentVersionMayNotBeEmpty) {
    DeploymentEnvironment complete;
    complete.EnvironmentId = "full";
    // Any text will do as a value here, since "x" passes for each of them: validity asks for
    // presence and not for a well-formed address.
    for (const char* name : {"SERVERDATA_URL", "DATABASE_URL", "DATABASE_ENV", "BUNDLES_BUCKET", "BUNDLES_JSON_FILE",
                             "LIBRARY_FILE_NAME"}) {
        complete.Variables.items.push_back({name, "x"});
    }
    DeploymentAccessor& deployment = DeploymentAccessor::Current();
    deployment.environment = complete;
    EXPECT_TRUE(deployment.IsValid()) << "an absent version counts as Store";
    // Absent and empty are different: without the variable the version reads as Store, but an
    // empty one makes the whole environment invalid.
    deployment.environment.Variables.items.push_back({"BUNDLES_VERSION", ""});
    EXPECT_FALSE(deployment.IsValid());
    deployment.environment = complete;
    // Index 4 is BUNDLES_JSON_FILE in the list above, now present but empty.
    deployment.environment.Variables.items[4].Value = "";
    EXPECT_FALSE(deployment.IsValid());
}

TEST_F(DeploymentTest, AnUnreadableDocumentKeepsTheEnvironmentsItHad) {
    DeploymentConfigAsset config;
    ASSERT_TRUE(config.LoadFromJson(DOCUMENT));
    // In the first text "a" is readable and "b" is not. Nothing of "a" may be taken over, so
    // parsing has to succeed as a whole before the old list is replaced.
    for (std::string_view broken : {
             R"({"Deployments": {"a": {"Environment": {}}, "b": {"Environment": [1]}}})",
             R"({"Deployments": {"a": {"Environment": {"K": null}}}})",
             R"({"Version": "1.0"})",
             "{not json",
         }) {
        EXPECT_FALSE(config.LoadFromJson(broken)) << broken;
        ASSERT_EQ(config.Environments.size(), 2u) << broken;
        EXPECT_EQ(config.Environments[0].EnvironmentId, "production");
    }
    EXPECT_TRUE(Logged("Error parsing deplyment config"));
}

TEST_F(DeploymentTest, WritesTheDocumentBackAndRefusesDuplicates) {
    DeploymentConfigAsset config;
    ASSERT_TRUE(config.LoadFromJson(DOCUMENT));
    // Variables are a list in memory but become the keys of a JSON object, which could hold only
    // one of the two. Writing therefore throws instead of losing one.
    config.Environments[0].Variables.items.push_back({"log_level", "again"});
    EXPECT_THROW((void)config.ToJson(), std::invalid_argument);
    config.Environments[0].Variables.items.pop_back();
    DeploymentConfigAsset again;
    ASSERT_TRUE(again.LoadFromJson(config.ToJson()));
    ASSERT_EQ(again.Environments.size(), 2u);
    // The key comes back without the blanks it had in the source text, the number 600 as the text
    // "600", and the flag trimmed.
    EXPECT_EQ(again.Environments[0].Variables.items[0].Key, "log_level");
    EXPECT_EQ(again.Environments[0].Variables["time_between_checks"], "600");
    EXPECT_EQ(again.Environments[0].Flags.Flags, std::vector<std::string>{"dev"});
    // Deployment names are object keys as well, so two equal ones are refused in the same way.
    config.Environments[1].EnvironmentId = "production";
    EXPECT_THROW((void)config.ToJson(), std::invalid_argument);
}

TEST_F(DeploymentTest, TheBuiltInLaunchConfigurationNamesAValidProductionAndADevelopmentDeployment) {
    // The game's own content, as the content builder copies it.
    assets.Mount(std::make_shared<engine::FolderSource>("game", SUNVARA_SOURCE_DIR "/content/builtin"));
    const auto launch = LaunchConfigAsset::Load("build/LaunchConfig");
    ASSERT_TRUE(launch);
    EXPECT_EQ(launch->DeploymentId(), "production");
    DeploymentAccessor& deployment = DeploymentAccessor::Current();
    // Takes the launch configuration's own choice first, then "dev" from the same document; the
    // flag and the debug tools tell the two apart.
    deployment.environment = Choose(launch->DeploymentConfig(), launch->DeploymentId());
    EXPECT_TRUE(deployment.IsValid());
    EXPECT_FALSE(deployment.HasFlag("dev"));
    deployment.environment = Choose(launch->DeploymentConfig(), "dev");
    EXPECT_TRUE(deployment.IsValid());
    EXPECT_TRUE(deployment.HasFlag("dev"));
    EXPECT_TRUE(deployment.DEBUG_TOOLS());

    const auto manager = SKUManagerAsset::Load();
    ASSERT_TRUE(manager && manager->ActiveSKU());
    // The build profile's environment has to be in place first, as the constants below are read
    // from it.
    Project::Environment() = manager->ActiveSKU()->Environment();
    ASSERT_TRUE(Constants::PASS_PHRASE());
    EXPECT_EQ(Constants::PASS_PHRASE()->size(), 32u);
    EXPECT_FALSE(Logged("pass phrase"));
    EXPECT_FALSE(Constants::URL_TC().empty());
}

TEST_F(DeploymentTest, ThePassPhraseComesFromTheEnvironmentFirstAndIsNeverLogged) {
    // "short" is the value to look for in the log afterwards, so it must not occur in any ordinary
    // message.
    Project::Environment().Variables.items.push_back({"cipher/passPhrase", "short"});
    EXPECT_EQ(Constants::PASS_PHRASE(), std::nullopt) << "a malformed phrase is never used";
    EXPECT_TRUE(Logged("pass phrase is not set"));
    // Has 32 characters, the length the built-in phrase has too. It is used although the malformed
    // entry is still present, as the host's environment is asked first.
    const std::string chosen = "A1b2C3d4E5f6G7h8I9j0K1l2M3n4O5p6";
    host.SetEnvironment("SUNVARA_PASS_PHRASE", chosen);
    EXPECT_EQ(Constants::PASS_PHRASE(), chosen);
    for (const std::string& line : Lines()) {
        EXPECT_EQ(line.find("short"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace core::testing

namespace core::testing {
namespace {

TEST_F(DeploymentTest, TheBuildProfileInstantiatesItsServiceFrontsBelowAKeptObject) {
    // The documents lead to one another: the manager names the profile, and the profile lists the
    // objects to create. All of them must be there before the component is added, because the
    // results are checked straight after.
    AddContent("build/SkuManager.json", R"({"activeSKU": "build/profiles/test"})");
    AddContent("build/profiles/test.json",
               R"({"name": "test", "sdkPrefabs": ["sdk/Front", "", "sdk/Missing"],
                   "environment": {"id": "test", "variables": {"url/terms": "https://example.org/terms"}}})");
    AddContent("sdk/Front.xml", R"(<object name="Front"/>)");
    engine::Object& holder = engine::Object::Create("Sdk");
    holder.AddComponent<SKUInitializer>();
    EXPECT_EQ(holder.GetScene(), &world.KeptScene());
    // Of the three listed names the empty one and the missing one are passed over, leaving one
    // child.
    ASSERT_EQ(holder.ChildCount(), 1u);
    EXPECT_EQ(holder.Child(0).Name(), "Front");
    EXPECT_TRUE(Logged("Active SKU Profile is: test"));
    EXPECT_TRUE(Logged("Instantiated sdk prefab Front"));
    const auto manager = SKUManagerAsset::Load();
    ASSERT_TRUE(manager && manager->ActiveSKU());
    EXPECT_EQ(manager->ActiveEnvironment().Variables["URL/TERMS"], "https://example.org/terms");

    // Load reads the changed document afresh. The profile it names does not exist, yet the manager
    // itself still loads and only its active profile is missing.
    AddContent("build/SkuManager.json", R"({"activeSKU": "build/profiles/gone"})");
    const auto without = SKUManagerAsset::Load();
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->ActiveSKU());
    EXPECT_EQ(without->ActiveEnvironment().EnvironmentId, "empty") << "no profile: the empty environment";
    EXPECT_TRUE(without->ActiveEnvironment().Flags.Flags.empty());
}

}  // namespace
}  // namespace core::testing
