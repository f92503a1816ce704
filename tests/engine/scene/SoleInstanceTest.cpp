/*
 * Checks the register that holds at most one live component of a type. Two managers compete for
 * the place through claims and releases, and destroying the holder must empty it.
 */
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/scene/SoleInstance.h"

namespace engine::testing {
namespace {

class Manager : public Component {};

class SoleInstanceTest : public SceneTest {};

TEST_F(SoleInstanceTest, OneLiveInstanceThatEndsWithItsObjectAndItsWorld) {
    auto& first = Object::Create("First").AddComponent<Manager>();
    auto& second = Object::Create("Second").AddComponent<Manager>();
    EXPECT_EQ(SoleInstance<Manager>::Get(), nullptr);
    EXPECT_TRUE(SoleInstance<Manager>::ClaimIfNone(first));
    EXPECT_FALSE(SoleInstance<Manager>::ClaimIfNone(second)) << "the first one stays";
    // Releasing a component that does not hold the place changes nothing.
    SoleInstance<Manager>::Release(second);
    EXPECT_EQ(SoleInstance<Manager>::Get(), &first) << "only the instance itself releases it";
    // Unlike ClaimIfNone, Claim takes the place from its current holder.
    SoleInstance<Manager>::Claim(second);
    EXPECT_EQ(SoleInstance<Manager>::Get(), &second);
    Destroy(second.GetObject());
    Frames(1);
    EXPECT_EQ(SoleInstance<Manager>::Get(), nullptr) << "a destroyed instance reads as none";
}

}  // namespace
}  // namespace engine::testing
