// How the launch picks its deployment environment: the launch link's "deployment", else the process variable
// "DEPLOYMENT_ID", else the launch configuration's default; a launch link's "deploymentConfig" first replaces the
// whole configuration. Kept apart from the launch scene so that the choice can be tried on its own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/config/Deployment.h"

namespace core {

// The named parameter of the launch link's query, when it holds more than white space; nothing for an empty link
// or one that does not read as an address.
std::optional<std::string> LaunchLinkParameter(std::string_view launchLink, std::string_view name);

struct DeploymentChoice {
    // The environment chosen; nothing when the launch must stop, with the reason in `error`.
    std::optional<DeploymentEnvironment> environment;
    std::string error;
};

// The launch configuration is null when none could be read. `variable` is the value of "DEPLOYMENT_ID". A link's
// own configuration is taken only in a development build: any page can open the game with a link, and that
// configuration names the servers that receive the player's sign-in and saves.
DeploymentChoice ChooseDeployment(LaunchConfigAsset* launchConfig, std::string_view launchLink,
                                  const std::optional<std::string>& variable, bool developmentBuild);

// Makes the environment the application's deployment for the rest of its life, logging one that lacks values.
void ApplyDeployment(const DeploymentEnvironment& environment);

// The launch's settings: the deployment chosen from the launch configuration at that logical path, the host's
// launch link, its "DEPLOYMENT_ID" and its build, then the environment of the active build profile named by the
// profile manager at that logical path. Throws, with the reason, when no deployment can be chosen.
void ApplyLaunchSettings(std::string_view launchConfigPath, std::string_view skuManagerPath);

// A scene opened on its own in development has had no launch: it takes the launch's settings from their usual
// places, unless a deployment is chosen already.
void EnsureLaunchSettings();

}  // namespace core
