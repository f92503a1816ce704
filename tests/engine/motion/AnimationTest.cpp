/*
 * Tests clips, the component that plays them, the animator that moves between clip-playing states,
 * and their loading from assets and templates. A small tree of objects takes the animated values,
 * and a listener notes each event with the frame it came in. Frames run at 60 a second, so the
 * expected values follow from counting frames: 30 frames are half a second. Clips are parsed from
 * XML inside the tests, except in the asset test, which reads them from a mounted folder.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/motion/Animation.h"
#include "engine/motion/Animator.h"
#include "engine/motion/Particles.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Template.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/TemporaryFolder.h"

namespace engine::motion {
namespace {

using engine::testing::SceneTest;

// Panel moves 100 units in one second, so its x is the clip's time times 100. Alpha is full and
// the badge appears at half time. A curve without a path acts on the object that plays the clip.
constexpr std::string_view SHOW_CLIP = R"(<clip length="1" frameRate="30" wrap="once">
  <curve path="Panel" property="x"><key time="0" value="0"/><key time="1" value="100"/></curve>
  <curve property="alpha"><key time="0" value="0"/><key time="0.5" value="1" ease="OutQuad"/></curve>
  <curve path="Panel/Badge" property="active"><key time="0" value="false"/><key time="0.5" value="true"/></curve>
  <event time="0.5" call="Say" argument="halfway"/>
  <event time="1" call="OnShowed"/>
</clip>)";

// Records the operations that clip events call.
class Listener : public Component {
public:
    std::vector<std::string> heard;
    // A clip event finds its operation by the name given here, with or without an argument. "Fail"
    // throws so that a test can check that playing goes on.
    void Bind(Fields& fields) override {
        Component::Bind(fields);
        fields.Method("OnShowed", [this] { heard.push_back("OnShowed@" + Now()); })
            .Method("Say", [this](std::string_view text) { heard.push_back(std::string(text) + "@" + Now()); })
            .Method("Fail", [] { throw std::runtime_error("a failing event"); });
    }
    // The time as a whole number of frames, so 0.5 s gives "30". Rounding hides the small errors
    // of adding up frame times.
    std::string Now() const { return std::to_string(static_cast<int>(std::lround(GetTime().time * 60))); }
};

// Draws nothing; it only gives the alpha curves something to act on.
class Shade : public ui::Graphic {
public:
    void Fill(render::DrawList&, ui::DrawContext&) override {}
};

std::shared_ptr<const AnimationClip> Clip(std::string_view xml) {
    std::vector<std::string> errors;
    auto clip = AnimationClip::Parse(xml, "test.clip.xml", errors);
    // The message is evaluated only when the expectation fails, and then the list has a first
    // entry.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return clip;
}

class AnimationTest : public SceneTest {
protected:
    // The names and nesting must match the curve paths: "Panel/Badge" is looked up from the object
    // that holds the Animation. Parents are declared first because their children are built from
    // them.
    Object& root = Object::Create("Popup");
    Object& panel = Object::Create("Panel", &root);
    Object& badge = Object::Create("Badge", &panel);
    Listener& listener = root.AddComponent<Listener>();
    Shade& shade = root.AddComponent<Shade>();
    Animation& animation = root.AddComponent<Animation>();
    float X() const { return panel.GetTransform().AnchoredPosition().x; }
};

TEST_F(AnimationTest, PlaysAClipAndCallsItsEventsOnTheAnimatedObject) {
    animation.AddClip("Show", Clip(SHOW_CLIP));
    ASSERT_TRUE(animation.Play("Show"));
    Frames(30);
    EXPECT_NEAR(X(), 50, 0.01);
    EXPECT_FLOAT_EQ(shade.Alpha(), 1);
    EXPECT_TRUE(badge.ActiveSelf());
    EXPECT_TRUE(animation.IsPlaying());
    Frames(30);
    EXPECT_FLOAT_EQ(X(), 100);
    EXPECT_FALSE(animation.IsPlaying());
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"halfway@30", "OnShowed@60"}));
    EXPECT_EQ(animation.GetState("Show")->time, 0);  // a clip that played once rewinds
}

TEST_F(AnimationTest, PlaysBackwardsFromPastItsEndAsADelay) {
    animation.AddClip("Show", Clip(SHOW_CLIP));
    AnimationState& state = *animation.GetState("Show");
    state.speed = -1;
    // The clip lasts 1 s, so a start at 1.25 going backwards leaves 0.25 s, or 15 frames, before
    // its end is reached.
    state.time = state.Length() + 0.25;
    animation.Play("Show");
    // Applies the pose at once, without a frame passing. A time beyond the last key gives that
    // key's value.
    animation.Sample();
    EXPECT_FLOAT_EQ(X(), 100);
    EXPECT_FALSE(badge.ActiveSelf() == false);
    Frames(15);
    EXPECT_FLOAT_EQ(X(), 100);  // still in the delay
    EXPECT_NEAR(state.NormalizedTime(), 1, 1e-6);
    Frames(30);
    EXPECT_NEAR(X(), 50, 0.01);
    int frames = 0;
    while (animation.IsPlaying() && frames < 100) {
        Frames(1);
        ++frames;
    }
    // The 45 frames so far have brought the time from 1.25 to 0.5, so 30 more reach 0. The limit
    // of 100 stops the loop if the clip never ends.
    EXPECT_EQ(frames, 30);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FALSE(badge.ActiveSelf());
    // Events also fire when passed backwards, in reverse order: the one at 1 s in frame 15, the
    // one at 0.5 s in frame 45.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"OnShowed@15", "halfway@45"}));
}

TEST_F(AnimationTest, LoopsPingPongsAndPlaysQueuedClips) {
    animation.AddClip("Spin", Clip(R"(<clip length="0.5" wrap="loop">
        <curve path="Panel" property="rotation"><key time="0" value="0"/><key time="0.5" value="180"/></curve>
        <event time="0" call="Say" argument="lap"/></clip>)"));
    animation.AddClip("Bob", Clip(R"(<clip length="0.5" wrap="pingPong">
        <curve path="Panel" property="y"><key time="0" value="0"/><key time="0.5" value="10"/></curve></clip>)"));
    animation.AddClip("Show", Clip(SHOW_CLIP));
    animation.Play("Spin");
    Frames(75);  // 1.25 s: two laps done, the third begun
    // 1.25 s is 0.25 s into the third lap, half of the way to 180. The event at time 0 fires as
    // each lap begins, at 0, 0.5 and 1 s.
    EXPECT_NEAR(panel.GetTransform().Rotation(), 90, 0.01);
    EXPECT_EQ(std::ranges::count_if(listener.heard, [](const auto& h) { return h.starts_with("lap"); }), 3);
    animation.Play("Bob");
    EXPECT_FALSE(animation.IsPlaying("Spin"));
    Frames(45);
    // 45 frames are 0.75 s: up to 10 in the first half second, then halfway back.
    EXPECT_NEAR(panel.GetTransform().AnchoredPosition().y, 5, 0.01);

    animation.Stop();
    animation.Play("Show");
    animation.PlayQueued("Bob");
    // The first clip takes 60 frames, and the queued one has taken over by the next.
    Frames(61);
    EXPECT_TRUE(animation.IsPlaying("Bob"));
    EXPECT_FALSE(animation.IsPlaying("Show"));
}

TEST_F(AnimationTest, ReportsWhatIsWrongWithAClipFileWithItsLine) {
    std::vector<std::string> errors;
    // A mistake inside a clip is reported with its line and the clip is still returned, while a
    // wrong root element gives no clip. The expected line numbers depend on the line breaks in
    // this text.
    auto clip = AnimationClip::Parse(R"(<clip length="1">
  <curve property="wobble"/>
  <curve property="x"><key time="0" value="0" ease="Sideways"/></curve>
  <event time="1"/>
</clip>)",
                                     "bad.clip.xml", errors);
    ASSERT_TRUE(clip);
    EXPECT_EQ(errors, (std::vector<std::string>{"bad.clip.xml:2: unknown property \"wobble\" in a curve",
                                                "bad.clip.xml:3: unknown ease Sideways",
                                                "bad.clip.xml:4: an event needs the operation to call"}));
    EXPECT_FALSE(AnimationClip::Parse("<notaclip/>", "x.clip.xml", errors));
}

TEST_F(AnimationTest, AThrowingOrMissingEventOperationIsLoggedAndPlayGoesOn) {
    // Both events fall at the same moment: one operation throws and the other does not exist. The
    // curve must still reach its last value at 0.2 s, well within the 15 frames.
    animation.AddClip("Bad", Clip(R"(<clip length="0.2"><event time="0.1" call="Fail"/><event time="0.1"
        call="Nobody"/><curve path="Panel" property="x"><key time="0" value="0"/><key time="0.2" value="5"/></curve></clip>)"));
    animation.Play("Bad");
    Frames(15);
    EXPECT_FLOAT_EQ(X(), 5);
    EXPECT_FALSE(animation.IsPlaying());
}

// A trigger leads from Idle to Poked, which returns once its clip has played through. Close can be
// entered from any state but needs both conditions; since level starts at 1, setting close is
// enough.
constexpr std::string_view OVERLAY = R"(<animator default="Idle">
  <parameter name="close" type="bool"/>
  <parameter name="poke" type="trigger"/>
  <parameter name="level" type="int" default="1"/>
  <state name="Idle" clip="idle"/>
  <state name="Poked" clip="poke"/>
  <state name="Close" clip="close" speed="2"/>
  <transition from="Idle" to="Poked"><when parameter="poke"/></transition>
  <transition from="Poked" to="Idle" exitTime="1"/>
  <transition from="any" to="Close"><when parameter="close" is="true"/><when parameter="level" is="greater" value="0"/></transition>
</animator>)";

TEST_F(AnimationTest, AnAnimatorMovesBetweenStatesOnItsParameters) {
    // The keys are the clip names used in OVERLAY; the lookup passed to Parse counts on finding
    // each of them.
    const std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips{
        {"idle", Clip(R"(<clip length="1" wrap="loop"><curve path="Panel" property="x"><key time="0" value="0"/>
            <key time="1" value="10"/></curve></clip>)")},
        {"poke", Clip(R"(<clip length="0.5"><curve path="Panel" property="scale"><key time="0" value="1"/>
            <key time="0.5" value="2"/></curve><event time="0.5" call="Say" argument="poked"/></clip>)")},
        {"close", Clip(R"(<clip length="1"><curve property="alpha"><key time="0" value="1"/>
            <key time="1" value="0"/></curve></clip>)")},
    };
    std::vector<std::string> errors;
    auto controller = AnimatorController::Parse(
        OVERLAY, "overlay.animator.xml", [&](std::string_view name) { return clips.find(name)->second; }, errors);
    ASSERT_TRUE(controller);
    EXPECT_TRUE(errors.empty()) << errors.front();
    auto& animator = root.AddComponent<Animator>();
    animator.SetController(controller);
    Frames(30);
    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));
    EXPECT_NEAR(X(), 5, 0.01);

    animator.SetTrigger("poke");
    Frames(1);
    EXPECT_TRUE(animator.CurrentState().IsName("Poked"));
    EXPECT_FALSE(animator.GetBool("poke"));  // the transition used the trigger up
    Frames(30);
    // The clip's 30 frames bring the scale to 2. It stays there after the return to Idle, whose
    // clip only moves x.
    EXPECT_FLOAT_EQ(panel.GetTransform().LocalScale().x, 2);
    EXPECT_TRUE(animator.CurrentState().IsName("Idle"));  // left once the clip played through
    // Frame 61 is the 30 spent in Idle, the one that took the transition and the 30 of the clip.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"poked@61"}));

    animator.SetBool("close", true);
    Frames(1);
    EXPECT_TRUE(animator.CurrentState().IsName("Close"));
    // The clip lasts 1 s, but at speed 2 it is through in 30 frames. No transition leads out of
    // Close, so the state then stays at its end.
    Frames(30);
    EXPECT_NEAR(shade.Alpha(), 0, 1e-5);  // at twice the speed
    EXPECT_TRUE(animator.CurrentState().IsName("Close"));
    EXPECT_GE(animator.CurrentState().normalizedTime, 1 - 1e-6);
    // Play goes straight to a state by name, without a transition, and refuses a name it does not
    // know.
    EXPECT_TRUE(animator.Play("Idle"));
    EXPECT_FALSE(animator.Play("Nowhere"));
}

TEST(AnimationAssetsTest, ClipsAndAnimatorsLoadByLogicalPath) {
    engine::testing::StillHost host;
    World world{host};
    const base::testing::TemporaryFolder folder("sunvara-motion-assets");
    // No length is given, so it is taken from the last key, 0.5 s.
    folder.Write(
        "Anim/Fade.clip.xml",
        R"(<clip><curve property="alpha"><key time="0" value="1"/><key time="0.5" value="0"/></curve></clip>)");
    // The clip is named without its extension and in lower case, and must still be found. Without
    // a default attribute, the animator starts in its only state.
    folder.Write("Anim/Overlay.animator.xml", R"(<animator><state name="Fading" clip="anim/fade"/></animator>)");
    Assets assets;
    assets.Mount(std::make_shared<FolderSource>("test", folder.Path()));
    const auto clip = AnimationClip::Load("anim/FADE");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 0.5f);
    const auto controller = AnimatorController::Load("Anim/Overlay");
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->defaultState, "Fading");
    EXPECT_EQ(controller->states.front().clip->length, 0.5f);
    EXPECT_FALSE(AnimationClip::Load("anim/missing"));

    Object& object = Object::Create("Faded");
    auto& shade = object.AddComponent<Shade>();
    auto& player = object.AddComponent<Animation>();
    player.AddClip("Fade", AnimationClip::Load("anim/fade"));
    player.Play("Fade");
    // The clip takes 30 frames; one more makes sure that it has ended, and the alpha must keep its
    // last value.
    for (int i = 0; i < 31; ++i) world.Step(1.0 / 60);
    EXPECT_NEAR(shade.Alpha(), 0, 1e-5);
}

}  // namespace
}  // namespace engine::motion

namespace engine::motion {
namespace {

TEST_F(AnimationTest, TemplatesNameTheMotionComponentsAndTheirFields) {
    std::vector<std::string> errors;
    auto parsed = Template::Parse(R"(<object name="Reward">
  <Animation clips="ui/anim/PopupShow ui/anim/PopupHide" clip="ui/anim/PopupShow" playAutomatically="false"
             realTime="true"/>
  <Animator controller="ui/anim/Loading" speed="1.5" realTime="false"/>
  <Particles sprite="" rate="20" bursts="0,30 0.5,10" duration="2" loop="false" lifetime="0.6 1.2" speed="200 400"
             direction="90" spread="60" gravity="0 -600" size="16 28" endSize="0.2" startColor="#FFC23D"
             endColor="#FFFFFF00" rotationSpeed="-90 90" maxParticles="50" playOnWake="false"/>
</object>)",
                                  "reward.xml", [](std::string_view) { return nullptr; }, errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(parsed->Check().empty());
    Object& built = parsed->Instantiate();
    const Particles& particles = *built.GetComponent<Particles>();
    // Bursts are written as pairs, with a comma inside a pair and a space between pairs.
    EXPECT_EQ(particles.bursts, (std::vector<Vec2>{{0, 30}, {0.5f, 10}}));
    EXPECT_EQ(particles.maxParticles, 50);
    // Instantiating must not start the particles, because playOnWake is false.
    EXPECT_FALSE(particles.IsEmitting());
    EXPECT_FLOAT_EQ(built.GetComponent<Animator>()->speed, 1.5f);
    EXPECT_TRUE(built.GetComponent<Animation>()->realTime);
}

}  // namespace
}  // namespace engine::motion
