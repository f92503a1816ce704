/*
 * Tests playing, mixing and queueing animations on numbered tracks. Each test sets entries on the
 * state and calls Step, which advances time and poses the skeleton; Turn and Lift then read the
 * arm's change from its setup pose. The expected numbers rest on the fixture's animations: turn
 * rotates the arm steadily by 40 degrees in one second, and lift raises it by 5 in its first
 * second. Fractions of those values show how far a mix has come.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/AnimationState.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

namespace engine::skeleton {
namespace {

// Used as the index of both the arm's bone and its slot in the fixture's data.
constexpr int ARM = 1;
constexpr float SETUP_TURN = 90;  // the arm's setup rotation

class AnimationStateTest : public ::testing::Test {
protected:
    // Must be declared before skeleton and state, which are both built from it.
    std::shared_ptr<const SkeletonData> data = FixtureData();
    Skeleton skeleton{data};
    AnimationState state{data};

    // Steps the state and poses the skeleton afresh from the setup pose.
    void Step(float seconds) {
        state.Update(seconds);
        // Apply mixes into whatever pose it finds. Without this reset a half-mixed value would
        // start from the last step's result instead of the setup pose.
        skeleton.SetToSetupPose();
        state.Apply(skeleton);
    }
    float Turn() const { return skeleton.Bone(ARM).rotation - SETUP_TURN; }
    float Lift() const { return skeleton.Bone(ARM).position.y; }
};

TEST_F(AnimationStateTest, SamplesKeysAndLoops) {
    const struct {
        bool loop;
        // Looping wraps the time, so 1.25 reads as 0.25 (10 degrees) and 3.5 as 0.5 (20 degrees).
        // Without looping, 1.5 stays at the end value of 40.
        float at;
        float turn;
    } cases[] = {{false, 0.25f, 10}, {false, 1.5f, 40}, {true, 1.25f, 10}, {true, 3.5f, 20}};
    for (const auto& c : cases) {
        state.SetAnimation(0, "turn", c.loop);
        Step(c.at);
        EXPECT_NEAR(Turn(), c.turn, 1e-3) << c.loop << " at " << c.at;
        // Empties the track so that the next case starts from time zero with nothing to mix from.
        state.ClearTracks();
    }
}

TEST_F(AnimationStateTest, MixesFromTheAnimationItReplaces) {
    state.SetMix("turn", "lift", 0.5f);
    state.SetAnimation(0, "turn", true);
    Step(0.5f);  // turned 20
    state.SetAnimation(0, "lift", false);
    Step(0.25f);  // half mixed: turn at 0.75 is 30 and fades by half; lift at 0.25 is 1.25 and comes in by half
    EXPECT_NEAR(Turn(), 15, 1e-3);
    EXPECT_NEAR(Lift(), 0.625f, 1e-3);
    Step(0.25f);  // mixed: the turn is gone
    EXPECT_NEAR(Turn(), 0, 1e-3);
    EXPECT_NEAR(Lift(), 2.5f, 1e-3);
}

TEST_F(AnimationStateTest, AFirstBlendMixesWhatItKeysFromTheSetupPoseNotFromTheTracksBelow) {
    // The upper turn stands at 10, half mixed in. Replace starts from the 40 of the track below:
    // 40 + (10 - 40) / 2 = 25. First starts from the setup pose: 0 + 10 / 2 = 5.
    for (const auto& [blend, halfway] : {std::pair{MixBlend::Replace, 25.0f}, std::pair{MixBlend::First, 5.0f}}) {
        state.ClearTracks();
        state.SetAnimation(0, "turn", false);
        Step(1.5f);  // held at 40 below
        // The turn set next replaces this entry, which gives it something to mix from.
        state.SetAnimation(1, "swap", false);
        TrackEntry* entry = state.SetAnimation(1, "turn", false);
        entry->mixDuration = 0.5f;
        entry->mixBlend = blend;
        Step(0.25f);  // the upper turn at 10, half mixed in
        EXPECT_NEAR(Turn(), halfway, 1e-3);
    }
}

TEST_F(AnimationStateTest, MixesAnglesTheShortWayRound) {
    skeleton.Bone(ARM).rotation = 350 + SETUP_TURN;
    // From 350 the short way to 20 is 30 degrees forward. Half of that gives 365, the same angle
    // as 5; the long way round would give 185.
    ApplyAnimation(*data->FindAnimation("turn"), skeleton, 0.5f, 0.5f);  // towards +20
    EXPECT_NEAR(std::remainder(Turn(), 360.0f), 5, 1e-3);
}

TEST_F(AnimationStateTest, QueuedEntriesFollowAtTheEndAndKeepTheOvershoot) {
    state.SetAnimation(0, "turn", false);
    state.AddAnimation(0, "lift", false);
    Step(0.9f);
    EXPECT_EQ(state.Current(0)->Name(), "turn");
    Step(0.3f);  // 0.2 past the turn's end
    EXPECT_EQ(state.Current(0)->Name(), "lift");
    // The step ended at 1.2 seconds while turn lasts 1. The remaining 0.2 goes to the new entry,
    // so chained animations do not lose time.
    EXPECT_NEAR(state.Current(0)->time, 0.2f, 1e-4);
    EXPECT_EQ(state.Queued(0), 0u);
}

TEST_F(AnimationStateTest, AQueuedEntryWaitsForTheLoopItCameIn) {
    state.SetAnimation(0, "turn", true);
    Step(1.5f);
    // Added at 1.5, during the loop that ends at 2, so the change is due at 1.75. The steps below
    // reach 1.7, just before it, and 1.8, just after.
    state.AddAnimation(0, "lift", false, -0.25f);  // a quarter before the second loop ends
    Step(0.2f);
    EXPECT_EQ(state.Current(0)->Name(), "turn");
    Step(0.1f);
    EXPECT_EQ(state.Current(0)->Name(), "lift");
    // With a positive delay it counts from the start of the entry it follows.
    state.AddAnimation(0, "turn", false, 0.5f);
    // Lift took over about 0.05 late and so stands at 0.45 after this step, short of its 0.5
    // delay. The next step brings it to 0.65.
    Step(0.4f);
    EXPECT_EQ(state.Current(0)->Name(), "lift");
    Step(0.2f);
    EXPECT_EQ(state.Current(0)->Name(), "turn");
}

TEST_F(AnimationStateTest, AnEmptyEntryFadesTheTrackOutAndLeavesItIdle) {
    state.SetAnimation(0, "turn", true);
    state.SetAnimation(1, "lift", true);
    Step(0.5f);
    ASSERT_NE(state.SetEmptyAnimation(1, 1), nullptr);
    Step(0.5f);
    EXPECT_NEAR(Lift(), 5 * 0.5f, 1e-3);  // the lift at one second, half faded
    EXPECT_NEAR(Turn(), 0, 1e-3);         // track 0 still turns beneath: a whole loop, back at its start
    // By now 1.1 seconds have passed since the one-second fade began, so the empty entry is
    // finished and removed, leaving the track with no current entry.
    Step(0.6f);
    EXPECT_EQ(state.Current(1), nullptr);
    EXPECT_NEAR(Lift(), 0, 1e-3);
    EXPECT_EQ(state.SetEmptyAnimation(1, 1), nullptr);  // nothing to fade
}

TEST_F(AnimationStateTest, TimeScalesMultiply) {
    state.timeScale = 2;
    // The factors give 2 * 0.5 = 1, so one second of stepping plays one second of lift. Using the
    // result directly needs a name the fixture has, since SetAnimation returns null for an unknown
    // one.
    state.SetAnimation(0, "lift", false)->timeScale = 0.5f;
    Step(1);
    EXPECT_NEAR(Lift(), 5, 1e-3);
}

TEST_F(AnimationStateTest, TellsCompletionOncePerLoopAndLetsTheListenerSetAnimations) {
    std::vector<std::string> completed;
    state.onComplete = [&](int track, const Animation& animation) {
        completed.push_back(fmt::format("{}:{}", track, animation.name));
        // Replaces the very entry whose completion is being reported, so Update must cope with its
        // track changing during the call.
        state.SetAnimation(0, "lift", false);
    };
    state.SetAnimation(0, "turn", true);
    Step(0.9f);
    EXPECT_TRUE(completed.empty());
    // Takes the time from 0.9 to 1.1, past the end of the loop once, so exactly one completion is
    // expected.
    Step(0.2f);
    EXPECT_EQ(completed, std::vector<std::string>{"0:turn"});
    EXPECT_EQ(state.Current(0)->Name(), "lift");
}

TEST_F(AnimationStateTest, StepsAttachmentsColoursAndDrawOrder) {
    state.SetAnimation(0, "swap", false);
    Step(0.25f);
    EXPECT_EQ(skeleton.Slot(ARM).attachment, "arm");
    EXPECT_EQ(skeleton.DrawOrder(), (std::vector<int>{0, 1}));
    EXPECT_NEAR(skeleton.Slot(ARM).color.r, 0.75f, 1e-3);
    // Now at 0.75 seconds. Attachment and draw order jump at their keys, so both still had their
    // earlier values at 0.25 and have changed completely here.
    Step(0.5f);
    EXPECT_EQ(skeleton.Slot(ARM).attachment, "");
    EXPECT_EQ(skeleton.AttachmentOf(ARM), nullptr);
    EXPECT_EQ(skeleton.DrawOrder(), (std::vector<int>{1, 0}));
}

TEST_F(AnimationStateTest, UnknownAnimationsChangeNothing) {
    state.SetAnimation(0, "turn", true);
    EXPECT_EQ(state.SetAnimation(0, "wave", true), nullptr);
    EXPECT_EQ(state.AddAnimation(0, "wave", true), nullptr);
    // A negative track is refused in the same way as an unknown name: the call returns null, and
    // what is playing goes on.
    EXPECT_EQ(state.SetAnimation(-1, "turn", true), nullptr);
    EXPECT_EQ(state.Current(0)->Name(), "turn");
}

}  // namespace
}  // namespace engine::skeleton
