#include "player/canvas/NarrativeCanvas.h"

#include "base/Log.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Registry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "story/stage/SwitchViewController.h"
#include "story/vars/NarrativeVarsRAM.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<NarrativeCanvas>("NarrativeCanvas");

}  // namespace

NarrativeCanvas* NarrativeCanvas::GetInstance() {
    if (instance != nullptr) {
        return instance;
    }
    engine::World* world = engine::World::CurrentOrNull();
    if (world == nullptr) {
        return nullptr;
    }
    engine::Object* object = world->ActiveScene().Find("NarrativeCanvas");
    return object != nullptr ? object->GetComponent<NarrativeCanvas>() : nullptr;
}

void NarrativeCanvas::Wake() {
    instance = this;
    vrellRunner = GetObject().GetComponentInChildren<dialogue::DialogueRunner>(true);
}

void NarrativeCanvas::Start() {}

void NarrativeCanvas::Update() {}

void NarrativeCanvas::OnDestroy() {
    if (instance == this) {
        instance = nullptr;
    }
}

dialogue::HandlerExecutionType NarrativeCanvas::RunCommand(const dialogue::Command& command,
                                                           std::function<void()> /*onCommandComplete*/) {
    base::Log::Warning(" ? UNKNOWN Command: " + command.Text);
    return dialogue::HandlerExecutionType::ContinueExecution;
}

void NarrativeCanvas::DialogueComplete() {}

void NarrativeCanvas::Bind(engine::Fields& fields) {
    DialogueUIBehaviour::Bind(fields);
    fields.Add("debugBookID", debugBookID)
        .Add("debugEpisodeID", debugEpisodeID)
        .Add("debugFastMode", debugFastMode)
        .Add("debugAutoClick", debugAutoClick)
        .Add("debugCanvas", debugCanvas)
        .Add("dialogCanvas", dialogCanvas)
        .Add("clickScreen", clickScreen)
        .Add("separatorUI", separatorUI)
        .Add("topMarovansBar", topMarovansBar)
        .Add("sceneRoot", sceneRoot)
        .Add("switchViewController", switchViewController)
        .Add("varsRAM", varsRAM)
        .Add("optionsRoot", optionsRoot)
        .Add("DELAY_TEXT_AFTER_NEW_MAROVAN", DELAY_TEXT_AFTER_NEW_MAROVAN)
        .Add("DELAY_TEXT_AFTER_REPLACE_MAROVAN", DELAY_TEXT_AFTER_REPLACE_MAROVAN);
}

}  // namespace core
