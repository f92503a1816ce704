// A small story stage for the cast commands: the story player with the player's slot, two cast slots (their
// affinity markers included), a top bar of six portraits with a seventh waiting beside them, a season's cast and
// the episode's variables. Avatars are stand-ins that record what the stage asks of them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "avatars/cast/Marovans.h"
#include "avatars/scene/SceneSkinManager.h"
#include "avatars/skeletal/AvatarMarovan.h"
#include "base/Json.h"
#include "core/app/App.h"
#include "engine/scene/Object.h"
#include "engine/ui/LayoutGroup.h"
#include "player/canvas/NarrativeCanvas.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "story/stage/NarrativeDialogSnapshot.h"
#include "story/vars/NarrativeVars.h"
#include "story/vars/NarrativeVarsRAM.h"
#include "tests/core/profile/ProfileFixture.h"

namespace core::testing {

// An avatar without a skeleton: it keeps the look it is given and counts the rebuilds.
class StageAvatar : public AvatarMarovan {
public:
    using AvatarMarovan::SetExpression;
    // Records the dress without touching the counters, so a plain change of dress stays
    // distinguishable from a full InitWithDress.
    void SetDress(AvatarDress dress) override { playingDress = dress; }
    // Reports success for whatever expression is asked, so no command meets a refusal here.
    bool SetExpression(AvatarExpresion expression) override {
        playingAnim = expression;
        return true;
    }
    void Init(std::string_view book, std::string_view character) override {
        bookKey = std::string(book);
        key = std::string(character);
    }
    // Goes through Init so that both keys are stored first. Only this path raises dressings: Init
    // alone or SetDress leaves it unchanged.
    void InitWithDress(std::string_view book, std::string_view character, AvatarDress dress) override {
        Init(book, character);
        playingDress = dress;
        ++dressings;
    }
    void RefreshSkin(bool) override { ++refreshes; }

    int dressings = 0;
    int refreshes = 0;

protected:
    // Wake and Start are emptied so that the base avatar's start-up does not run on an object that
    // has no skeleton.
    void Wake() override {}
    void Start() override {}
};

// The story player on a stage that the test sets up itself, in place of an episode's.
class CastStageCanvas : public NarrativeCanvas {
protected:
    void Start() override {}
};

class CastStageTest : public ProfileTest {
protected:
    static constexpr const char* BOOK = "sunvara_6";
    static constexpr int SEASON = 6;

    CastStageTest() {
        App::SetBook(BOOK);
        // Scene skins are static state that outlives a test, so they are cleared here and again in
        // the destructor.
        SceneSkinManager::Reset();
        // Ines has no "female" trait at all, which gives tests a character whose gender is
        // unstated beside two of each kind.
        for (const char* json :
             {R"({"name":"ella","traits":{"female":true}})", R"({"name":"mia","traits":{"female":true}})",
              R"({"name":"dario","traits":{"female":false}})", R"({"name":"tobin","traits":{"female":false}})",
              R"({"name":"ines","traits":{}})"}) {
            book.push_back(MarovanDefinition::FromJson(base::Json::Parse(json)));
        }
        // The list is complete before its address is handed over; book is a member, so that
        // address stays good for the whole test.
        cast.AddAvatarList(&book, BOOK);
        for (const auto& member : book) {
            AddAvatar(member->name);
        }
        // The player is not in the cast list, so the loop above does not cover this avatar.
        AddAvatar("Player");
        NarrativeVarsRAM::Params params;
        params.bookID = SEASON;
        params.bookKey = BOOK;
        params.episodeID = 1;
        ram.LoadStoredVars(params, true);
        BuildStage();
    }
    ~CastStageTest() override { SceneSkinManager::Reset(); }

    // Mounts a one-component avatar where the book's avatars are looked up: "ella" becomes
    // Books/BooksData/sunvara_6/Avatars/Avatar_ella.xml. The StageAvatar tag must match the
    // registered component name.
    void AddAvatar(const std::string& key) {
        AddContent("Books/BooksData/" + std::string(BOOK) + "/Avatars/Avatar_" + key + ".xml",
                   "<object name=\"" + key + "\"><StageAvatar/></object>");
    }

    NarrativeDialogGroup& AddSlot(const std::string& name) {
        engine::Object& object = engine::Object::Create(name, &stage);
        auto& slot = object.AddComponent<NarrativeDialogGroup>();
        slot.SetBookKey(BOOK);
        slot.avatarRoot = &engine::Object::Create("Avatars", &object);
        slot.affinityRoot = &engine::Object::Create("Affinity", &object);
        engine::Object& markers = engine::Object::Create("Markers", &object);
        // The parent is switched off before the markers are created, so the four stay inactive
        // beneath it.
        markers.SetActive(false);
        // Only the first entry spells out std::pair; the list's element type is deduced from it,
        // and the braced entries convert to that.
        for (auto [field, marker] : {std::pair{&NarrativeDialogGroup::affinityPlus1, "Plus1"},
                                     {&NarrativeDialogGroup::affinityPlus2, "Plus2"},
                                     {&NarrativeDialogGroup::affinityMinus1, "Minus1"},
                                     {&NarrativeDialogGroup::affinityMinus2, "Minus2"}}) {
            slot.*field = &engine::Object::Create(marker, &markers);
        }
        return slot;
    }

    void BuildStage() {
        canvas.groupPlayer = &AddSlot("GroupPlayer");
        canvas.groupMarovans = {&AddSlot("GroupMarovan0"), &AddSlot("GroupMarovan1")};
        engine::Object& bar = engine::Object::Create("TopBar", &stage);
        row = &bar.AddComponent<engine::ui::HorizontalLayout>();
        // Seven portraits are made, but only 0 to 5 join groupSnapshot. Number 6 stays inactive
        // and is reachable only as a child of the bar.
        for (int i = 0; i <= 6; ++i) {
            engine::Object& object = engine::Object::Create("Snapshot-" + std::to_string(i), &bar);
            auto& portrait = object.AddComponent<NarrativeDialogSnapshot>();
            if (i < 6) {
                canvas.groupSnapshot.emplace_back(portrait);
            } else {
                object.SetActive(false);
            }
        }
        canvas.topMarovansBar = &bar;
        canvas.separatorUI = &engine::Object::Create("Separator", &stage);
        canvas.dialogCanvas = &engine::Object::Create("DialogCanvas", &stage);
        canvas.varsRAM = &ram;
    }

    // Runs a blocking command and counts its completions.
    struct Run {
        int completions = 0;
        // The callback holds a bare pointer to this Run, so the Run must live for as long as the
        // canvas may still call it. Tests using Start should keep the returned pointer.
        NarrativeCanvas::Completion Completion() {
            return [this] { ++completions; };
        }
    };
    using Command = void (NarrativeCanvas::*)(const NarrativeCanvas::Words&, NarrativeCanvas::Completion);
    // Starts the command; the completions it has made so far, then and after the given seconds, are in the run.
    std::shared_ptr<Run> Start(Command command, const NarrativeCanvas::Words& words) {
        auto run = std::make_shared<Run>();
        (canvas.*command)(words, run->Completion());
        return run;
    }
    // Returns the count after the given time: 0 means the command is still blocking, and more than
    // 1 means it completed repeatedly.
    int Play(Command command, const NarrativeCanvas::Words& words, double seconds = 2) {
        auto run = Start(command, words);
        Seconds(seconds);
        return run->completions;
    }
    // The cast drops any fraction and the extra frame makes up for it: a quotient of 12.5 runs 13
    // frames. Even zero seconds runs one frame.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / FRAME) + 1); }

    NarrativeDialogGroup& Slot(std::size_t index) { return *canvas.groupMarovans[index]; }
    // Null if the slot has no avatar or one of another type, so check it before use.
    StageAvatar* AvatarIn(NarrativeDialogGroup& slot) { return dynamic_cast<StageAvatar*>(slot.Avatar()); }
    // Keeps slot order and writes "-" for an empty slot, so with only the second filled by mia the
    // result is {"-", "mia"}.
    std::vector<std::string> OnStage() {
        std::vector<std::string> names;
        for (const auto& slot : canvas.groupMarovans) {
            names.push_back(slot->GetMarovan().value_or("-"));
        }
        return names;
    }
    // Empty portraits are skipped and the names sorted, so a comparison does not depend on which
    // portrait holds whom. Duplicates remain visible.
    std::vector<std::string> OnTopBar() {
        std::vector<std::string> names;
        for (const auto& portrait : canvas.groupSnapshot) {
            if (portrait->GetMarovan()) {
                names.push_back(*portrait->GetMarovan());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // Puts characters in the cast slots and on the top bar directly.
    void Stage(const std::vector<std::string>& inSlots, const std::vector<std::string>& onTopBar) {
        // Indexes are not checked: pass at most two slot names and six portrait names. Shorter
        // lists leave the remaining places as they were.
        for (std::size_t i = 0; i < inSlots.size(); ++i) {
            Slot(i).SetMarovan(inSlots[i], AvatarDress::SWIMWEAR);
        }
        for (std::size_t i = 0; i < onTopBar.size(); ++i) {
            canvas.groupSnapshot[i]->Init(BOOK, onTopBar[i], AvatarDress::SWIMWEAR);
        }
        // Lets half a second of frames pass, so that the test's own command starts after the
        // placement has had time to run.
        Seconds(0.5);
    }
    // Gives the canvas a default-constructed playback; call it before starting the command that
    // should run as a replay.
    void Replaying() { canvas.runtimeProgress.runtimePlayback.emplace(); }

    // Members initialise in declaration order, before the constructor body: root must precede the
    // components added to it, and stage must precede canvas.
    engine::Object& root = engine::Object::Create("CoreInstance");
    Marovans& cast = root.AddComponent<Marovans>();
    NarrativeVars& store = root.AddComponent<NarrativeVars>();
    NarrativeVarsRAM& ram = root.AddComponent<NarrativeVarsRAM>();
    std::vector<MarovanPtr> book;
    engine::Object& stage = engine::Object::Create("NarrativeCanvas");
    NarrativeCanvas& canvas = stage.AddComponent<CastStageCanvas>();
    // Null until BuildStage adds the layout to the top bar.
    engine::ui::HorizontalLayout* row = nullptr;
};

}  // namespace core::testing
