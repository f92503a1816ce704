// Deployment environments: named sets of case-insensitive text variables and flags that tell a build which
// backend, content server and remote-configuration parameters it talks to. The deployment configuration document
// lists them; the launch picks one by id.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Lookups trim the key and compare it ignoring case; keys may repeat and the first match wins.
class DeploymentVariables {
public:
    struct KeyValue {
        std::string Key;
        std::string Value;
        std::string ToString() const { return Key + ":" + Value; }
    };

    std::vector<KeyValue> items;

    bool ContainsKey(std::string_view variableKey) const;
    // The variable exists and its value equals the expected one ignoring case (the expected one is not trimmed).
    bool Contains(std::string_view variableKey, std::string_view expectedValue) const;
    // The value, or nothing when absent.
    std::optional<std::string> operator[](std::string_view variableKey) const;
    std::string GetOr(std::string_view key, std::string_view fallback) const;

private:
    const KeyValue* Find(std::string_view key) const;
};

class DeploymentFlags {
public:
    std::vector<std::string> Flags;

    bool IsFlagSet(std::string_view flag) const;
    bool operator[](std::string_view flag) const { return IsFlagSet(flag); }
};

// A value: copied on assignment. Without an id it stands for no environment at all; absent variable and flag
// lists read as empty ones.
struct DeploymentEnvironment {
    std::optional<std::string> EnvironmentId;
    DeploymentVariables Variables;
    DeploymentFlags Flags;

    bool IsValid() const { return EnvironmentId.has_value(); }
    // The id "empty", no variables and no flags.
    static DeploymentEnvironment Empty();
};

// The deployment configuration, parsed: {"Version": "1.0", "Deployments": {id: {"Environment": {name: value},
// "Flags": [text]}}}.
class DeploymentConfigAsset {
public:
    // The logical path of the document, among the built-in content.
    std::string File;
    std::vector<DeploymentEnvironment> Environments;

    // The first environment whose id matches (trimmed, ignoring case); false and the no-environment record
    // otherwise.
    bool TryGetEnvironment(std::string_view environmentId, DeploymentEnvironment& environment) const;

    // Replaces the environments with those of the document; false, with the previous ones kept, when any of it
    // cannot be read.
    bool LoadFromJson(std::string_view rawJson);
    // The same on the document at File.
    bool Load();

    // The document of the environments. Two environments of one id, or two variables of one name in an
    // environment, throw std::invalid_argument.
    std::string ToJson() const;
    std::string SaveToJson() const;
};

// The launch's own settings: the default deployment id and the configuration to choose from. Read from the
// built-in document {"deploymentId": id, "deploymentConfig": logical path}.
class LaunchConfigAsset {
public:
    static constexpr std::string_view DEFAULT_ID = "production";

    // Nothing, with the reason logged, when the document is missing or unreadable.
    static std::optional<LaunchConfigAsset> Load(std::string_view logical);

    const std::string& DeploymentId() const { return _deploymentId; }
    DeploymentConfigAsset& DeploymentConfig() { return _deploymentConfig; }
    const DeploymentConfigAsset& DeploymentConfig() const { return _deploymentConfig; }

private:
    std::string _deploymentId{DEFAULT_ID};
    DeploymentConfigAsset _deploymentConfig;
};

}  // namespace core
