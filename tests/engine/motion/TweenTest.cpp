/*
 * Checks the easing curves by value, then tweens and sequences by running them over simulated
 * frames. The tween tests share a fixture with one panel: they start tweens on it or on objects of
 * their own, step time with Play or Frames, and compare positions, callbacks and the count of
 * active tweens. A tween spends the first frame after its creation at its start, so Play steps one
 * frame more than the time asked for. The later tests cover targets that end, callbacks that
 * throw, routines that await a tween, and sequences.
 */
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/motion/Tween.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/scene/SceneFixture.h"

namespace engine::motion {
namespace {

using engine::testing::SceneTest;

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Relies on the enumerators being contiguous from 0 with InOutBounce last; a curve added after
    // it would go unchecked.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const auto ease = static_cast<Ease>(i);
        EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-5) << i;
        EXPECT_NEAR(Evaluate(ease, 1), 1, 1e-5) << i;
    }
}

TEST(EaseTest, MidpointsAndNames) {
    struct Case {
        const char* name;
        float at;
        float expected;
    };
    // The expected values follow from the curve formulas: InOutQuad at 0.25 is 2 * 0.25² = 0.125,
    // and InExpo at 0.5 is 2^-5 = 0.03125. The lower-case last entry shows that lookup by name
    // ignores case.
    const Case cases[] = {
        {"Linear", 0.25f, 0.25f},     {"InQuad", 0.5f, 0.25f},       {"OutQuad", 0.5f, 0.75f},
        {"InOutQuad", 0.25f, 0.125f}, {"InCubic", 0.5f, 0.125f},     {"OutCubic", 0.5f, 0.875f},
        {"InOutCubic", 0.5f, 0.5f},   {"InQuart", 0.5f, 0.0625f},    {"InQuint", 0.5f, 0.03125f},
        {"InSine", 0.5f, 0.29289f},   {"OutSine", 0.5f, 0.70711f},   {"InExpo", 0.5f, 0.03125f},
        {"InCirc", 0.5f, 0.13397f},   {"OutBounce", 0.5f, 0.76563f}, {"InBack", 0.5f, -0.08770f},
        {"inoutsine", 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        const auto ease = EaseByName(c.name);
        ASSERT_TRUE(ease) << c.name;
        EXPECT_NEAR(Evaluate(*ease, c.at), c.expected, 1e-4) << c.name;
    }
    EXPECT_FALSE(EaseByName("Wobbly"));
    // Back overshoots past its end on the way out; elastic rings around it.
    EXPECT_GT(Evaluate(Ease::OutBack, 0.6f), 1);
    EXPECT_LT(Evaluate(Ease::InElastic, 0.9f), 0);
}

// A graphic that draws nothing, needed only as a component for tweens to be bound to.
class Tint : public ui::Graphic {
public:
    void Fill(render::DrawList&, ui::DrawContext&) override {}
};

class TweenTest : public SceneTest {
protected:
    Object& panel = Object::Create("Panel");
    // Initialised from panel, so it must stay declared after it.
    Transform& transform = panel.GetTransform();
    float X() const { return transform.AnchoredPosition().x; }
    // Steps the frame in which tweens were made (they start there) and then `seconds` of frames.
    void Play(double seconds) { Frames(1 + static_cast<int>(std::lround(seconds / FRAME))); }
};

TEST_F(TweenTest, ReachesItsTargetAfterItsDurationAndCallsBack) {
    std::vector<std::string> calls;
    Tween tween = Tween::AnchoredX(panel, 100, 0.5f)
                      .SetEase(Ease::Linear)
                      .OnStart([&] { calls.emplace_back("start"); })
                      .OnComplete([&] { calls.emplace_back("complete"); })
                      .OnKill([&] { calls.emplace_back("kill"); });
    // Steps 1 + 15 frames, which is half of the 0.5 seconds. The panel moves about 3.3 units a
    // frame, so the tolerance of 0.5 also catches a tween that is one frame off.
    Play(0.25);
    EXPECT_NEAR(X(), 50, 0.5);
    EXPECT_TRUE(tween.IsActive());
    Play(0.25);
    EXPECT_FLOAT_EQ(X(), 100);
    EXPECT_FALSE(tween.IsActive());
    // The kill callback also runs when a tween ends by itself, after the complete callback.
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "complete", "kill"}));
    EXPECT_EQ(TweenSystem::Of().ActiveCount(), 0u);
}

TEST_F(TweenTest, DelayFromRelativeAndLoops) {
    transform.SetAnchoredPosition({10, 0});
    // From swaps the ends: the tween runs from 100 back to the 10 where the panel stood. One
    // starting frame, 30 of delay and 30 of movement make up the 61 frames below.
    Tween::AnchoredX(panel, 100, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).From();
    Frames(1);
    EXPECT_FLOAT_EQ(X(), 100);  // jumps to the value given at once, and holds it through the delay
    Frames(30);
    EXPECT_FLOAT_EQ(X(), 100);
    Frames(30);
    EXPECT_FLOAT_EQ(X(), 10);

    Object& other = Object::Create("Other");
    // Each incremental loop begins where the last one ended, so the relative 20 is added twice: 0
    // to 20, then 20 to 40.
    Tween::LocalY(other, 20, 0.2f).SetRelative().SetEase(Ease::Linear).SetLoops(2, LoopType::Incremental);
    Play(0.4);
    EXPECT_NEAR(other.GetTransform().LocalPosition().y, 40, 1e-3);

    Object& yoyo = Object::Create("Yoyo");
    // The second yoyo loop plays backwards, so the rotation is 90 after 0.2 seconds and back at 0
    // after 0.4.
    Tween::Rotation(yoyo, 90, 0.2f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    Play(0.2);
    EXPECT_NEAR(yoyo.GetTransform().Rotation(), 90, 1);
    Play(0.2);
    EXPECT_FLOAT_EQ(yoyo.GetTransform().Rotation(), 0);
}

TEST_F(TweenTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
    int completes = 0;
    Tween killed = Tween::AnchoredX(panel, 100, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
    Play(0.5);
    killed.Kill();
    Play(0.5);
    EXPECT_NEAR(X(), 50, 1);
    EXPECT_EQ(completes, 0);

    Tween completed = Tween::AnchoredX(panel, 300, 1).OnComplete([&] { ++completes; });
    Play(0.1);
    // Takes effect within the call: the end value is set and the callback has run before another
    // frame is stepped.
    completed.Complete();
    EXPECT_FLOAT_EQ(X(), 300);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(completed.IsActive());

    Tween::Scale(panel, 2, 1).SetLoops(-1);
    // Returns how many tweens it killed; the two earlier ones are over and don't count. Passing
    // true moves the tween to its end value first, even though it loops forever and no frame has
    // run.
    EXPECT_EQ(TweenSystem::Of().KillTweensOf(panel, true), 1);
    EXPECT_FLOAT_EQ(transform.LocalScale().x, 2);
}

TEST_F(TweenTest, PauseRealTimeAndPunchReturningToTheStart) {
    Tween paused = Tween::AnchoredX(panel, 100, 0.5f).SetEase(Ease::Linear);
    paused.Pause();
    Play(1);
    EXPECT_FLOAT_EQ(X(), 0);
    paused.Play();
    // From here the resumed tween gets no time to advance, while the one set to real time runs on.
    world.GetTime().timeScale = 0;
    Object& menu = Object::Create("Menu");
    Tween::AnchoredY(menu, 50, 0.5f).SetRealTime();
    Play(0.5);
    EXPECT_FLOAT_EQ(X(), 0);  // game time stands still
    EXPECT_FLOAT_EQ(menu.GetTransform().AnchoredPosition().y, 50);
    world.GetTime().timeScale = 1;

    Object& shaken = Object::Create("Shaken");
    shaken.GetTransform().SetAnchoredPosition({5, 5});
    Tween::PunchPosition(shaken, {20, 0}, 0.5f);
    float furthest = 0;
    // One starting frame and 30 more cover the 0.5 seconds. The furthest offset from x = 5 is kept
    // because the punch has vanished by the end, where the position must match exactly.
    for (int i = 0; i < 31; ++i) {
        Frames(1);
        furthest = std::max(furthest, shaken.GetTransform().AnchoredPosition().x - 5);
    }
    EXPECT_GT(furthest, 5);
    EXPECT_EQ(shaken.GetTransform().AnchoredPosition(), (Vec2{5, 5}));
}

TEST_F(TweenTest, AnEndedTargetEndsItsTweenQuietly) {
    int calls = 0;
    Object& doomed = Object::Create("Doomed");
    Tint& graphic = doomed.AddComponent<Tint>();
    // The three tweens are tied to the object in different ways: directly, through its graphic,
    // and as the owner of a plain number.
    Tween moving = Tween::AnchoredX(doomed, 100, 1).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    Tween fading = Tween::Fade(graphic, 0, 1).OnUpdate([&] { ++calls; });
    Tween number = Tween::Number(graphic, 0, 1, 1, [&](float) { ++calls; });
    Frames(2);
    Destroy(doomed);
    Frames(1);  // the object lives to the end of the frame, and its tweens with it
    // Updates during the object's last frame are allowed, so only calls made after this point
    // count.
    calls = 0;
    Frames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(moving.IsActive());
    EXPECT_FALSE(fading.IsActive());
    EXPECT_FALSE(number.IsActive());
    EXPECT_EQ(TweenSystem::Of().ActiveCount(), 0u);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheTweenGoesOn) {
    Tween::AnchoredX(panel, 100, 0.2f).OnUpdate([] { throw std::runtime_error("bad callback"); });
    Tween::AnchoredY(Ref<Object>(panel), 100, 0.2f);  // a target may be named by a Ref
    // A throwing setter, unlike a throwing callback, ends its tween: this one would otherwise
    // still be running after 0.2 of its 1 second.
    Tween broken = Tween::Number(panel, 0, 1, 1, [](float) { throw std::runtime_error("bad setter"); });
    Play(0.2);
    EXPECT_FLOAT_EQ(X(), 100);
    EXPECT_FLOAT_EQ(transform.AnchoredPosition().y, 100);
    EXPECT_FALSE(broken.IsActive());
}

class Waiter : public Component {
public:
    // Game time at each point where the routine got past an await.
    std::vector<double> resumed;
    Routine Slide(Object* target) {
        co_await Tween::AnchoredX(*target, 10, 0.5f).Ease(Ease::OutCubic);
        resumed.push_back(GetTime().time);
        Tween pending = Tween::AnchoredX(*target, 20, 5);
        pending.Kill();
        co_await pending;  // already over: goes straight on
        resumed.push_back(GetTime().time);
    }
};

TEST_F(TweenTest, ARoutineResumesWhenTheTweenItAwaitsEnds) {
    auto& waiter = panel.AddComponent<Waiter>();
    Frames(1);
    waiter.StartRoutine(waiter.Slide(&panel));
    Play(0.4);
    EXPECT_TRUE(waiter.resumed.empty());
    Play(0.2);
    ASSERT_EQ(waiter.resumed.size(), 2u);
    // One frame before the routine, the tween's starting frame and its 30 frames come to about
    // 0.53 seconds.
    EXPECT_NEAR(waiter.resumed[0], 0.55, 0.04);
    // Equal times show that awaiting a killed tween does not cost even one frame.
    EXPECT_EQ(waiter.resumed[1], waiter.resumed[0]);
    EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(TweenTest, SequencesPlaceTheirTweensOnOneTimeLine) {
    std::vector<std::pair<std::string, double>> calls;
    // Makes a callback that records a label with the game time. The label is captured by value
    // because the parameter is gone once note returns.
    auto note = [&](std::string what) { return [&calls, what] { calls.emplace_back(what, GetTime().time); }; };
    Object& other = Object::Create("Other");
    Sequence sequence = Sequence::Create();
    // The time line: x runs from 0 to 0.5 with the rotation beside it until 0.25, the gap lasts to
    // 0.75 where the callback fires, and x returns by 1.25. The inserted tween runs from 0.1 to
    // 0.2 and adds nothing to the length.
    sequence.Append(Tween::AnchoredX(panel, 100, 0.5f).SetEase(Ease::Linear).OnComplete(note("x")))
        .Join(Tween::Rotation(other, 45, 0.25f).OnComplete(note("rotation")))
        .AppendInterval(0.25f)
        .AppendCallback(note("callback"))
        .Append(Tween::AnchoredX(panel, 0, 0.5f).SetEase(Ease::Linear))
        .Insert(0.1f, Tween::AnchoredY(other, 30, 0.1f));
    sequence.OnComplete(note("sequence"));
    EXPECT_DOUBLE_EQ(sequence.Duration(), 1.25);
    Play(0.5);
    EXPECT_FLOAT_EQ(X(), 100);
    Play(0.75);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FLOAT_EQ(other.GetTransform().AnchoredPosition().y, 30);
    // The sequence starts in the first frame, so that frame's time is taken off; the tolerance of
    // 0.02 is little more than one frame.
    const double start = FRAME;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].first, "rotation");
    EXPECT_NEAR(calls[0].second - start, 0.25, 0.02);
    EXPECT_EQ(calls[1].first, "x");
    EXPECT_NEAR(calls[1].second - start, 0.5, 0.02);
    EXPECT_EQ(calls[2].first, "callback");
    EXPECT_NEAR(calls[2].second - start, 0.75, 0.02);
    EXPECT_EQ(calls[3].first, "sequence");
    EXPECT_FALSE(sequence.IsActive());

    // Looped, a sequence starts again from the start of its tweens.
    Object& badge = Object::Create("Badge");
    Sequence pulse = Sequence::Create();
    pulse.Append(Tween::Scale(badge, 2, 0.2f)).Append(Tween::Scale(badge, 1.5f, 0.2f));
    pulse.SetLoops(3);
    // One pass takes 0.4 seconds, so this stops 0.1 seconds into the second, with the scale
    // growing towards 2 again. Three passes end at 1.2, within the next Play.
    Play(0.5);
    EXPECT_LT(badge.GetTransform().LocalScale().x, 2);
    Play(0.8);
    EXPECT_FLOAT_EQ(badge.GetTransform().LocalScale().x, 1.5f);
    EXPECT_FALSE(pulse.IsActive());

    // Killing the tweens of an object reaches into the sequences that move it.
    Sequence::Create().Append(Tween::Rotation(badge, 30, 1));
    Frames(2);
    EXPECT_EQ(TweenSystem::Of().KillTweensOf(badge), 1);
    EXPECT_EQ(TweenSystem::Of().ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine::motion
