/*
 * Checks how an event behaves when its handlers change it, throw or lose their owner. Two tests
 * use an Event alone. The third needs the world of SceneTest, because a handler subscribed with a
 * component ends once that component's object has been destroyed, and that takes a frame.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/scene/Event.h"

namespace engine::testing {
namespace {

TEST(Event, HandlersMayLeaveSubscribeOrClearWhileItIsRaised) {
    Event<int> event;
    std::vector<std::string> calls;
    Subscription second;
    event.Subscribe([&](int) {
        calls.emplace_back("first");
        // This handler is subscribed before second is assigned, so it captures the variable by
        // reference and reads it only when the event is raised.
        event.Unsubscribe(second);
        event.Subscribe([&](int) { calls.emplace_back("late"); });
    });
    second = event.Subscribe([&](int) { calls.emplace_back("second"); });
    event.Subscribe([&](int value) {
        calls.push_back("third " + std::to_string(value));
        event.Clear();
    });
    event.Raise(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third 7"}));
    EXPECT_TRUE(event.Empty());
}

TEST(Event, AThrowingHandlerDoesNotStopTheOthers) {
    Event<> event;
    int called = 0;
    event.Subscribe([] { throw std::runtime_error("handler"); });
    event.Subscribe([&] { ++called; });
    event.Raise();
    EXPECT_EQ(called, 1);
}

class EventOwnerTest : public SceneTest {};

TEST_F(EventOwnerTest, AHandlerEndsWithItsOwner) {
    Event<> event;
    int called = 0;
    Object& owner = Object::Create("Owner");
    auto& component = owner.AddComponent<Journal>();
    event.Subscribe(component, [&] { ++called; });
    event.Raise();
    Destroy(owner);
    Frames(1);
    event.Raise();
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(event.Empty());
}

}  // namespace
}  // namespace engine::testing
