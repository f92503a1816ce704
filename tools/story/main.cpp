// sunvara-story: compiles story scripts into script assets, and plays scripts or compiled programs in the
// terminal with the game's own dialogue runtime.
#include <cstdio>
#include <iostream>

#include <CLI/CLI.hpp>

#include "base/Files.h"
#include "tools/story/compiler/StoryCompiler.h"
#include "tools/story/compiler/TerminalPlayer.h"

namespace {

std::string ReadOrThrow(const std::string& path) {
    auto text = base::ReadFile(path);
    if (!text) throw std::runtime_error("Cannot read " + path);
    return *text;
}

// Everything is read, compiled and serialised before the output is touched, so a mistake in the
// script or an unreadable table leaves an existing asset as it was.
int Compile(const std::string& source, const std::string& output, const std::string& language,
            const std::vector<std::string>& translations) {
    const story::CompiledStory story = story::CompileStory(ReadOrThrow(source), source);
    std::vector<dialogue::VrellTranslation> tables;
    for (const std::string& pair : translations) {
        // Split at the first "=", so the path may contain more of them: "de=a=b.csv" is the code
        // "de" and the file "a=b.csv".
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos) throw std::runtime_error("A translation is given as CODE=FILE: " + pair);
        tables.push_back({pair.substr(0, equals), ReadOrThrow(pair.substr(equals + 1))});
    }
    const std::string bytes = story::MakeScriptAsset(story, language, std::move(tables)).Serialize();
    if (!base::WriteFileAtomic(output, bytes)) throw std::runtime_error("Cannot write " + output);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Compiles Sunvara story scripts and plays them in the terminal."};
    // Exactly one subcommand is required, so once parsing succeeds, a run that is not "compile" is
    // "play". The code below relies on this.
    app.require_subcommand(1);

    CLI::App* compile = app.add_subcommand("compile", "Compile a story script into a script asset");
    std::string source;
    std::string output;
    std::string language = "en";
    std::vector<std::string> translations;
    compile->add_option("source", source, "The story script")->required();
    compile->add_option("-o,--output", output, "The script asset to write")->required();
    compile->add_option("--language", language, "The language of the script's own text")->capture_default_str();
    compile->add_option("--translation", translations, "A string table in another language, as CODE=FILE");

    CLI::App* play = app.add_subcommand("play", "Play a story script, or a compiled program and its string table");
    std::string script;
    std::string programFile;
    std::string stringsFile;
    story::PlayOptions options;
    play->add_option("source", script, "The story script");
    auto* programOption = play->add_option("--program", programFile, "A serialised program");
    auto* stringsOption = play->add_option("--strings", stringsFile, "The program's string table (CSV)");
    // The two files need each other, and a program excludes a script. Giving none of the three
    // still passes the parser and is caught further down.
    programOption->needs(stringsOption);
    programOption->excludes(play->get_option("source"));
    stringsOption->needs(programOption);
    play->add_option("--node", options.node, "The node to start at")->capture_default_str();
    play->add_option("--language", options.language, "The language code for plural rules")->capture_default_str();

    try {
        // A request for help also arrives as a ParseError, with exit code 0, which is why the
        // handler looks at the code before reporting an error.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // The player speaks one language of its own, usage errors included; help and the rest stay CLI11's.
        if (error.get_exit_code() == 0 || !play->parsed()) return app.exit(error);
        std::cout << "error: " << error.what() << '\n';
        return 1;
    }

    try {
        if (compile->parsed()) return Compile(source, output, language, translations);
        // Has to come before the first input or output on the standard streams. From here on
        // std::cout is no longer synchronised with C's stdout, so the two should not be mixed.
        std::ios::sync_with_stdio(false);  // a long play writes many short lines
        if (!programFile.empty()) {
            const dialogue::Program program = dialogue::Program::Parse(ReadOrThrow(programFile));
            dialogue::StringTable strings;
            dialogue::ReadStringTable(ReadOrThrow(stringsFile), strings);
            return story::Play(program, strings, options, std::cin, std::cout);
        }
        if (script.empty()) throw std::runtime_error("Give a story script, or --program and --strings");
        const story::CompiledStory story = story::CompileStory(ReadOrThrow(script), script);
        // `story` stays alive until Play returns, as the player keeps references to what it is
        // given.
        return story::Play(story.program, story.Strings(), options, std::cin, std::cout);
    } catch (const story::StoryError& error) {
        std::cerr << error.what() << '\n';
        // For "play", standard output also gets the mistake as a single line without the quoted
        // source, in the "error: " form that Play uses for its own failures.
        if (!compile->parsed()) {
            const story::Mistake& mistake = error.Where();
            std::cout << "error: " << mistake.file << ":" << mistake.line << ":" << mistake.column << ": "
                      << mistake.message << '\n';
        }
        return 1;
    } catch (const std::exception& error) {
        // Unreadable files, a malformed translation pair and a failed write from Compile end up
        // here too, so they are reported on standard output and not on standard error.
        std::cout << "error: " << error.what() << '\n';
        return 1;
    }
}
