/*
 * Tests coroutines that a component starts and the world resumes as it steps. Runner holds one
 * coroutine for each situation and writes its progress to log; the tests start one, run a number
 * of frames and compare the log. A routine runs at once up to its first co_await, so some entries
 * exist before any frame. Where a routine should have ended, the scheduler's count must be back at
 * zero.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

class Runner : public Component {
public:
    std::vector<std::string> log;

    // The name is taken by value because the coroutine keeps its own copy across waits. A
    // reference to the caller's temporary string would dangle after the first co_await.
    Routine Steps(std::string name) {
        log.push_back(name + ":begin");
        co_await NextFrame();
        log.push_back(name + ":frame");
        co_await Seconds(0.5);
        log.push_back(name + ":half-second");
    }
    Routine StopsItself() {
        log.emplace_back("before");
        // Stopping does not cut the running code short: the next line still executes, and the
        // routine is dropped when it reaches its co_await.
        StopAllRoutines();
        log.emplace_back("runs on to its wait");
        co_await NextFrame();
        log.emplace_back("never");
    }
    Routine Outer() {
        log.emplace_back("outer");
        co_await Inner();
        log.emplace_back("outer:after");
    }
    Routine Inner() {
        co_await NextFrame();
        log.emplace_back("inner");
    }
    Routine Failing() {
        co_await Fails();
        log.emplace_back("never");
    }
    Routine Fails() {
        co_await NextFrame();
        // Thrown after a wait, so the exception surfaces in a later frame and passes through the
        // co_await in Failing, whose last line is never reached.
        throw std::runtime_error("inside");
    }
    bool ready = false;
    Routine WaitsForReady() {
        co_await Until([this] { return ready; });
        log.emplace_back("ready");
        co_await While([this] { return ready; });
        log.emplace_back("unready");
    }
    Routine EndOfFrameWait() {
        co_await EndOfFrame();
        log.push_back("end of frame " + std::to_string(GetWorld().GetTime().frame));
    }
};

class RoutineTest : public SceneTest {
protected:
    // The base fixture's members are built before these, so a world already exists when
    // Object::Create is called.
    Object& object = Object::Create("Runner");
    Runner& runner = object.AddComponent<Runner>();
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOnceTheWaitIsOver) {
    const RoutineHandle handle = runner.StartRoutine(runner.Steps("a"));
    EXPECT_THAT(runner.log, ElementsAre("a:begin"));
    Frames(1);
    EXPECT_THAT(runner.log, ElementsAre("a:begin", "a:frame"));
    Frames(20);  // a third of a second
    EXPECT_EQ(runner.log.size(), 2u);
    // With the 20 frames before, 31 frames of 1/60 second make about 0.517 seconds. One frame
    // beyond the exact 30 keeps rounding from deciding the result.
    Frames(11);
    EXPECT_EQ(runner.log.back(), "a:half-second");
    EXPECT_FALSE(runner.IsRunning(handle));
}

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScaleAndRealOnesDoNot) {
    // With time stopped, NextFrame still passes but Seconds(0.5) makes no progress, however many
    // frames run.
    world.GetTime().timeScale = 0;
    runner.StartRoutine(runner.Steps("s"));
    Frames(100);
    EXPECT_EQ(runner.log.back(), "s:frame");
    // Each frame now counts for 20/60, about 0.33 seconds, so the second one carries the wait past
    // 0.5.
    world.GetTime().timeScale = 20;
    Frames(2);
    EXPECT_EQ(runner.log.back(), "s:half-second");
}

TEST_F(RoutineTest, StoppedFromInsideItselfItRunsOnToItsNextWait) {
    runner.StartRoutine(runner.StopsItself());
    Frames(2);
    EXPECT_THAT(runner.log, ElementsAre("before", "runs on to its wait"));
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineRunsItInside) {
    runner.StartRoutine(runner.Outer());
    Frames(1);
    // The outer routine continues in the same frame in which the inner one ends, with no extra
    // frame for the return.
    EXPECT_THAT(runner.log, ElementsAre("outer", "inner", "outer:after"));
}

TEST_F(RoutineTest, AnExceptionEndsTheWholeRoutine) {
    runner.StartRoutine(runner.Failing());
    Frames(3);
    EXPECT_TRUE(runner.log.empty());
    EXPECT_EQ(world.Routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingDisablingOrDestroyingTheOwnerStopsItsRoutines) {
    // Way 0 deactivates the object, way 1 disables the component and way 2 destroys the object.
    for (int way = 0; way < 3; ++way) {
        runner.log.clear();
        Object& owner = Object::Create("Owner");
        auto& routines = owner.AddComponent<Runner>();
        routines.StartRoutine(routines.Steps("x"));
        if (way == 0) {
            owner.SetActive(false);
        } else if (way == 1) {
            routines.SetEnabled(false);
        } else {
            Destroy(owner);
        }
        Frames(40);
        EXPECT_EQ(world.Routines().Count(), 0u) << "way " << way;
        // After way 2 the component no longer exists, so routines may be read only for the first
        // two ways. Those owners are destroyed here so that they do not linger into the next
        // round.
        if (way < 2) {
            EXPECT_THAT(routines.log, ElementsAre("x:begin"));
            EXPECT_FALSE(routines.StartRoutine(routines.Steps("y"))) << "an inactive component starts nothing";
            Destroy(owner);
        }
    }
}

TEST_F(RoutineTest, ConditionsArePolledOnceAFrame) {
    runner.StartRoutine(runner.WaitsForReady());
    Frames(3);
    EXPECT_TRUE(runner.log.empty());
    runner.ready = true;
    Frames(1);
    // The routine has moved on to While, which holds as long as ready is true. Clearing it lets
    // the next frame's poll finish the routine.
    runner.ready = false;
    Frames(1);
    EXPECT_THAT(runner.log, ElementsAre("ready", "unready"));
}

TEST_F(RoutineTest, EndOfFrameResumesInTheSameFrame) {
    Frames(1);
    // One frame has already run, so the next Step is frame 2. Logging that number shows the wait
    // ended within that Step and not one later.
    runner.StartRoutine(runner.EndOfFrameWait());
    Frames(1);
    EXPECT_THAT(runner.log, ElementsAre("end of frame 2"));
}

}  // namespace
}  // namespace engine::testing
