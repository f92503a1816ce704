/*
 * Checks the states a world keeps, one for each type, made on first use and destroyed with the
 * world. Each test closes the world in an inner block, so what its end leaves behind can be
 * examined afterwards.
 */
#include <memory>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/scene/Object.h"

namespace engine::testing {
namespace {

struct Counter {
    int value = 0;
};

// Notes its end in a journal that outlives the world.
struct Noted {
    std::vector<std::string>* journal = nullptr;
    std::string name;
    // Without a journal the end goes unrecorded, so a Noted can be destroyed before it has been
    // given one.
    ~Noted() {
        if (journal != nullptr) journal->push_back(name);
    }
};
// Two separate types are needed, because asking for the same type twice returns the same state.
struct First : Noted {};
struct Second : Noted {};

TEST(WorldStateTest, OneStatePerTypeMadeOnFirstUseAndFreshInTheNextWorld) {
    StillHost host;
    {
        World world(host);
        // FindState only looks and never creates, so it gives null until State has been called.
        EXPECT_EQ(world.FindState<Counter>(), nullptr);
        world.State<Counter>().value = 7;
        EXPECT_EQ(&world.State<Counter>(), world.FindState<Counter>());
        EXPECT_EQ(world.State<Counter>().value, 7);
    }
    World again(host);
    EXPECT_EQ(again.State<Counter>().value, 0);
}

TEST(WorldStateTest, StatesEndWithTheWorldNewestFirstAfterItsObjects) {
    std::vector<std::string> journal;
    StillHost host;
    {
        World world(host);
        auto& first = world.State<First>();
        first.journal = &journal;
        first.name = "first";
        auto& second = world.State<Second>();
        second.journal = &journal;
        second.name = "second";
        auto& component = Object::Create("Root").AddComponent<Journal>();
        component.lines = &journal;
        component.tag = "root";
    }
    // Objects go first, so their last callbacks can still use the states. The states then end in
    // reverse order of creation.
    EXPECT_THAT(journal, ::testing::ElementsAre("root.OnDisable", "root.OnDestroy(unload)", "second", "first"));
}

}  // namespace
}  // namespace engine::testing
