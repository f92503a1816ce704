/*
 * Keeps the record of a build between runs as JSON, where "steps" maps each step's id to its
 * digest and outputs; Load reads back what Save writes. A record that cannot be read costs a full
 * rebuild, while a failed write is left to the caller to handle.
 */
#include "tools/content/builder/Manifest.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/Files.h"
#include "base/Log.h"
#include "tools/content/builder/JsonFile.h"
#include "tools/content/builder/Problem.h"

namespace content {

Manifest Manifest::Load(const std::filesystem::path& out) {
    const std::filesystem::path file = out / FILE_NAME;
    Manifest manifest;
    if (!std::filesystem::exists(file)) {
        return manifest;
    }
    try {
        const JsonFile json = JsonFile::Read(file);
        for (const auto& [id, step] : json.Root().Get("steps").Members()) {
            // A missing digest becomes the empty one that marks a failed step.
            ManifestEntry entry{step.String("digest", ""), {}};
            for (const JsonValue& output : step.Get("outputs").Elements()) entry.outputs.push_back(output.AsString());
            manifest.steps.emplace(id, std::move(entry));
        }
    } catch (const ContentError& error) {
        base::Log::Warning(error.GetProblem().ToString() + "; building everything again");
        // Steps read before the fault go too, so the caller gets a whole record or an empty one.
        manifest.steps.clear();
    }
    return manifest;
}

bool Manifest::Save(const std::filesystem::path& out) const {
    std::vector<std::string> lines;
    for (const auto& [id, entry] : steps) {
        std::vector<std::string> outputs;
        for (const std::string& output : entry.outputs) outputs.push_back(JsonQuote(output));
        // Doubled braces print as single ones. The map is sorted by id, so equal manifests give
        // equal text.
        lines.push_back(fmt::format("    {}: {{\"digest\": {}, \"outputs\": [{}]}}", JsonQuote(id),
                                    JsonQuote(entry.digest), fmt::join(outputs, ", ")));
    }
    return base::WriteFileAtomic(out / FILE_NAME,
                                 fmt::format("{{\n  \"steps\": {{\n{}\n  }}\n}}\n", fmt::join(lines, ",\n")));
}

}  // namespace content
