// The launch's choice of deployment: the launch link's "deployment" over the "DEPLOYMENT_ID" variable over the
// launch configuration's default, ids the configuration lacks skipped with a warning, and a link's own
// configuration replacing the built-in one only when it reads.
#include <gtest/gtest.h>

#include "base/Url.h"
#include "core/config/DeploymentAccessor.h"
#include "core/launch/DeploymentChoice.h"
#include "sdk/Services.h"
#include "tests/core/CoreFixture.h"

namespace core {
namespace {

// Each deployment has its own one-letter address, so a test can tell which was taken. None sets
// any variable but SERVERDATA_URL, which is what makes them incomplete when one is applied.
constexpr std::string_view CONFIG = R"({"Version": "1.0", "Deployments": {
    "production": {"Environment": {"SERVERDATA_URL": "p"}, "Flags": []},
    "dev": {"Environment": {"SERVERDATA_URL": "d"}, "Flags": ["dev"]},
    "qa": {"Environment": {"SERVERDATA_URL": "q"}, "Flags": []}}})";

class DeploymentChoiceTest : public testing::CoreTest {
protected:
    DeploymentChoiceTest() {
        AddContent("build/DeploymentConfig.json", CONFIG);
        WriteLaunch("production");
    }
    // Writes the launch configuration again with another default. Choose() loads it afresh on each
    // call, so the change counts from the next choice on.
    void WriteLaunch(std::string_view defaultId) {
        AddContent("build/LaunchConfig.json", R"({"deploymentId": ")" + std::string(defaultId) +
                                                  R"(", "deploymentConfig": "build/DeploymentConfig"})");
    }
    // A launch configuration that does not load is passed on as null, the same case a test below
    // gives to ChooseDeployment directly.
    DeploymentChoice Choose(std::string_view link, std::optional<std::string> variable, bool developmentBuild = false) {
        auto launch = LaunchConfigAsset::Load("build/LaunchConfig");
        EXPECT_TRUE(launch);
        return ChooseDeployment(launch ? &*launch : nullptr, link, variable, developmentBuild);
    }
};

TEST_F(DeploymentChoiceTest, TheLinkWinsOverTheVariableWhichWinsOverTheDefault) {
    struct Case {
        std::string_view link;
        std::optional<std::string> variable;
        std::string_view chosen;
        std::string_view warned;  // a skipped id, or empty
    };
    // In the third row the link's "missing" and the variable's "gone" are both unknown, so the
    // choice falls through to the default, "production". An id of blanks only, such as "%20%20",
    // counts as not given and passes to the variable. "DEV " is trimmed and matched without regard
    // to case, so it finds "dev".
    const Case cases[] = {
        {"sunvara://open?deployment=dev", "qa", "dev", ""},
        {"sunvara://open?deployment=missing", "qa", "qa", "Missing deployment config for id `missing`"},
        {"sunvara://open?deployment=missing", "gone", "production", "Missing deployment config for id `gone`"},
        {"sunvara://open?deployment=%20%20", "qa", "qa", ""},
        {"sunvara://open?other=dev", std::nullopt, "production", ""},
        {"", "DEV ", "dev", ""},
        {"not a link at all", std::nullopt, "production", ""},
    };
    for (const Case& sample : cases) {
        // The log is emptied for each row, so a warning from an earlier row cannot satisfy this
        // one.
        lines->clear();
        const DeploymentChoice choice = Choose(sample.link, sample.variable);
        ASSERT_TRUE(choice.environment) << sample.link;
        EXPECT_EQ(choice.environment->EnvironmentId.value_or(""), sample.chosen) << sample.link;
        if (!sample.warned.empty()) {
            EXPECT_TRUE(Logged(sample.warned)) << sample.link;
        }
    }
}

TEST_F(DeploymentChoiceTest, ALinkedConfigurationIsTakenByADevelopmentBuildAndOnlyWhenItReads) {
    // The JSON is escaped so that its quotes, braces and spaces survive as one query parameter.
    // The id "mine" exists only in this configuration, so choosing it proves that the linked one
    // was used.
    const std::string custom = base::EscapeUrl(
        R"({"Version": "1.0", "Deployments": {"mine": {"Environment": {"SERVERDATA_URL": "m"}, "Flags": []}}})",
        base::UrlEscape::Form);
    const std::string link = "sunvara://open?deployment=mine&deploymentConfig=" + custom;
    DeploymentChoice choice = Choose(link, std::nullopt, true);
    ASSERT_TRUE(choice.environment);
    EXPECT_EQ(choice.environment->EnvironmentId, "mine");
    EXPECT_TRUE(Logged("Deep link contained custom deployment config = "));

    lines->clear();
    // With the linked configuration refused, "mine" is looked up in the built-in one, is unknown
    // there and gives way to the default.
    choice = Choose(link, std::nullopt, false);
    ASSERT_TRUE(choice.environment);
    EXPECT_EQ(choice.environment->EnvironmentId, "production") << "a release keeps its own servers";
    EXPECT_TRUE(Logged("taken only by a development build"));

    // "%7Bbroken" decodes to "{broken", which is not JSON. Only the configuration is dropped: the
    // link's id still counts and finds "dev" in the built-in one.
    choice = Choose("sunvara://open?deployment=dev&deploymentConfig=%7Bbroken", std::nullopt, true);
    ASSERT_TRUE(choice.environment);
    EXPECT_EQ(choice.environment->EnvironmentId, "dev");
    EXPECT_TRUE(Logged("Deep link contained corrupted custom deployment config"));
}

TEST_F(DeploymentChoiceTest, TheLaunchStopsWithoutAConfigurationADefaultOrAnyKnownId) {
    EXPECT_EQ(ChooseDeployment(nullptr, "", std::nullopt, false).error, "Missing deployment config");
    // A blank default is treated as none at all and has its own error, unlike an unknown one.
    WriteLaunch(" ");
    EXPECT_EQ(Choose("", std::nullopt).error, "Missing default deployment in launch config");
    WriteLaunch("retired");
    // The link's "gone", the variable's "lost" and the default "retired" are all unknown, so no
    // choice is left. The error is the same as for a launch configuration that is absent.
    const DeploymentChoice choice = Choose("sunvara://open?deployment=gone", "lost");
    EXPECT_FALSE(choice.environment);
    EXPECT_EQ(choice.error, "Missing deployment config");
}

TEST_F(DeploymentChoiceTest, AnIncompleteEnvironmentIsOnlyLogged) {
    const DeploymentChoice choice = Choose("", std::nullopt);
    ASSERT_TRUE(choice.environment);
    // Applying makes the environment the current one even though it is incomplete, so its address
    // can be read back below.
    ApplyDeployment(*choice.environment);
    EXPECT_EQ(DeploymentAccessor::Current().SERVERDATA_URL(), "p");
    EXPECT_TRUE(Logged("Selected deployment is incomplete or invalid`production`"));
    EXPECT_TRUE(Logged("Selected deployment environment config `production`"));
}

TEST_F(DeploymentChoiceTest, TheDeploymentNamesTheBackendTheServicesTalkTo) {
    // The address ends in a slash and the variables put their own after {BACKEND}. The ending
    // slash is dropped, so the result is "4100/content" and not "4100//content".
    sdk::GetServices().backendAddress = "http://127.0.0.1:4100/";
    DeploymentAccessor& deployment = DeploymentAccessor::Current();
    deployment.environment.Variables.items = {{"SERVERDATA_URL", "{BACKEND}/content"},
                                              {"DATABASE_URL", "{BACKEND}/db?mirror={BACKEND}"},
                                              {"FUNCTIONS_URL", "https://functions.example/run"}};
    EXPECT_EQ(deployment.SERVERDATA_URL(), "http://127.0.0.1:4100/content");
    // Every {BACKEND} in a value is replaced, not just the first; a value without one, like the
    // next, comes back unchanged.
    EXPECT_EQ(deployment.DATABASE_URL(), "http://127.0.0.1:4100/db?mirror=http://127.0.0.1:4100");
    EXPECT_EQ(deployment.FUNCTIONS_URL(), "https://functions.example/run");
    EXPECT_EQ(deployment.Variable("missing"), std::nullopt);
}

}  // namespace
}  // namespace core
