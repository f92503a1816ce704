/*
 * Turns a content folder into an output folder, running only the steps whose inputs, id or builder
 * stamp changed since the last build or whose outputs are gone. Build locks the output, scans and
 * checks the sources, plans the steps and runs them on several threads, comparing each step's
 * digest with the last manifest. Back on one thread it reports outputs claimed twice, removes
 * those no longer claimed and saves the new manifest. A ContentError becomes a problem in the
 * report; before the steps run it ends the build, while in a step it fails that step alone.
 */
#include "tools/content/builder/Builder.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "base/Files.h"
#include "tools/content/builder/ArtBuild.h"
#include "tools/content/builder/AvatarBuild.h"
#include "tools/content/builder/ComponentCheck.h"
#include "tools/content/builder/ContentIndex.h"
#include "tools/content/builder/Hash.h"
#include "tools/content/builder/JsonFile.h"
#include "tools/content/builder/Looks.h"
#include "tools/content/builder/Manifest.h"
#include "tools/content/builder/Output.h"
#include "tools/content/builder/Sources.h"
#include "tools/content/builder/Synth.h"
#include "tools/content/builder/TemplateCheck.h"
#include "tools/story/compiler/StoryCompiler.h"

namespace content {

namespace fs = std::filesystem;

namespace {

constexpr const char* AUDIO_FOLDER = "audio/";
constexpr const char* SCRIPT_ASSET_EXTENSION = ".bytes";  // script assets load as bytes at their logical path
constexpr const char* SCRIPT_LANGUAGE = "en";             // the language scripts are written in

// The id must be unique within a plan, since the manifest keeps one entry for each. Whatever run
// reads has to be among the inputs, or a change to it will not make the step run again.
struct Step {
    std::string id;
    std::vector<fs::path> inputs;
    std::function<std::vector<std::string>()> run;  // the outputs it wrote, relative to the output folder
};

std::string ReadOrThrow(const fs::path& file) {
    std::optional<std::string> bytes = base::ReadFile(file);
    if (!bytes) {
        throw ContentError(file, 0, "cannot be read");
    }
    return std::move(*bytes);
}

// A package's templates may name what the content it is laid over (shared) holds: the kit, its pictures and sounds.
std::vector<Problem> CheckTemplates(const fs::path& source, const Sources& sources, const fs::path& shared = {}) {
    ContentIndex index = ContentIndex::Of(sources);
    // Compares the folders themselves and not their spelling, so content that is named as its own
    // shared folder is not laid over itself.
    const bool laidOver = !shared.empty() && !fs::equivalent(shared, source);
    if (laidOver) {
        index.AddBeneath(ContentIndex::Of(ScanSources(shared)));
    }
    std::vector<Problem> problems;
    std::vector<fs::path> templates;
    for (const CopySource& file : sources.builtin) {
        if (file.file.extension() == ".xml") {
            std::vector<Problem> found = CheckTemplate(file.file, ReadOrThrow(file.file), index);
            problems.insert(problems.end(), found.begin(), found.end());
            templates.push_back(file.file);
        }
    }
    // Components and fields only once the syntax holds, so that one fault is not told twice.
    if (problems.empty()) {
        problems = CheckComponents(source / "builtin", templates, laidOver ? shared / "builtin" : fs::path());
    }
    return problems;
}

std::string BankJson(const Sources& sources) {
    std::vector<std::string> entries;
    for (const SoundSource& sound : sources.sounds) {
        const SoundInfo info = ReadSoundInfo(JsonFile::Read(sound.file));
        // The file name must match the one that the sound's own step writes: a sound "door" is
        // "audio/door.wav" in both.
        entries.push_back(fmt::format("    {}: {{\"file\": {}, \"category\": {}, \"loop\": {}, \"volume\": {}}}",
                                      JsonQuote(sound.name), JsonQuote(AUDIO_FOLDER + sound.name + ".wav"),
                                      JsonQuote(info.category), info.loop, info.volume));
    }
    return fmt::format("{{\n  \"sounds\": {{\n{}\n  }}\n}}\n", fmt::join(entries, ",\n"));
}

// A mistake in a script is a fault at its line and column, and its step writes nothing.
std::string CompileScript(const ScriptSource& script) {
    try {
        const story::CompiledStory story = story::CompileStory(ReadOrThrow(script.file), script.file.string());
        return story::MakeScriptAsset(story, SCRIPT_LANGUAGE).Serialize();
    } catch (const story::StoryError& error) {
        const story::Mistake& mistake = error.Where();
        throw ContentError(Problem{script.file, mistake.line, mistake.message, mistake.column});
    }
}

// A picture's source and its colour table; a table that the folder shares is one input however many take it.
void AddSpriteInputs(std::vector<fs::path>& inputs, const SpriteSource& sprite) {
    inputs.push_back(sprite.svg);
    const fs::path& table = sprite.variants.file;
    if (sprite.variants.Exists() && std::find(inputs.begin(), inputs.end(), table) == inputs.end()) {
        inputs.push_back(table);
    }
}

// The atlas, sprite and bank steps keep references into sources, so it must outlive the steps and
// stay unchanged until they have run. The copy, script and sound steps hold their own copies.
std::vector<Step> PlanSteps(const Sources& sources, const fs::path& out, const fs::path& shared) {
    std::vector<Step> steps;
    // Content without a shared folder serves as its own.
    for (AvatarStep& step : PlanAvatarSteps(sources.root, shared.empty() ? sources.root : shared, out)) {
        steps.push_back({std::move(step.id), std::move(step.inputs), std::move(step.run)});
    }
    for (const CopySource& file : sources.builtin) {
        // The prefix keeps the kinds apart, so a copied file and a script with the same path are
        // still two steps.
        steps.push_back({"copy:" + file.relative, {file.file}, [file, out] {
                             WriteOutput(out, file.relative, ReadOrThrow(file.file));
                             return std::vector<std::string>{file.relative};
                         }});
    }
    for (const ScriptSource& script : sources.scripts) {
        steps.push_back({"script:" + script.logical, {script.file}, [script, out] {
                             const std::string file = script.logical + SCRIPT_ASSET_EXTENSION;
                             WriteOutput(out, file, CompileScript(script));
                             return std::vector<std::string>{file};
                         }});
    }
    const bool hasKit = fs::exists(sources.root / KIT_FILE);
    for (const ArtFolder& folder : sources.art) {
        // Without a kit file, a folder at this path is built like the other art folders.
        if (hasKit && folder.folder == sources.root / KIT_PARTS) continue;  // drawn into the avatars instead
        if (folder.IsAtlas()) {
            // An atlas is one step over all its sprites, so a change to one of them, or to the
            // options, builds the whole atlas again. The options come first because a failure
            // without a place of its own is reported at the first input.
            std::vector<fs::path> inputs{folder.atlasOptions};
            for (const SpriteSource& sprite : folder.sprites) AddSpriteInputs(inputs, sprite);
            steps.push_back({"atlas:" + folder.logical, inputs, [&folder, out] { return BuildAtlas(folder, out); }});
            continue;
        }
        for (const SpriteSource& sprite : folder.sprites) {
            std::vector<fs::path> inputs;
            AddSpriteInputs(inputs, sprite);
            steps.push_back({"sprite:" + folder.LogicalPath(sprite.name), inputs,
                             [&folder, &sprite, out] { return BuildStandaloneSprite(folder, sprite, out); }});
        }
    }
    std::vector<fs::path> descriptions;
    for (const SoundSource& sound : sources.sounds) {
        descriptions.push_back(sound.file);
        steps.push_back({"sound:" + sound.name, {sound.file}, [sound, out] {
                             const std::string file = AUDIO_FOLDER + sound.name + ".wav";
                             WriteOutput(out, file, EncodeWav(Synthesise(JsonFile::Read(sound.file))));
                             return std::vector<std::string>{file};
                         }});
    }
    // The bank repeats settings from each description, so all of them are its inputs. When the
    // last sound goes there is no bank step either, and the old bank is removed with the other
    // unclaimed outputs.
    if (!sources.sounds.empty()) {
        steps.push_back({"bank", descriptions, [&sources, out] {
                             const std::string file = std::string(AUDIO_FOLDER) + "bank.json";
                             WriteOutput(out, file, BankJson(sources));
                             return std::vector<std::string>{file};
                         }});
    }
    return steps;
}

// Takes in the files' bytes and not their times, so touching a file builds nothing. The paths
// count too: renaming, adding or dropping an input changes the digest even if the remaining bytes
// are the same. A new stamp makes every step run again. An input that cannot be read throws, which
// Build reports as that step's fault.
std::string Digest(const Step& step, const Sources& sources, const std::string& stamp) {
    Hash hash;
    hash.Add(stamp).Add(step.id);
    for (const fs::path& input : step.inputs) {
        hash.Add(RelativeGeneric(input, sources.root)).Add(ReadOrThrow(input));
    }
    return hash.Hex();
}

// Outputs only have to exist; their content is not compared. A step that failed is recorded with
// an empty digest, which matches nothing, so it is never taken as up to date.
bool IsUpToDate(const ManifestEntry* last, const std::string& digest, const fs::path& out) {
    return last != nullptr && last->digest == digest &&
           std::all_of(last->outputs.begin(), last->outputs.end(),
                       [&](const std::string& output) { return fs::exists(out / output); });
}

// Runs the work for every index on the given number of threads, each taking the next index when it is free.
void RunParallel(std::size_t count, int threads, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        // Taking and advancing the index is one atomic operation, so no index is worked on twice.
        // The work must not throw: an exception that leaves a pool thread ends the program.
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    // Declared after the counter and the worker, so its threads are joined before those go away,
    // and returning means that all the work is done. The caller works too: 3 items on 8 threads
    // start only 2 more.
    std::vector<std::jthread> pool;
    for (int i = 1; i < threads && static_cast<std::size_t>(i) < count; ++i) pool.emplace_back(worker);
    worker();
}

// Only paths that the builder itself recorded, and only inside the output folder, are ever removed.
bool IsInside(const std::string& relative) {
    const fs::path path(relative);
    return !relative.empty() && path.is_relative() &&
           std::none_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

// Expects a path that passed IsInside, since the climb ends at out only if it starts below it.
// Removing "a/b/c.png" also removes b, and then a, if each is left empty. Errors are not reported;
// one in looking at a folder ends the climb.
void RemoveWithEmptyFolders(const fs::path& out, const std::string& relative) {
    std::error_code error;
    fs::path file = out / relative;
    fs::remove(file, error);
    for (fs::path folder = file.parent_path(); folder != out && fs::is_empty(folder, error) && !error;
         folder = folder.parent_path()) {
        fs::remove(folder, error);
    }
}

int ThreadCount(int asked) {
    // The library may answer 0 when it does not know the number of cores, and at least one thread
    // is needed.
    return asked > 0 ? asked : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace

// Takes no lock and writes nothing. Faults that CheckTemplates collects come back together, while
// a ContentError cuts the check short and is returned alone.
std::vector<Problem> Check(const fs::path& source) {
    try {
        const Sources sources = ScanSources(source);
        return CheckTemplates(source, sources);
    } catch (const ContentError& error) {
        return {error.GetProblem()};
    }
}

BuildReport Build(const fs::path& source, const fs::path& out, const BuildOptions& options) {
    BuildReport report;
    Sources sources;
    // Optional so that the lock can be taken inside the try and still be held until Build returns.
    std::optional<OutputLock> held;
    try {
        held.emplace(out);
        // What a build killed before its renames left behind is no output; nothing else writes here now.
        base::RemoveStrayTemporaries(out);
        sources = ScanSources(source);
        report.problems = CheckTemplates(source, sources, options.shared);
    } catch (const ContentError& error) {
        report.problems.push_back(error.GetProblem());
    }
    // Stopping here leaves the last build's outputs and manifest as they were.
    if (!report.Ok()) {
        return report;
    }

    std::vector<Step> steps;
    try {
        steps = PlanSteps(sources, out, options.shared);
    } catch (const ContentError& error) {
        report.problems.push_back(error.GetProblem());
        return report;
    }
    // Read before the threads start and not changed after, so they can look things up in it
    // without the mutex.
    const Manifest last = Manifest::Load(out);
    Manifest next;
    std::mutex lock;
    RunParallel(steps.size(), ThreadCount(options.jobs), [&](std::size_t i) {
        const Step& step = steps[i];
        const auto found = last.steps.find(step.id);
        const ManifestEntry* previous = found == last.steps.end() ? nullptr : &found->second;
        ManifestEntry entry;
        std::optional<Problem> problem;
        bool ran = false;
        try {
            // Inside the try because it reads the inputs: one that has vanished since the scan is
            // this step's problem and does not stop the others.
            entry.digest = Digest(step, sources, options.builderStamp);
            if (IsUpToDate(previous, entry.digest, out)) {
                entry.outputs = previous->outputs;
            } else {
                ran = true;
                entry.outputs = step.run();
            }
        } catch (const ContentError& error) {
            problem = error.GetProblem();
        } catch (const std::exception& error) {
            // Such an error names no file, so the step's first input is blamed, or the output
            // folder when it has none.
            problem = Problem{step.inputs.empty() ? out : step.inputs.front(), 0, error.what()};
        }
        if (problem) {
            // Its old outputs stay known, so that they are removed if its source goes; it runs again next time.
            entry = ManifestEntry{"", previous != nullptr ? previous->outputs : std::vector<std::string>{}};
        }
        // Taken only after the step's work, so that steps really run side by side. It guards the
        // report and the next manifest, which all threads write to.
        const std::scoped_lock guard(lock);
        if (problem) {
            report.problems.push_back(*problem);
        } else {
            // A failed step counts neither as built nor as unchanged.
            ++(ran ? report.built : report.unchanged);
        }
        next.steps.emplace(step.id, std::move(entry));
    });

    // Holds the outputs of failed steps too, which keeps the removal below from deleting what they
    // wrote last time.
    std::map<std::string, std::string> kept;  // each output and the step that wrote it
    for (const auto& [id, entry] : next.steps) {
        for (const std::string& output : entry.outputs) {
            if (const auto [at, added] = kept.emplace(output, id); !added) {
                report.problems.push_back(
                    {out / output, 0, fmt::format("is written by both {} and {}", at->second, id)});
            }
        }
    }
    for (const auto& [id, entry] : last.steps) {
        for (const std::string& output : entry.outputs) {
            // Goes by path and not by step, so an output that has moved from one step to another
            // stays. It can only be decided once all steps have run and told what they wrote.
            if (!kept.contains(output) && IsInside(output) && fs::exists(out / output)) {
                RemoveWithEmptyFolders(out, output);
                ++report.removed;
            }
        }
    }
    // Saved last: a build killed before this leaves the old manifest with the old digests, so the
    // steps whose inputs changed run again next time.
    if (!next.Save(out)) {
        report.problems.push_back({out / Manifest::FILE_NAME, 0, "cannot be written"});
    }
    // A bad sound description fails both its sound and the bank; it is reported once.
    std::sort(report.problems.begin(), report.problems.end(), [](const Problem& a, const Problem& b) {
        return std::tie(a.file, a.line, a.message) < std::tie(b.file, b.line, b.message);
    });
    report.problems.erase(std::unique(report.problems.begin(), report.problems.end(),
                                      [](const Problem& a, const Problem& b) { return a.ToString() == b.ToString(); }),
                          report.problems.end());
    return report;
}

}  // namespace content
