/*
 * Exercises one dialogue slot: who stands in it, which face, dress and bubble it shows, and how
 * its timed moves run or are cut short. The constructor builds the slot from a small prefab, and
 * Enter brings a character in and waits until its entrance is over, which most tests use as their
 * starting point. The slot answers for a name and holds an avatar, and the two can differ for a
 * while, for instance during a swap, so the tests check them separately. Times add up from the
 * start of a move, and checks are placed just before and just after the moment something is due.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "avatars/skeletal/AvatarMarovan.h"
#include "base/Text.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"
#include "story/stage/NarrativeDialogGroup.h"
#include "tests/story/stage/StageFixture.h"

namespace core::testing {
namespace {

// Has to stay equal to the startPos written in the prefab below; the tests compare avatar
// positions with it exactly.
constexpr float START_POS = -400;

class NarrativeDialogGroupTest : public StageTest {
protected:
    NarrativeDialogGroupTest() {
        AddContent("Slot.xml", R"(<object name="Slot">
              <NarrativeDialogGroup root="#Root" textRoot="#Panel" labelName="#Name" continueItem="#Continue"
                text="#Line" avatarRoot="#Avatar" talkBubble="#Talk" thinkBubble="#Think" startPos="-400"
                renderOrder="3"/>
              <object name="Root">
                <object name="Avatar"/>
                <object name="Panel" active="false">
                  <object name="Talk"/><object name="Think" active="false"/>
                  <object name="Name"><Text/></object><object name="Line"><Text/></object>
                  <object name="Continue"/>
                </object>
              </object>
            </object>)");
        slotObject = &App::LoadPrefab("Slot")->Instantiate();
        slot = slotObject->GetComponent<NarrativeDialogGroup>();
        // The slot is given its book before any character is set, because characters are loaded by
        // book and key, as in sunvara_4.nobody.
        slot->SetBookKey(STAGE_BOOK);
    }

    // The result of the search is dereferenced directly, so the name must exist in the prefab
    // above.
    engine::Object& Find(const char* name) const { return *slotObject->FindDeep(name); }
    bool Thinking() const { return slot->IsShowingThinkingBubble(); }
    AvatarExpresion Expression() const { return slot->Avatar()->getPlayingExpression(); }
    float AvatarX() const { return slot->Avatar()->GetTransform().LocalPosition().x; }
    std::size_t AvatarsOnStage() const {
        std::size_t live = 0;
        const engine::Object& avatars = Find("Avatar");
        for (std::size_t i = 0; i < avatars.ChildCount(); ++i) {
            // An avatar being destroyed can still be a child for a moment. It is left out, so that
            // a swap does not seem to leave two characters standing.
            live += avatars.Child(i).IsDestroying() ? 0 : 1;
        }
        return live;
    }
    // A character standing in the slot, its entrance over.
    void Enter(const char* key) {
        // SetMarovan returns true when it brings in an avatar and false when the slot already has
        // one, so Enter needs an empty slot. A failed assertion here leaves only Enter; the
        // calling test goes on.
        ASSERT_TRUE(slot->SetMarovan(key, AvatarDress::DAYWEAR));
        ASSERT_NE(slot->Avatar(), nullptr);
        // Longer than the 0.25 s entrance, so the avatar stands at x = 0 when the test goes on.
        Seconds(0.4);
        slot->ShowText(true);
    }

    engine::Object* slotObject = nullptr;
    NarrativeDialogGroup* slot = nullptr;
};

TEST_F(NarrativeDialogGroupTest, ExpressionWordsAndTheThoughtBubble) {
    Enter("nadia");
    struct Case {
        const char* word;
        bool thinking;
        AvatarExpresion expression;
        bool bubble;
    };
    // The face depends on the word alone, in any letter case, and an unknown word gives the
    // resting face. The bubble shows if the flag is set or the word is thinking: worried with the
    // flag shows it, and thinking shows it without.
    for (const Case& c : std::vector<Case>{
             {"worried", false, AvatarExpresion::EMBARRASSED, false},
             {"WoRrIeD", true, AvatarExpresion::EMBARRASSED, true},
             {"neutral", false, AvatarExpresion::IDLE, false},
             {"Shocked", false, AvatarExpresion::SURPRISED, false},
             {"frown", false, AvatarExpresion::ANGRY, false},
             {"laughing", false, AvatarExpresion::HAPPY, false},
             {"thinking", false, AvatarExpresion::THINKING, true},
             {"Happy", true, AvatarExpresion::HAPPY, true},
             {"cts_flirty", false, AvatarExpresion::CTS_FLIRTY, false},
             {"grumpy", false, AvatarExpresion::IDLE, false},
             {"grumpy", true, AvatarExpresion::IDLE, true},
         }) {
        slot->SetMarovanExpression("happy", false);  // a known starting face, bubble off
        // The face before each case is SAD, which none of the cases expects. A word that changed
        // nothing would therefore fail, even where IDLE is the right answer.
        slot->SetMarovanExpression("sad", false);
        slot->SetMarovanExpression(c.word, c.thinking);
        EXPECT_EQ(Expression(), c.expression) << c.word << " " << c.thinking;
        EXPECT_EQ(Thinking(), c.bubble) << c.word << " " << c.thinking;
        EXPECT_EQ(Find("Talk").ActiveSelf(), !c.bubble) << c.word;
    }

    // An empty word only sets the bubble; turning a showing bubble off brings the resting face back.
    slot->SetMarovanExpression("sad", false);
    slot->SetMarovanExpression("", true);
    EXPECT_TRUE(Thinking());
    EXPECT_EQ(Expression(), AvatarExpresion::SAD);
    slot->SetMarovanExpression("", false);
    EXPECT_FALSE(Thinking());
    EXPECT_EQ(Expression(), AvatarExpresion::IDLE);
    slot->SetMarovanExpression("sad", false);
    slot->SetMarovanExpression("", false);
    EXPECT_EQ(Expression(), AvatarExpresion::SAD) << "no bubble was showing";

    // Hiding the speech of a thinking character ends the thought.
    slot->SetMarovanExpression("thinking", false);
    slot->ShowTalk(false);
    EXPECT_EQ(Expression(), AvatarExpresion::IDLE);
    EXPECT_FALSE(Find("Panel").ActiveSelf());
}

TEST_F(NarrativeDialogGroupTest, AnOccupiedSlotChangesNameAndDressButKeepsItsAvatar) {
    Enter("nadia");
    AvatarMarovan* first = slot->Avatar();
    EXPECT_EQ(first->key, "nadia");
    EXPECT_EQ(first->GetTransform().LocalScale().x, 1);

    EXPECT_FALSE(slot->SetMarovan("Belen", AvatarDress::PARTYWEAR));
    // The same pointer shows that the avatar was kept. The slot's name and dress change around it,
    // which is why SetMarovan returned false.
    EXPECT_EQ(slot->Avatar(), first);
    EXPECT_EQ(AvatarsOnStage(), 1u);
    // Names are kept in lower case, so Belen becomes belen, while IsMarovan accepts any letter
    // case.
    EXPECT_EQ(slot->marovanName, "belen");
    EXPECT_EQ(slot->GetDress(), AvatarDress::PARTYWEAR);
    EXPECT_TRUE(slot->IsMarovan("BELEN"));
    EXPECT_EQ(AvatarX(), 0) << "no movement";

    // The scene's outfit override wins over the dress asked for.
    SceneSkinManager::SetSkin("BELEN", "sleep");
    // The override was stored for BELEN and is found for belen, so the two are matched without
    // regard to case.
    slot->SetMarovan("belen", AvatarDress::PARTYWEAR);
    EXPECT_EQ(slot->GetDress(), AvatarDress::SLEEP);
}

TEST_F(NarrativeDialogGroupTest, AMissingCharacterStandsInThePlayersAvatar) {
    // Still true, since an avatar did enter, if not the one asked for. The slot goes on answering
    // to the requested name, so later lines for nobody find it.
    EXPECT_TRUE(slot->SetMarovan("nobody", AvatarDress::DAYWEAR));
    EXPECT_TRUE(Logged("Unable to load: sunvara_4.nobody"));
    ASSERT_NE(slot->Avatar(), nullptr);
    EXPECT_TRUE(base::EqualsIgnoreCase(slot->Avatar()->key, "player")) << slot->Avatar()->key;
    EXPECT_EQ(slot->marovanName, "nobody");

    App::SetBook("sunvara_6");
    // The slot still belongs to sunvara_4 while the app has moved on to the other book. It is
    // emptied first, so that the next call has to load a character and meets the mismatch.
    slot->ReleaseNow();
    slot->SetMarovan("nadia", AvatarDress::DAYWEAR);
    EXPECT_TRUE(Logged("ERROR App.Book(sunvara_6) should be equal to Playing Narrative (sunvara_4)"));
}

TEST_F(NarrativeDialogGroupTest, EntryExitAndReleaseTimings) {
    ASSERT_TRUE(slot->SetMarovan("nadia", AvatarDress::DAYWEAR));
    // The avatar is put off stage at once, before any frame runs, so it is never seen standing in
    // place before it walks in.
    EXPECT_EQ(AvatarX(), START_POS);
    EXPECT_EQ(slot->Avatar()->GetTransform().LocalPosition().y, 0);
    Frames(1);
    EXPECT_EQ(AvatarX(), START_POS) << "the entrance waits for the end of its first frame";
    Seconds(0.12);
    EXPECT_GT(AvatarX(), START_POS);
    EXPECT_LT(AvatarX(), 0);
    // 0.12 + 0.2 = 0.32 s, past the 0.25 s the entrance takes.
    Seconds(0.2);
    EXPECT_EQ(AvatarX(), 0) << "in within 0.25 s";

    // Set by hand, so that the check after the walk-off shows that the release clears it.
    slot->locked = true;
    engine::Object& avatarObject = slot->Avatar()->GetObject();
    // Taken while the slot still has its avatar. The slot forgets it at the release, and after
    // that this reference is the way to see the object itself go.
    const engine::Ref<engine::Object> avatar(&avatarObject);
    slot->StartRoutine(slot->CR_Goout());
    EXPECT_FALSE(Find("Panel").ActiveSelf());
    // Lies between the two times: the avatar is off stage at 0.15 s, but the slot stays occupied
    // until 0.25 s.
    Seconds(0.17);
    EXPECT_EQ(AvatarX(), START_POS) << "off in 0.15 s";
    EXPECT_FALSE(slot->IsEmpty()) << "released only at 0.25 s";
    Seconds(0.1);
    EXPECT_TRUE(slot->IsEmpty());
    EXPECT_FALSE(slot->locked);
    EXPECT_EQ(slot->Avatar(), nullptr);
    Frames(2);
    EXPECT_FALSE(avatar) << "the avatar object goes 0.01 s after the release";
}

TEST_F(NarrativeDialogGroupTest, AReplaceAnswersForTheIncomingCharacterAndHandsItThePendingExpression) {
    Enter("nadia");
    AvatarMarovan* outgoing = slot->Avatar();
    slot->Replace("belen", AvatarDress::PARTYWEAR, AvatarExpresion::HAPPY);
    // From the call on, the slot answers for belen, although nadia's avatar is still the one in
    // it. Lines for the newcomer that arrive during the swap therefore reach the right slot.
    EXPECT_EQ(slot->GetMarovan(), "belen");
    EXPECT_TRUE(slot->IsMarovan("Belen"));
    EXPECT_FALSE(slot->IsMarovan("nadia"));
    EXPECT_FALSE(slot->IsEmpty());
    EXPECT_FALSE(Find("Panel").ActiveSelf());

    // Said during the swap: the outgoing face changes now, the incoming character takes it at the swap.
    slot->SetMarovanExpression("shocked", false);
    EXPECT_EQ(outgoing->getPlayingExpression(), AvatarExpresion::SURPRISED);
    Seconds(0.45);
    EXPECT_EQ(slot->Avatar(), outgoing) << "the swap comes at 0.5 s";
    EXPECT_EQ(AvatarX(), START_POS);
    Seconds(0.1);
    ASSERT_NE(slot->Avatar(), outgoing);
    ASSERT_NE(slot->Avatar(), nullptr);
    EXPECT_EQ(slot->Avatar()->key, "belen");
    // The face set during the swap wins over HAPPY, which was passed to Replace.
    EXPECT_EQ(Expression(), AvatarExpresion::SURPRISED);
    EXPECT_EQ(slot->GetDress(), AvatarDress::PARTYWEAR);
    EXPECT_EQ(slot->marovanName, "belen");
    // Brings the clock to 0.45 + 0.1 + 0.3 = 0.85 s, past the swap at 0.5 s and the 0.25 s
    // entrance after it.
    Seconds(0.3);
    EXPECT_EQ(AvatarsOnStage(), 1u);
    EXPECT_EQ(AvatarX(), 0) << "the newcomer walks in";

    // Without an avatar nothing is swapped; the incoming key answers only for the 0.5 s.
    slot->ReleaseNow();
    slot->Replace("nadia", AvatarDress::DAYWEAR, AvatarExpresion::IDLE);
    EXPECT_EQ(slot->GetMarovan(), "nadia");
    Seconds(0.55);
    EXPECT_TRUE(slot->IsEmpty());
    EXPECT_EQ(slot->Avatar(), nullptr);

    // Without a key the slot keeps, and answers for, what it had.
    Enter("nadia");
    AvatarMarovan* staying = slot->Avatar();
    slot->Replace("", AvatarDress::DAYWEAR, AvatarExpresion::IDLE);
    EXPECT_EQ(slot->GetMarovan(), "nadia");
    EXPECT_TRUE(slot->IsMarovan("nadia"));
    Seconds(0.6);
    EXPECT_EQ(slot->Avatar(), staying);
    // An avatar still at 0 shows that the empty key did not even start a walk-off.
    EXPECT_EQ(AvatarX(), 0);
}

TEST_F(NarrativeDialogGroupTest, ASlotSwitchedOffMidMoveEndsTheMove) {
    struct Case {
        const char* move;
        std::function<void()> start;
        // Who the slot should answer for at the end; no value means that it must be empty.
        std::optional<std::string> holder;
    };
    for (const Case& c : std::vector<Case>{
             {"replace", [&] { slot->Replace("belen", AvatarDress::PARTYWEAR, AvatarExpresion::HAPPY); }, "belen"},
             {"walk-off", [&] { slot->StartRoutine(slot->CR_Goout()); }, std::nullopt},
         }) {
        Enter("nadia");
        c.start();
        Seconds(0.1);
        // At 0.1 s both moves are still under way: the swap is due at 0.5 s and the release at
        // 0.25 s. Switching off must take them straight to their result, with the newcomer in
        // place or the slot emptied.
        slotObject->SetActive(false);  // e.g. a cut-scene switches the story player off
        Seconds(1);
        slotObject->SetActive(true);
        // Another second after switching on again, so that a move which merely paused and then
        // resumed would show in the checks.
        Seconds(1);
        EXPECT_EQ(slot->GetMarovan(), c.holder) << c.move;
        EXPECT_EQ(slot->marovanName, c.holder) << c.move;
        EXPECT_EQ(slot->IsEmpty(), !c.holder) << c.move;
        EXPECT_EQ(AvatarsOnStage(), c.holder ? 1u : 0u) << c.move;
        if (c.holder) {
            ASSERT_NE(slot->Avatar(), nullptr) << c.move;
            EXPECT_EQ(slot->Avatar()->key, *c.holder) << c.move;
            // Replace was given HAPPY, so a swap that is cut short still has to hand the
            // expression over.
            EXPECT_EQ(Expression(), AvatarExpresion::HAPPY) << c.move;
            EXPECT_EQ(AvatarX(), 0) << c.move << ": the newcomer stands on stage";
        }
        // Enter needs an empty slot in the next pass, and the short wait lets the released avatar
        // object go.
        slot->ReleaseNow();
        Seconds(0.1);
    }
}

TEST_F(NarrativeDialogGroupTest, AReleaseEndsAReplaceUnderWay) {
    Enter("nadia");
    slot->Replace("belen", AvatarDress::PARTYWEAR, AvatarExpresion::HAPPY);
    slot->ReleaseNow();
    EXPECT_TRUE(slot->IsEmpty());
    // Goes past 0.5 s, when the swap would have brought belen in.
    Seconds(0.7);
    EXPECT_TRUE(slot->IsEmpty()) << "nobody walks into a slot emptied meanwhile";
    EXPECT_EQ(AvatarsOnStage(), 0u);
}

TEST_F(NarrativeDialogGroupTest, BeforeALineTheSlotIsReadyAndStamped) {
    // The slot is first put into the opposite of what a new line needs: continue mark on, group
    // hidden, old text in place. Each check below then shows something BeforeTextWrite did.
    Find("Continue").SetActive(true);
    slot->ShowGroup(false);
    Find("Line").GetComponent<engine::ui::Text>()->SetText("old");
    // Moves the clock away from zero, so that the stamp cannot be mistaken for a field that was
    // never set.
    Seconds(0.5);
    slot->BeforeTextWrite();
    EXPECT_FALSE(Find("Continue").ActiveSelf());
    EXPECT_TRUE(Find("Root").ActiveSelf());
    EXPECT_TRUE(Find("Panel").ActiveSelf());
    EXPECT_EQ(Find("Line").GetComponent<engine::ui::Text>()->GetText(), "");
    EXPECT_NEAR(slot->spawnTS, App::getTime(), 1e-9);
    EXPECT_GT(slot->spawnTS, 0.4);
}

}  // namespace
}  // namespace core::testing
