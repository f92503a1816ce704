// A story stage for the line tests: the story player with its dialogue runner and episode variables, the player's,
// narrator's and text-message slots, two cast places, three off-screen voices and a top bar of portraits, each
// slot with its speech panel (talk and thought bubbles), text, name label and continue marker, and small cast
// avatars that really walk in.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/scenes/ScreenLoader.h"
#include "dialogue/runner/DialogueRunner.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "tests/avatars/skeletal/AvatarFixture.h"
#include "tests/dialogue/ProgramBuilder.h"

namespace core::testing {

class LineStageTest : public AvatarTest {
protected:
    LineStageTest() {
        // The game's own templates (the choice button, the theme).
        MountKit(std::filesystem::path(SUNVARA_SOURCE_DIR) / "content" / "builtin");
        App::SetBook(std::string(BOOK));
        for (const std::string_view key : CAST) {
            AddCastAvatar(key, {"body", "swimwear"});
        }
        engine::Object& dialogue = engine::Object::Create("Dialogue", &canvasObject);
        vars = &dialogue.AddComponent<NarrativeVarsRAM>();
        runner = &dialogue.AddComponent<dialogue::DialogueRunner>();
        runner->startAutomatically = false;
        runner->variableStorage = vars;
        canvas = &canvasObject.AddComponent<NarrativeCanvas>();
        runner->dialogueUI = canvas;
        runner->OverrideTextForLine = [this](const dialogue::Line& line, const std::string& text) {
            return canvas->MyOverrideTextForLine(line, text);
        };
        canvas->vrellRunner = runner;
        canvas->varsRAM = vars;
        canvas->groupPlayer = Slot("Player");
        canvas->groupNarrator = Slot("Narrator");
        canvas->groupSVText = Slot("SVText");
        canvas->groupMarovans = {Slot("Marovan0"), Slot("Marovan1")};
        canvas->groupOutscreens = {Slot("Outscreen0"), Slot("Outscreen1"), Slot("Outscreen2")};
        topBar.SetActive(false);
        canvas->topMarovansBar = &topBar;
        canvas->clickScreen = &engine::Object::Create("ClickScreen", &canvasObject);
        SetPortraits(6);
        SetBookInfo("{}");
        NarrativeCanvas::sharedParams = {};
        NarrativeCanvas::sharedParams.SetupFromBookEpisode(BOOK, EPISODE);
    }

    ~LineStageTest() override {
        ScreenLoader::CloseNow();
        world.GetTime().timeScale = 1;
    }

    NarrativeDialogGroup& Slot(std::string_view name) {
        engine::Object& object = engine::Object::Create(std::string(name), &canvasObject);
        auto& slot = object.AddComponent<NarrativeDialogGroup>();
        engine::Object& root = engine::Object::Create("Root", &object);
        engine::Object& panel = engine::Object::Create("Panel", &root);
        slot.root = &root;
        slot.textRoot = &panel;
        slot.text = &engine::Object::Create("Text", &panel).AddComponent<engine::ui::Text>();
        slot.continueItem = &engine::Object::Create("Continue", &panel);
        slot.continueItem->SetActive(false);
        slot.talkBubble = &engine::Object::Create("Talk", &panel);
        slot.thinkBubble = &engine::Object::Create("Think", &panel);
        slot.thinkBubble->SetActive(false);
        slot.nameGroup = &engine::Object::Create("Name", &panel);
        slot.labelName = &engine::Object::Create("Label", slot.nameGroup.Get()).AddComponent<engine::ui::Text>();
        slot.avatarRoot = &engine::Object::Create("Avatar", &root);
        slot.affinityRoot = &engine::Object::Create("Affinity", &root);
        slot.startPos = 600;
        slot.SetBookKey(BOOK);
        return slot;
    }

    void SetPortraits(int count) {
        canvas->groupSnapshot.clear();
        for (int i = 0; i < count; ++i) {
            engine::Object& object = engine::Object::Create("Snapshot-" + std::to_string(i), &topBar);
            auto& portrait = object.AddComponent<NarrativeDialogSnapshot>();
            portrait.marovanPic = &engine::Object::Create("Picture", &object).AddComponent<engine::ui::Image>();
            canvas->groupSnapshot.emplace_back(&portrait);
        }
    }

    // Who each portrait shows, in bar order; "-" for a free one.
    std::vector<std::string> TopBar() const {
        std::vector<std::string> names;
        for (const auto& portrait : canvas->groupSnapshot) {
            names.push_back(portrait->GetMarovan().value_or("-"));
        }
        return names;
    }

    // Writes the episode that the story player starts at its first frame, and runs that frame: the lines in
    // order, their string table built from their texts (ids l0, l1 ... unless given).
    void Play(const std::vector<std::string>& texts, const std::vector<std::string>& ids = {}) {
        std::vector<dialogue::testing::Op> ops;
        std::string table = "id,text\n";
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string id = "l" + std::to_string(i);
            ops.push_back({dialogue::OpCode::RunLine, {dialogue::testing::S(i < ids.size() ? ids[i] : id)}});
            table += id + ",\"" + base::ReplaceAll(texts[i], "\"", "\"\"") + "\"\n";
        }
        ops.emplace_back(dialogue::OpCode::Stop);
        WriteEpisode(ops, table);
    }
    // An episode that stays on its one line, for tests of the stage alone.
    void Hold() { Play({"narrator: Waiting."}); }

    void WriteEpisode(const std::vector<dialogue::testing::Op>& ops, std::string table) {
        dialogue::VrellProgram asset;
        asset.compiledProgram = dialogue::testing::Assemble({{"S04_E001", ops}}).Serialize();
        asset.baseLocalisationStringTable = std::move(table);
        AddContent(BookPath("Narrative/Narrative_S04_E001.bytes"), asset.Serialize());
        episodeWritten = true;
        CoreTest::Frames(1);
    }
    // Steps the world, starting the episode that holds when none was written.
    void Frames(int count) {
        if (!episodeWritten) {
            Hold();
        }
        CoreTest::Frames(count);
    }

    // The text the current slot shows, and how much of it.
    std::string Shown() const { return canvas->currentGroup->text->GetText(); }
    bool Whole() const {
        const engine::ui::Text& text = *canvas->currentGroup->text;
        return text.VisibleCharacters() > static_cast<int>(base::CodePointLength(text.GetText()));
    }
    void Tap() {
        canvas->OnClickContinue();
        Frames(1);
    }
    // Waits for the line on show to be typed out, then taps to go on.
    void TapThrough() {
        WaitForReveal();
        Tap();
        Frames(1);
    }
    // Long enough for an entrance pause and a text of up to a hundred characters.
    void WaitForReveal() { Frames(REVEAL_FRAMES); }

    static constexpr int REVEAL_FRAMES = 140;
    static constexpr std::string_view CAST[] = {"ella", "rosa", "tobin", "mia"};
    static constexpr int EPISODE = 1;

    bool episodeWritten = false;

    engine::Object& canvasObject = engine::Object::Create("NarrativeCanvas");
    engine::Object& topBar = engine::Object::Create("TopBar", &canvasObject);
    NarrativeVarsRAM* vars = nullptr;
    dialogue::DialogueRunner* runner = nullptr;
    NarrativeCanvas* canvas = nullptr;
};

}  // namespace core::testing
