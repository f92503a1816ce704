/*
 * Checks that a particle emitter keeps to its rate, bursts, maximum and lifetimes, and that its
 * particles end up as quads in a draw list. Each test builds emitters through Make, steps
 * simulated frames, sixty to the second, and then reads the particle count or the emitter's state.
 * A burst at time zero is expected at once, before a frame has run.
 */
#include <gtest/gtest.h>

#include "engine/motion/Particles.h"
#include "engine/render/DrawList.h"
#include "tests/engine/scene/SceneFixture.h"

namespace engine::motion {
namespace {

using engine::testing::SceneTest;

class ParticlesTest : public SceneTest {
protected:
    // Configures the component while its object is inactive, so that activation already sees the
    // final settings; a burst at time 0 would otherwise be missed.
    Particles& Make(auto configure) {
        Object& object = Object::Create("Sparkles");
        object.SetActive(false);
        auto& particles = object.AddComponent<Particles>();
        configure(particles);
        object.SetActive(true);
        return particles;
    }
};

TEST_F(ParticlesTest, EmitsAtItsRateAndInBurstsNeverBeyondItsMaximum) {
    Particles& steady = Make([](Particles& p) {
        p.rate = 30;
        p.lifetime = {10, 10};
        p.duration = 2;
    });
    // One second at 30 a second gives about 30, and lifetimes of 10 seconds keep any from dying
    // during the count.
    Frames(60);
    EXPECT_NEAR(static_cast<double>(steady.ParticleCount()), 30, 1);

    Particles& burst = Make([](Particles& p) {
        p.rate = 0;
        p.bursts = {{0, 12}, {0.5f, 5}};
        p.lifetime = {10, 10};
        p.duration = 1;
        p.loop = false;
    });
    EXPECT_EQ(burst.ParticleCount(), 12u);
    // Forty frames are about 0.67 seconds, past the burst at 0.5: 12 + 5 = 17.
    Frames(40);
    EXPECT_EQ(burst.ParticleCount(), 17u);
    Frames(60);
    EXPECT_FALSE(burst.IsEmitting());
    EXPECT_EQ(burst.ParticleCount(), 17u);

    Particles& crowded = Make([](Particles& p) {
        p.rate = 1000;
        p.maxParticles = 25;
        p.lifetime = {5, 5};
    });
    Frames(60);
    EXPECT_EQ(crowded.ParticleCount(), 25u);
}

TEST_F(ParticlesTest, ParticlesFlyFallAndDieAndDrawAsQuads) {
    Particles& particles = Make([](Particles& p) {
        p.rate = 0;
        p.bursts = {{0, 8}};
        p.loop = false;
        p.lifetime = {0.5f, 0.5f};
        p.speed = {100, 100};
        p.direction = 90;
        p.spread = 0;
        p.gravity = {0, -400};
    });
    // After 0.1 seconds a particle has risen about 100 * 0.1 - 400 * 0.01 / 2 = 8 units; gravity
    // turns it back only at 0.25 seconds.
    Frames(6);
    render::DrawList list(render::YAxis::Up);
    alignas(std::max_align_t) std::byte unused[1]{};
    // The particles draw with no renderer call when they have no sprite.
    ui::DrawContext context{*reinterpret_cast<render::Renderer*>(unused),
                            *reinterpret_cast<render::GlyphCache*>(unused),
                            *reinterpret_cast<const render::FontLibrary*>(unused),
                            *reinterpret_cast<ui::SpriteLibrary*>(unused),
                            1,
                            1};
    particles.Fill(list, context);
    EXPECT_EQ(list.Vertices().size(), 8u * 4);
    EXPECT_GT(list.Vertices()[0].position.y, 0);  // flew up first
    Frames(30);
    EXPECT_EQ(particles.ParticleCount(), 0u);
    EXPECT_TRUE(particles.IsAlive());  // the emitter's cycle of a second still runs
    Frames(30);
    EXPECT_FALSE(particles.IsAlive());

    particles.Play();
    EXPECT_EQ(particles.ParticleCount(), 8u);
    particles.Stop(true);
    EXPECT_EQ(particles.ParticleCount(), 0u);
}

}  // namespace
}  // namespace engine::motion
