#include "core/config/Deployment.h"

#include <set>
#include <stdexcept>

#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/Device.h"
#include "engine/assets/Assets.h"

namespace core {

namespace {

bool SameName(std::string_view stored, std::string_view asked) {
    return base::EqualsIgnoreCase(stored, base::Trim(asked));
}

// A variable's value as its text: a string as it is, a number as written, a boolean as "True" or "False".
std::string ValueText(const base::Json& value) {
    if (value.IsNull()) {
        throw std::invalid_argument("a variable holds null");
    }
    if (value.IsBool()) {
        return value.AsBool() ? "True" : "False";
    }
    if (const auto text = base::JsonToString(value)) {
        return *text;
    }
    return value.Dump();
}

const base::Json& Member(const base::Json& object, std::string_view name, base::JsonKind kind) {
    const base::Json* member = object.Find(name);
    if (member == nullptr || member->Kind() != kind) {
        throw std::invalid_argument("\"" + std::string(name) + "\" is missing or of the wrong kind");
    }
    return *member;
}

DeploymentEnvironment ReadDeployment(const std::string& id, const base::Json& deployment) {
    if (!deployment.IsObject()) {
        throw std::invalid_argument("the deployment " + id + " is not an object");
    }
    DeploymentEnvironment environment;
    environment.EnvironmentId = id;
    if (deployment.Contains("Environment")) {
        for (const auto& [name, value] : Member(deployment, "Environment", base::JsonKind::Object).Members()) {
            environment.Variables.items.push_back(
                {std::string(base::Trim(name)), std::string(base::Trim(ValueText(value)))});
        }
    }
    if (deployment.Contains("Flags")) {
        for (const base::Json& flag : Member(deployment, "Flags", base::JsonKind::Array).Items()) {
            const auto text = base::JsonToString(flag);
            if (!text) {
                throw std::invalid_argument("a flag of " + id + " is not a text");
            }
            environment.Flags.Flags.emplace_back(base::Trim(*text));
        }
    }
    return environment;
}

std::vector<DeploymentEnvironment> ReadDocument(std::string_view rawJson) {
    const base::Json document = base::Json::Parse(rawJson);
    std::vector<DeploymentEnvironment> read;
    for (const auto& [id, deployment] : Member(document, "Deployments", base::JsonKind::Object).Members()) {
        read.push_back(ReadDeployment(id, deployment));
    }
    return read;
}

}  // namespace

const DeploymentVariables::KeyValue* DeploymentVariables::Find(std::string_view key) const {
    for (const KeyValue& item : items) {
        if (SameName(item.Key, key)) {
            return &item;
        }
    }
    return nullptr;
}

bool DeploymentVariables::ContainsKey(std::string_view variableKey) const {
    return Find(variableKey) != nullptr;
}

bool DeploymentVariables::Contains(std::string_view variableKey, std::string_view expectedValue) const {
    const KeyValue* item = Find(variableKey);
    return item != nullptr && base::EqualsIgnoreCase(item->Value, expectedValue);
}

std::optional<std::string> DeploymentVariables::operator[](std::string_view variableKey) const {
    const KeyValue* item = Find(variableKey);
    return item != nullptr ? std::optional<std::string>(item->Value) : std::nullopt;
}

std::string DeploymentVariables::GetOr(std::string_view key, std::string_view fallback) const {
    const KeyValue* item = Find(key);
    return item != nullptr ? item->Value : std::string(fallback);
}

bool DeploymentFlags::IsFlagSet(std::string_view flag) const {
    for (const std::string& set : Flags) {
        if (SameName(set, flag)) {
            return true;
        }
    }
    return false;
}

DeploymentEnvironment DeploymentEnvironment::Empty() {
    DeploymentEnvironment empty;
    empty.EnvironmentId = "empty";
    return empty;
}

bool DeploymentConfigAsset::TryGetEnvironment(std::string_view environmentId,
                                              DeploymentEnvironment& environment) const {
    for (const DeploymentEnvironment& candidate : Environments) {
        if (candidate.EnvironmentId && SameName(*candidate.EnvironmentId, environmentId)) {
            environment = candidate;
            return true;
        }
    }
    environment = DeploymentEnvironment();
    return false;
}

bool DeploymentConfigAsset::LoadFromJson(std::string_view rawJson) {
    try {
        Environments = ReadDocument(rawJson);
        return true;
    } catch (const std::exception& exception) {
        base::Log::Error(exception.what());
        base::Log::Error("Error parsing deplyment config");
        return false;
    }
}

bool DeploymentConfigAsset::Load() {
    const engine::Assets* assets = Device::Assets();
    const auto text = assets != nullptr ? assets->ReadText(File) : std::nullopt;
    if (!text) {
        base::Log::Error("The deployment configuration " + File + " is missing");
        return false;
    }
    return LoadFromJson(*text);
}

std::string DeploymentConfigAsset::ToJson() const {
    base::Json deployments = base::Json::Object();
    for (const DeploymentEnvironment& environment : Environments) {
        const std::string id = environment.EnvironmentId.value_or("");
        if (deployments.Contains(id)) {
            throw std::invalid_argument("two deployments have the id " + id);
        }
        base::Json variables = base::Json::Object();
        for (const auto& item : environment.Variables.items) {
            if (variables.Contains(item.Key)) {
                throw std::invalid_argument("the deployment " + id + " has two variables named " + item.Key);
            }
            variables.Set(item.Key, item.Value);
        }
        base::Json flags = base::Json::Array();
        for (const std::string& flag : environment.Flags.Flags) {
            flags.Push(flag);
        }
        deployments.Set(id, base::Json::Object().Set("Environment", std::move(variables)).Set("Flags", flags));
    }
    try {
        return base::Json::Object().Set("Version", "1.0").Set("Deployments", std::move(deployments)).Pretty();
    } catch (const std::exception& exception) {
        base::Log::Error(std::string("Error serializing environments to JSON: ") + exception.what());
        return {};
    }
}

std::string DeploymentConfigAsset::SaveToJson() const {
    std::string json = ToJson();
    base::Log::Info("Serialized JSON: " + json);
    return json;
}

std::optional<LaunchConfigAsset> LaunchConfigAsset::Load(std::string_view logical) {
    const engine::Assets* assets = Device::Assets();
    const auto text = assets != nullptr ? assets->ReadText(logical) : std::nullopt;
    const auto document = text ? base::ParseJsonOrLog(*text, logical) : std::nullopt;
    if (!document || !document->IsObject()) {
        base::Log::Error("The launch configuration " + std::string(logical) + " is missing or unreadable");
        return std::nullopt;
    }
    LaunchConfigAsset launch;
    launch._deploymentId = document->GetString("deploymentId", DEFAULT_ID);
    launch._deploymentConfig.File = document->GetString("deploymentConfig");
    if (!launch._deploymentConfig.Load()) {
        return std::nullopt;
    }
    return launch;
}

}  // namespace core
