/*
 * Settles which deployment the game runs against and installs it in the DeploymentAccessor.
 * ApplyLaunchSettings gathers the inputs from the host and the launch configuration,
 * ChooseDeployment decides, and ApplyDeployment stores the result. ChooseDeployment reports
 * failure as a value with a reason, which ApplyLaunchSettings turns into an exception before
 * anything is stored.
 */
#include "core/launch/DeploymentChoice.h"

#include <stdexcept>
#include <vector>

#include "base/Log.h"
#include "base/Text.h"
#include "base/Url.h"
#include "core/app/Device.h"
#include "core/config/BuildProfile.h"
#include "core/config/Constants.h"
#include "core/config/DeploymentAccessor.h"
#include "engine/host/Host.h"

namespace core {

namespace {

constexpr std::string_view PARAMETER_DEPLOYMENT = "deployment";
constexpr std::string_view PARAMETER_DEPLOYMENT_CONFIG = "deploymentConfig";
constexpr std::string_view MISSING_CONFIG = "Missing deployment config";
constexpr std::string_view DEPLOYMENT_VARIABLE = "DEPLOYMENT_ID";
constexpr std::string_view LAUNCH_CONFIG = "build/LaunchConfig";
constexpr std::string_view SKU_MANAGER = "build/SkuManager";
constexpr std::string_view MISSING_DEFAULT = "Missing default deployment in launch config";

std::string Quoted(std::string_view id) {
    return "`" + std::string(id) + "`";
}

// The environment alone, written as a configuration of one, for the verbose log.
std::string EnvironmentJson(const DeploymentEnvironment& environment) {
    // ToJson belongs to the whole configuration, hence the wrapper. A failure to write it becomes
    // the logged text, so that logging alone cannot stop the launch.
    DeploymentConfigAsset one;
    one.Environments = {environment};
    try {
        return one.ToJson();
    } catch (const std::exception& error) {
        return error.what();
    }
}

DeploymentChoice Stop(std::string_view error) {
    base::Log::Error(error);
    return {std::nullopt, std::string(error)};
}

}  // namespace

std::optional<std::string> LaunchLinkParameter(std::string_view launchLink, std::string_view name) {
    if (launchLink.empty()) {
        return std::nullopt;
    }
    const auto parts = base::SplitUrl(launchLink);
    if (!parts) {
        base::Log::Warning("The launch link could not be read: " + std::string(launchLink));
        return std::nullopt;
    }
    for (const auto& [key, value] : base::ParseQuery(parts->query)) {
        // A parameter with an empty value is passed over and the search goes on, whereas one of
        // white space alone ends it with nothing. The value is returned untrimmed.
        if (key != name || value.empty()) {
            continue;
        }
        base::Log::Info(std::string(name) + " = " + value);
        if (base::Trim(value).empty()) {
            return std::nullopt;
        }
        return value;
    }
    return std::nullopt;
}

DeploymentChoice ChooseDeployment(LaunchConfigAsset* launchConfig, std::string_view launchLink,
                                  const std::optional<std::string>& variable, bool developmentBuild) {
    if (launchConfig == nullptr) {
        return Stop(MISSING_CONFIG);
    }
    // The default id is required even when the link or the variable would name an environment.
    if (base::Trim(launchConfig->DeploymentId()).empty()) {
        return Stop(MISSING_DEFAULT);
    }
    base::Log::Info("Default Deployment = " + launchConfig->DeploymentId());
    // Held by reference: a configuration loaded from the link goes into the caller's asset, and
    // the ids below are looked up in it. This is why the link's configuration is handled before
    // the candidates. A refused or corrupted one is logged and the choice carries on.
    DeploymentConfigAsset& config = launchConfig->DeploymentConfig();
    if (const auto custom = LaunchLinkParameter(launchLink, PARAMETER_DEPLOYMENT_CONFIG)) {
        if (!developmentBuild) {
            base::Log::Warning("A launch link's deployment config is taken only by a development build");
        } else if (config.LoadFromJson(*custom)) {
            base::Log::Info("Deep link contained custom deployment config = " + *custom);
        } else {
            base::Log::Error("Deep link contained corrupted custom deployment config");
        }
    }
    const auto linked = LaunchLinkParameter(launchLink, PARAMETER_DEPLOYMENT);
    if (linked) {
        base::Log::Info("Deep link contained custom deployment = " + *linked);
    }
    base::Log::Info("Custom Deployment = " + variable.value_or(""));

    // In order of preference, with absent sources as empty strings that the loop skips. If the
    // link says "qa", which the configuration lacks, no variable is set and the default is "live",
    // the loop warns about "qa", skips the empty entry and returns "live".
    const std::vector<std::string> candidates{linked.value_or(""), variable.value_or(""), launchConfig->DeploymentId()};
    for (const std::string& id : candidates) {
        if (base::Trim(id).empty()) {
            continue;
        }
        DeploymentEnvironment environment;
        if (!config.TryGetEnvironment(id, environment)) {
            base::Log::Warning("Missing deployment config for id " + Quoted(id));
            continue;
        }
        return {std::move(environment), {}};
    }
    return Stop(MISSING_CONFIG);
}

void ApplyDeployment(const DeploymentEnvironment& environment) {
    DeploymentAccessor& deployment = DeploymentAccessor::Current();
    // Stored before it is checked, since IsValid reads through the accessor. An incomplete
    // environment is logged but stays in place.
    deployment.environment = environment;
    const std::string id = environment.EnvironmentId.value_or("");
    if (!deployment.IsValid()) {
        base::Log::Error("Selected deployment is incomplete or invalid" + Quoted(id));
    }
    base::Log::Info("Selected deployment environment config " + Quoted(id));
    if (Constants::VERBOSE()) {
        base::Log::Info("DEBUG: Full deployment json " + Quoted(EnvironmentJson(environment)));
    }
}

void ApplyLaunchSettings(std::string_view launchConfigPath, std::string_view skuManagerPath) {
    // The asset must outlive the call to ChooseDeployment, which gets a pointer into it, or null
    // when loading failed.
    auto launchConfig = LaunchConfigAsset::Load(launchConfigPath);
    const DeploymentChoice choice =
        ChooseDeployment(launchConfig ? &*launchConfig : nullptr, Device::Host().LaunchLink(),
                         Device::Host().Environment(DEPLOYMENT_VARIABLE), Device::Host().IsDevelopmentBuild());
    if (!choice.environment) {
        throw std::runtime_error(choice.error);
    }
    ApplyDeployment(*choice.environment);
    // When the profile manager cannot be loaded, the project's environment is left as it was and
    // the launch continues.
    if (const auto skus = SKUManagerAsset::Load(skuManagerPath)) {
        Project::Environment() = skus->ActiveEnvironment();
    }
}

void EnsureLaunchSettings() {
    // This asks the environment's own IsValid, not the accessor's stricter-looking namesake, which
    // tests the individual variables.
    if (!DeploymentAccessor::Current().environment.IsValid()) {
        ApplyLaunchSettings(LAUNCH_CONFIG, SKU_MANAGER);
    }
}

}  // namespace core
