/*
 * Checks that an affine transform's inverse undoes it, and in which order a product applies its
 * factors.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

namespace {

using engine::Affine;
using engine::Vec2;

TEST(Affine, InverseUndoesACompositeTransform) {
    const Affine m = Affine::Translation({30, -12}) * Affine::Rotation(37) * Affine::Scaling({2, 0.5f});
    const Vec2 p{11, 7};
    const Vec2 back = m.Inverse().Apply(m.Apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
    // Composition applies the right-hand transform first.
    const Vec2 moved = (Affine::Translation({5, 0}) * Affine::Scaling({2, 2})).Apply({1, 1});
    // Scaling first gives (2, 2), then moving gives (7, 2); the other order would give (12, 2).
    EXPECT_EQ(moved, (Vec2{7, 2}));
}

}  // namespace
