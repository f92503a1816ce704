// sunvara-content: builds content/ into the game's built-in resources, or only checks it.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "base/Files.h"
#include "base/Log.h"
#include "tools/content/builder/Builder.h"
#include "tools/content/builder/ContactSheet.h"
#include "tools/content/builder/Hash.h"
#include "tools/content/builder/Packages.h"

namespace {

// The builder's own bytes: a new builder may make different outputs from the same sources.
std::string BuilderStamp() {
    // On Linux, /proc/self/exe is the running program itself. When it cannot be read the stamp is
    // the fixed word "unknown", which stays the same from one builder to the next.
    const std::optional<std::string> program = base::ReadFile("/proc/self/exe");
    return program ? content::Hash().Add(*program).Hex() : std::string("unknown");
}

// Logs every problem, not just the first, and turns the list into the exit code: an empty list
// gives 0, anything else 1.
int Report(const std::vector<content::Problem>& problems) {
    for (const content::Problem& problem : problems) base::Log::Error(problem.ToString());
    return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("Builds and checks the game's content: pictures, atlases, sounds, templates and packages.",
                 "sunvara-content");
    // Exactly one subcommand must be given, so below, a run that is neither check nor packages can
    // only be build.
    app.require_subcommand(1);

    // CLI11 keeps references to these variables and fills them while parsing, so they must live as
    // long as app. The subcommands can share source and out because only one of them is parsed in
    // a run.
    std::string source;
    std::string out;
    // The range check applies only to a value given on the command line, so 0 here means that
    // --jobs was left out.
    int jobs = 0;
    std::string sheet;
    CLI::App* build = app.add_subcommand("build", "Build SOURCE into OUT, redoing only what changed");
    build->add_option("SOURCE", source, "The content folder (builtin/, art/, sound/)")
        ->required()
        ->check(CLI::ExistingDirectory);
    build->add_option("OUT", out, "The folder the game reads its built-in resources from")->required();
    build->add_option("--jobs,-j", jobs, "Threads to build on (default: one a core)")->check(CLI::Range(1, 1024));
    build->add_option("--sheet", sheet, "Also write a contact sheet of every sprite to this PNG");
    std::string shared;
    build
        ->add_option("--shared", shared,
                     "The content folder whose looks/ and kit a book's avatars are made from (default: SOURCE)")
        ->check(CLI::ExistingDirectory);

    CLI::App* check = app.add_subcommand("check", "Check the templates of SOURCE without building");
    check->add_option("SOURCE", source, "The content folder")->required()->check(CLI::ExistingDirectory);

    std::string staging;
    CLI::App* packages = app.add_subcommand("packages", "Build the content packages of SOURCE into OUT");
    packages->add_option("SOURCE", source, "The content folder (packages/ and the deployments below builtin/)")
        ->required()
        ->check(CLI::ExistingDirectory);
    packages->add_option("OUT", out, "The folder the content server serves")->required();
    packages->add_option("--staging", staging, "Where each package's built files are kept (default: OUT.staging)");
    packages->add_option("--jobs,-j", jobs, "Threads to build on (default: one a core)")->check(CLI::Range(1, 1024));

    // On a bad command line, and also for --help, this macro prints the message and returns from
    // main with CLI11's exit code.
    CLI11_PARSE(app, argc, argv);

    try {
        if (check->parsed()) {
            return Report(content::Check(source));
        }
        if (packages->parsed()) {
            // Without --staging the built files go beside OUT: for "dist" that is "dist.staging".
            // The same builder stamp is passed here as for a plain build.
            const content::PackagesReport report = content::BuildPackages(
                source, out, staging.empty() ? out + ".staging" : staging, {jobs, BuilderStamp()});
            if (!report.Ok()) {
                return Report(report.problems);
            }
            base::Log::Info(fmt::format("content: {} packages in the set {}", report.packages, report.set));
            return 0;
        }
        // An empty shared means that --shared was not given.
        const content::BuildReport report = content::Build(source, out, {jobs, BuilderStamp(), shared});
        if (!report.Ok()) {
            return Report(report.problems);
        }
        base::Log::Info(fmt::format("content: {} built, {} up to date, {} removed", report.built, report.unchanged,
                                    report.removed));
        // The sheet is made from the folder OUT, so it has to wait until the build has succeeded.
        // A build with problems has already returned and leaves no new sheet.
        if (!sheet.empty()) {
            content::WriteContactSheet(out, sheet);
        }
    } catch (const std::exception& error) {
        // A folder that cannot be walked, or a sheet that cannot be written.
        base::Log::Error(error.what());
        return 1;
    }
    return 0;
}
