// The dialogue runtime's budgets: instructions a second on a counting loop, lines a second through the story
// tool's terminal player, and the load of a 5,000-line episode with its modules.
#include <ostream>
#include <sstream>
#include <streambuf>

#include <benchmark/benchmark.h>

#include "dialogue/Dialogue.h"
#include "dialogue/MemoryVariableStorage.h"
#include "dialogue/ProgramMessages.pb.h"
#include "dialogue/runner/DialogueRunner.h"
#include "engine/host/FakeHost.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "tools/story/compiler/StoryCompiler.h"
#include "tools/story/compiler/TerminalPlayer.h"

namespace {

// The runner's storage component, keeping its variables in memory.
class MemoryStorage : public dialogue::VariableStorageBehaviour {
public:
    using VariableStorage::SetValue;
    void SetValue(std::string_view name, const dialogue::Value& value) override { values.SetValue(name, value); }
    dialogue::Value GetValue(std::string_view name) override { return values.GetValue(name); }
    void ResetToDefaults() override { values.Clear(); }

private:
    dialogue::MemoryVariableStorage values;
};

constexpr int LOOP_COUNT = 100'000;
constexpr int INSTRUCTIONS_PER_TURN = 13;

// $i counts up to LOOP_COUNT: each turn reads it, calls "Add", stores it, and compares it with "LessThan" within
// one node.
void DialogueCountingLoop(benchmark::State& state) {
    dialogue::messages::Program message;
    auto* entry = message.add_nodes();
    entry->set_key("Start");
    auto* node = entry->mutable_value();
    const auto emit = [&](dialogue::OpCode code, std::initializer_list<std::variant<std::string, float>> operands) {
        auto* instruction = node->add_instructions();
        instruction->set_opcode(static_cast<int>(code));
        for (const auto& operand : operands) {
            auto* stored = instruction->add_operands();
            if (const auto* text = std::get_if<std::string>(&operand)) stored->set_stringvalue(*text);
            if (const auto* number = std::get_if<float>(&operand)) stored->set_floatvalue(*number);
        }
    };
    using enum dialogue::OpCode;
    emit(PushFloat, {0.0f});
    emit(StoreVariable, {"$i"});
    emit(Pop, {});
    auto* loop = node->add_labels();
    loop->set_key("loop");
    loop->set_value(node->instructions_size());
    emit(PushVariable, {"$i"});
    emit(PushFloat, {1.0f});
    emit(PushFloat, {2.0f});
    emit(CallFunc, {"Add"});
    emit(StoreVariable, {"$i"});
    emit(Pop, {});
    emit(PushVariable, {"$i"});
    emit(PushFloat, {static_cast<float>(LOOP_COUNT)});
    emit(PushFloat, {2.0f});
    emit(CallFunc, {"LessThan"});
    emit(JumpIfFalse, {"end"});
    emit(Pop, {});
    emit(JumpTo, {"loop"});
    auto* end = node->add_labels();
    end->set_key("end");
    end->set_value(node->instructions_size());
    emit(Pop, {});
    emit(Stop, {});

    dialogue::MemoryVariableStorage storage;
    dialogue::Dialogue dialogue(&storage);
    dialogue.lineHandler() = [](const dialogue::Line&) { return dialogue::HandlerExecutionType::ContinueExecution; };
    dialogue.optionsHandler() = [](const dialogue::OptionSet&) {};
    dialogue.commandHandler() = [](const dialogue::Command&) {
        return dialogue::HandlerExecutionType::ContinueExecution;
    };
    dialogue.nodeCompleteHandler() = [](const std::string&) {
        return dialogue::HandlerExecutionType::ContinueExecution;
    };
    dialogue.SetProgram(dialogue::Program::FromMessage(message));
    for ([[maybe_unused]] auto _ : state) {
        dialogue.SetNode("Start");
        dialogue.Continue();
    }
    state.SetItemsProcessed(state.iterations() * LOOP_COUNT * INSTRUCTIONS_PER_TURN);
}
BENCHMARK(DialogueCountingLoop)->Unit(benchmark::kMillisecond);

// Counts what is written and keeps none of it, as a terminal redirected to nothing would.
class Discard : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int_type overflow(int_type c) override { return c; }
};

// The code path of "sunvara-story play loop.story": compile, then play 200,000 lines of one substitution each.
void DialoguePlayTwoHundredThousandLines(benchmark::State& state) {
    const char* const SCRIPT = R"(=== Start
set $i = 0
-> Loop
=== Loop
Mia (happy): Line number {= $i}.
set $i = $i + 1
if $i < 200000
  -> Loop
end
)";
    Discard discard;
    std::ostream output(&discard);
    std::istringstream input;
    for ([[maybe_unused]] auto _ : state) {
        const story::CompiledStory compiled = story::CompileStory(SCRIPT, "lines.story");
        if (story::Play(compiled.program, compiled.Strings(), {}, input, output) != 0) state.SkipWithError("failed");
    }
    state.SetItemsProcessed(state.iterations() * 200'000);
}
BENCHMARK(DialoguePlayTwoHundredThousandLines)->Unit(benchmark::kMillisecond);

// An episode of nodes of 20 lines each, a choice between two next nodes closing every node.
std::string EpisodeScript(const std::string& prefix, int lines) {
    std::string script;
    const int nodes = lines / 20;
    for (int n = 0; n < nodes; ++n) {
        script += "=== " + prefix + std::to_string(n) + "\n";
        for (int l = 0; l < 19; ++l) {
            script += "Mia (happy): Line " + std::to_string(l) + " of scene " + std::to_string(n) +
                      ", with {= $gems} gems and {$player_name}.\n";
        }
        const std::string next = prefix + std::to_string(n + 1 < nodes ? n + 1 : 0);
        script += "choose\n  - when $gems > 3: Swim -> " + next + "\n  - Stay -> " + next + "\nend\n";
    }
    return script;
}

std::string AssetBytes(const std::string& script) {
    return story::MakeScriptAsset(story::CompileStory(script, "episode.story"), "en").Serialize();
}

// Reading the episode's asset and its modules into a runner, as the story player does at the start of an
// episode. The argument is the number of modules of 100 lines each.
void DialogueEpisodeLoad(benchmark::State& state) {
    const std::string episode = AssetBytes(EpisodeScript("S01_E001_", 5000));
    std::vector<std::string> modules;
    modules.reserve(static_cast<std::size_t>(state.range(0)));
    for (int m = 0; m < state.range(0); ++m)
        modules.push_back(AssetBytes(EpisodeScript("M" + std::to_string(m) + "_", 100)));

    engine::FakeHost host;
    engine::World world(host);
    engine::Object& object = engine::Object::Create("Dialogue");
    auto& storage = object.AddComponent<MemoryStorage>();
    for ([[maybe_unused]] auto _ : state) {
        auto& runner = object.AddComponent<dialogue::DialogueRunner>();
        runner.variableStorage = storage;
        runner.startAutomatically = false;
        runner.Add(dialogue::VrellProgram::Parse(episode));
        for (const std::string& module : modules) runner.Add(dialogue::VrellProgram::Parse(module));
        benchmark::DoNotOptimize(runner.Strings().size());
        state.PauseTiming();
        engine::Destroy(runner);
        world.Step(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(DialogueEpisodeLoad)->Arg(0)->Arg(10)->Arg(40)->Arg(160)->Unit(benchmark::kMillisecond);

}  // namespace
