/*
 * Keeps each named id in a file of its own, such as "device.id", and makes a new random one when
 * the file is absent or its content is not a well-formed id.
 */
#include "sdk/desktop/DesktopIdentity.h"

#include "base/Crypto.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Text.h"

namespace sdk::desktop {

namespace {

constexpr std::size_t ID_BYTES = 16;

// Sixteen bytes give 32 lowercase hex digits; any other length or character counts as damaged.
bool Readable(std::string_view id) {
    return id.size() == ID_BYTES * 2 && id.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

}  // namespace

std::string InstallationId(const std::filesystem::path& dataFolder, std::string_view name) {
    const std::filesystem::path file = dataFolder / (std::string(name) + ".id");
    if (const auto stored = base::ReadFile(file)) {
        if (const std::string_view id = base::Trim(*stored); Readable(id)) {
            return std::string(id);
        }
    }
    std::string id = base::HexDigits(base::RandomBytes(ID_BYTES));
    // A failed write is not fatal: the new id still serves this run.
    if (!base::WriteFileAtomic(file, id)) {
        base::Log::Warning("Cannot keep the installation id " + std::string(name) + "; it changes at the next launch");
    }
    return id;
}

}  // namespace sdk::desktop
