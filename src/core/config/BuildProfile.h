// The build profile of the product: the outside-service fronts this build instantiates at launch and the project
// environment (page addresses, service identifiers, the file cipher's pass phrase) that the store, consent, ads,
// support and save code read. Profiles are built-in documents:
//
//     build/SkuManager:        {"activeSKU": "build/profiles/sunvara"}
//     build/profiles/sunvara:  {"name": "sunvara", "sdkPrefabs": [template paths],
//                               "environment": {"id": "sunvara", "variables": {name: value}, "flags": [text]}}
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/Deployment.h"
#include "engine/scene/Component.h"

namespace core {

class SKUProfileAsset {
public:
    // Nothing, with the reason logged, when the document is missing or unreadable.
    static std::optional<SKUProfileAsset> Load(std::string_view logical);

    const std::string& Name() const { return name; }
    const std::vector<std::string>& SDKPrefabs() const { return _sdkPrefabs; }
    const DeploymentEnvironment& Environment() const { return _environment; }

private:
    std::string name;
    std::vector<std::string> _sdkPrefabs;
    DeploymentEnvironment _environment;
};

class SKUManagerAsset {
public:
    static constexpr std::string_view DEFAULT_PATH = "build/SkuManager";

    // Reads the manager and its active profile, and logs which profile is active.
    static std::optional<SKUManagerAsset> Load(std::string_view logical = DEFAULT_PATH);

    const std::optional<SKUProfileAsset>& ActiveSKU() const { return _activeSKU; }
    // The active profile's environment; the empty environment when no profile is active.
    DeploymentEnvironment ActiveEnvironment() const;

private:
    std::optional<SKUProfileAsset> _activeSKU;
};

// Keeps its object across scenes and instantiates the active profile's outside-service templates below it.
class SKUInitializer : public engine::Component {
public:
    void Bind(engine::Fields& fields) override;

protected:
    void Wake() override;

private:
    std::string _skuManager{SKUManagerAsset::DEFAULT_PATH};
};

// The project environment of the running application, copied from the active profile by the launch.
class Project {
public:
    static DeploymentEnvironment& Environment();
};

}  // namespace core
