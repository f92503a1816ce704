// What the tests that play on the story scene stand on: the kit's templates and theme read from the source tree,
// recorded analytics, no remote initial values, and the profile object "CoreInstance" with the game and the
// story variables.
//
//     analytics = &UseStoryKit(assets);
//     const StoryProfile profile = AddStoryProfile("sunvara_6");
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "core/app/App.h"
#include "core/profile/Game.h"
#include "core/profile/InitialValues.h"
#include "dialogue/runner/DialogueRunner.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "player/canvas/NarrativeCanvas.h"
#include "sdk/Services.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeOption.h"
#include "story/vars/NarrativeVars.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "tests/services/fronts/FakeServices.h"

namespace core::testing {

// A file of the source tree, whole; empty when it cannot be read.
inline std::string ReadSource(const std::filesystem::path& path) {
    return base::ReadFile(path).value_or("");
}

inline std::filesystem::path StoryKitFolder() {
    return std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin";
}

// Mounts the kit and loads its theme; analytics are recorded from now on.
inline RecordingAnalytics& UseStoryKit(engine::Assets& assets, const std::filesystem::path& kit = StoryKitFolder()) {
    assets.Mount(std::make_shared<engine::FolderSource>("kit", kit));
    std::vector<std::string> errors;
    engine::Theme::Load(*assets.ReadText("ui/Theme"), "ui/Theme", errors);
    auto recording = std::make_unique<RecordingAnalytics>();
    RecordingAnalytics& analytics = *recording;
    sdk::GetServices().analytics = std::move(recording);
    InitialValues::LoadJson("{}");
    return analytics;
}

// The profile playing the book, on the object the game keeps for its lifetime.
struct StoryProfile {
    engine::Object& root;
    Game& game;
    NarrativeVars& vars;
};
inline StoryProfile AddStoryProfile(std::string_view book) {
    App::SetBook(std::string(book));
    engine::Object& root = engine::Object::Create("CoreInstance");
    Game& game = root.AddComponent<Game>();
    return {root, game, root.AddComponent<NarrativeVars>()};
}

// The line now fully shown and waiting for a tap, or empty.
inline std::string RestingLine(const NarrativeCanvas& canvas) {
    const NarrativeDialogGroup* slot = canvas.currentGroup.Get();
    if (!canvas.waitingForLineContinue || slot == nullptr || !slot->text || !slot->continueItem ||
        !slot->continueItem->ActiveInHierarchy()) {
        return {};
    }
    return slot->text->PlainText();
}

// Steps frames until a line rests on screen, for at most ten seconds of the story; empty when a choice comes first.
inline std::string NextRestingLine(const NarrativeCanvas& canvas, const std::function<void()>& frame) {
    for (int i = 0; i < 600 && !canvas.waitingForOptionSelection; ++i) {
        if (std::string line = RestingLine(canvas); !line.empty()) {
            return line;
        }
        frame();
    }
    return {};
}

// The story player's eight choice buttons, made from the kit's option template in a column of their own on the
// stage, hidden.
inline void AddChoiceButtons(engine::Assets& assets, NarrativeCanvas& canvas, engine::Object& stage) {
    const auto choiceButton = assets.LoadTemplate(NarrativeCanvas::OPTION_TEMPLATE);
    ASSERT_TRUE(choiceButton);
    engine::Object& column = engine::Object::Create("Options", &stage);
    canvas.optionsRoot = &column;
    for (int i = 0; i < NarrativeCanvas::MAX_OPTIONS; ++i) {
        engine::Object& button = choiceButton->Instantiate(&column);
        button.SetActive(false);
        canvas.optionsButtons.emplace_back(button.GetComponent<NarrativeOption>());
    }
}

// The least story scene an episode plays on: the story player with its runner and variables, the player's slot
// (the current one), a root for the choice buttons and the tap area; lines continue by themselves.
struct BareStoryStage {
    NarrativeCanvas& canvas;
    NarrativeVarsRAM& vars;
};
inline BareStoryStage MakeBareStoryStage() {
    engine::Object& stage = engine::Object::Create("NarrativeCanvas");
    engine::Object& runnerObject = engine::Object::Create("Runner", &stage);
    auto& vars = runnerObject.AddComponent<NarrativeVarsRAM>();
    auto& runner = runnerObject.AddComponent<dialogue::DialogueRunner>();
    runner.startAutomatically = false;
    runner.variableStorage = &vars;
    auto& canvas = stage.AddComponent<NarrativeCanvas>();
    canvas.varsRAM = &vars;
    canvas.debugAutoClick = true;
    canvas.optionsRoot = &engine::Object::Create("Options", &stage);
    engine::Object& slot = engine::Object::Create("Player", &stage);
    auto& player = slot.AddComponent<NarrativeDialogGroup>();
    player.textRoot = &engine::Object::Create("Text", &slot);
    player.talkBubble = &engine::Object::Create("Talk", player.textRoot.Get());
    player.thinkBubble = &engine::Object::Create("Think", player.textRoot.Get());
    player.continueItem = &engine::Object::Create("Continue", &slot);
    canvas.groupPlayer = &player;
    canvas.currentGroup = &player;
    canvas.clickScreen = &engine::Object::Create("ClickScreen", &stage);
    runner.dialogueUI = &canvas;
    return {canvas, vars};
}

}  // namespace core::testing
