// The deployment environment chosen at launch, for the life of the application, and the typed properties the
// game reads from it. Until the launch assigns one it holds no environment: flags read false and every variable
// its default.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/config/Deployment.h"

namespace core {

class DeploymentAccessor {
public:
    // The names of the variables read here.
    struct Constants {
        static constexpr std::string_view SERVERDATA_URL = "SERVERDATA_URL";
        static constexpr std::string_view DATABASE_URL = "DATABASE_URL";
        static constexpr std::string_view DATABASE_ENV = "DATABASE_ENV";
        static constexpr std::string_view BUNDLES_BUCKET = "BUNDLES_BUCKET";
        static constexpr std::string_view BUNDLES_JSON_FILE = "BUNDLES_JSON_FILE";
        static constexpr std::string_view LIBRARY_FILE_NAME = "LIBRARY_FILE_NAME";
        static constexpr std::string_view BUNDLES_VERSION = "BUNDLES_VERSION";
        static constexpr std::string_view TIME_BETWEEN_CHECKS = "TIME_BETWEEN_CHECKS";
        static constexpr std::string_view LOG_LEVEL = "LOG_LEVEL";
        static constexpr std::string_view FUNCTIONS_URL = "FUNCTIONS_URL";
        static constexpr std::string_view FLAG_DEBUG_TOOLS = "DEBUG_TOOLS";
        static constexpr std::string_view FLAG_DEV = "dev";
    };
    static constexpr std::string_view DEFAULT_BUNDLES_VERSION = "Store";
    static constexpr std::int64_t DEFAULT_TIME_BETWEEN_CHECKS = 1800;

    // The running application's accessor.
    static DeploymentAccessor& Current();

    DeploymentEnvironment environment;

    bool HasFlag(std::string_view key) const { return environment.Flags.IsFlagSet(key); }
    const DeploymentVariables& Variables() const { return environment.Variables; }
    // A variable's value with "{BACKEND}" replaced by the address of the backend the services talk to; nothing
    // when absent.
    std::optional<std::string> Variable(std::string_view key) const;

    std::optional<std::string> SERVERDATA_URL() const;
    std::optional<std::string> DATABASE_URL() const;
    std::optional<std::string> DATABASE_ENV() const;
    std::optional<std::string> BUNDLES_BUCKET() const;
    // The content server's boot file, with "{PLATFORM}" (any case) replaced by the platform's name.
    std::optional<std::string> BUNDLES_JSON_FILE() const { return GetBundlesJsonFile(); }
    std::optional<std::string> GetBundlesJsonFile() const;
    std::optional<std::string> LIBRARY_FILE_NAME() const;
    // "books/" + LIBRARY_FILE_NAME: the catalogue's logical path.
    std::string LIBRARY_FILE() const;
    std::string BUNDLES_VERSION() const;
    std::int64_t TIME_BETWEEN_CHECKS() const;
    // The base address of the backend's functions (the server time is its "mm").
    std::optional<std::string> FUNCTIONS_URL() const;
    bool VERBOSE() const;
    bool DEBUG_TOOLS() const { return HasFlag(Constants::FLAG_DEBUG_TOOLS); }

    // Every address, name and label the content and the backend need is set.
    bool IsValid() const;
};

}  // namespace core
