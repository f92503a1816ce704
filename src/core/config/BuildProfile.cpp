/*
 * Loads the build profile from JSON documents and brings up what it lists. The manager document
 * gives the path of the active profile, whose own document gives the template paths and the
 * environment. SKUInitializer follows that chain when it wakes and makes the templates, in the
 * listed order, as children of its object. Project::Environment is a separate copy held per world;
 * nothing in this chain fills it.
 */
#include "core/config/BuildProfile.h"

#include "base/Json.h"
#include "base/JsonFields.h"
#include "base/Log.h"
#include "base/Text.h"
#include "core/app/Device.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<SKUInitializer>("SKUInitializer");

// Gives a value only for a JSON object, so the loaders can look up members without testing the
// kind again.
std::optional<base::Json> ReadDocument(std::string_view logical, std::string_view what) {
    const engine::Assets* assets = Device::Assets();
    const auto text = assets != nullptr ? assets->ReadText(logical) : std::nullopt;
    if (!text) {
        base::Log::Error("The " + std::string(what) + " " + std::string(logical) + " is missing");
        return std::nullopt;
    }
    auto document = base::ParseJsonOrLog(*text, logical);
    if (document && !document->IsObject()) {
        base::Log::Error("The " + std::string(what) + " " + std::string(logical) + " is not a JSON object");
        return std::nullopt;
    }
    return document;
}

DeploymentEnvironment ReadEnvironment(const base::Json& json) {
    DeploymentEnvironment environment;
    // An environment that is not an object gives the default one, and the rest of the profile
    // still loads.
    if (!json.IsObject()) {
        return environment;
    }
    if (const base::Json* id = json.Find("id"); id != nullptr && id->IsString()) {
        environment.EnvironmentId = id->AsString();
    }
    for (const auto& [name, value] : json["variables"].Members()) {
        // Values of other kinds are kept as text too; one that JsonToString cannot turn into text
        // becomes empty instead of dropping the variable.
        environment.Variables.items.push_back(
            {std::string(base::Trim(name)), std::string(base::Trim(base::JsonToString(value).value_or("")))});
    }
    for (const base::Json& flag : json["flags"].Items()) {
        environment.Flags.Flags.emplace_back(base::Trim(base::JsonToString(flag).value_or("")));
    }
    return environment;
}

}  // namespace

std::optional<SKUProfileAsset> SKUProfileAsset::Load(std::string_view logical) {
    const auto document = ReadDocument(logical, "build profile");
    if (!document) {
        return std::nullopt;
    }
    SKUProfileAsset profile;
    // A profile without a name goes by the path it was loaded from, such as
    // "build/profiles/sunvara".
    profile.name = document->GetString("name", logical);
    for (const base::Json& path : (*document)["sdkPrefabs"].Items()) {
        if (path.IsString() && !path.AsString().empty()) {
            profile._sdkPrefabs.push_back(path.AsString());
        }
    }
    profile._environment = ReadEnvironment((*document)["environment"]);
    return profile;
}

std::optional<SKUManagerAsset> SKUManagerAsset::Load(std::string_view logical) {
    const auto document = ReadDocument(logical, "build profile manager");
    if (!document) {
        return std::nullopt;
    }
    SKUManagerAsset manager;
    const std::string active = document->GetString("activeSKU");
    if (!active.empty()) {
        // A profile that fails to load leaves _activeSKU empty while the manager is still
        // returned, so callers have to test both, as SKUInitializer::Wake does.
        manager._activeSKU = SKUProfileAsset::Load(active);
    }
    base::Log::Info("Active SKU Profile is: {0}", manager._activeSKU ? manager._activeSKU->Name() : "none");
    return manager;
}

DeploymentEnvironment SKUManagerAsset::ActiveEnvironment() const {
    return _activeSKU ? _activeSKU->Environment() : DeploymentEnvironment::Empty();
}

void SKUInitializer::Bind(engine::Fields& fields) {
    Component::Bind(fields);
    fields.Add("skuManager", _skuManager);
}

void SKUInitializer::Wake() {
    // Done before the checks, so the object is kept even when there is no profile to build from.
    GetWorld().KeepAcrossScenes(GetObject());
    const auto manager = SKUManagerAsset::Load(_skuManager);
    engine::Assets* assets = Device::Assets();
    if (!manager || !manager->ActiveSKU() || assets == nullptr) {
        return;
    }
    for (const std::string& path : manager->ActiveSKU()->SDKPrefabs()) {
        // A template that does not load is passed over, and those after it are still made.
        if (const auto prefab = assets->LoadTemplate(path)) {
            const engine::Object& made = prefab->Instantiate(&GetObject());
            base::Log::Info("Instantiated sdk prefab " + made.Name());
        }
    }
}

DeploymentEnvironment& Project::Environment() {
    struct Held {
        DeploymentEnvironment environment;
    };
    return engine::World::Current().State<Held>().environment;
}

}  // namespace core
