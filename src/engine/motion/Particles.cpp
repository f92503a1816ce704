/*
 * Simulates and draws a pool of short-lived quads. Each Update first ages and moves the particles
 * in flight, then advances the emitter's cycle, which spawns new ones; Fill later derives size and
 * colour from each particle's age. Play, Stop and the cycle share the emitting flag, so particles
 * keep moving after emission ends. Random picks go through one generator state, so the order of
 * the draws in Spawn is part of what a seeded run repeats.
 */
#include "engine/motion/Particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/Log.h"
#include "engine/assets/Assets.h"
#include "engine/host/Host.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/ui/SpriteLibrary.h"

namespace engine::motion {

namespace {

const bool registered = RegisterComponent<Particles>("Particles");

constexpr float DEGREES = std::numbers::pi_v<float> / 180;

}  // namespace

void Particles::Wake() {
    // The low bit is forced on because an xorshift state of 0 would stay 0 forever.
    random = GetWorld().GetHost().Random() | 1;
    if (playOnWake) {
        Play();
    }
}

// Does nothing while already emitting; otherwise the cycle starts from 0 and any fraction owed is
// dropped.
void Particles::Play() {
    if (!emitting) {
        emitting = true;
        cycleTime = 0;
        owed = 0;
        EmitOverTime(-1, 0);  // the bursts at time 0
    }
}

void Particles::Stop(bool clear) {
    emitting = false;
    if (clear) {
        Clear();
    }
}

void Particles::Clear() {
    if (!particles.empty()) {
        particles.clear();
        SetDirty();
    }
}

void Particles::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        Spawn();
    }
}

// Marking the current sprite name as loaded stops LoadSprite from replacing this texture until the
// sprite field changes.
void Particles::SetTexture(std::shared_ptr<render::Texture> value, Rect region) {
    texture = std::move(value);
    uv = region;
    loadedSprite = sprite;
    SetDirty();
}

float Particles::Between(Vec2 range) {
    // xorshift: cheap, and seeded from the host so that a seeded run repeats.
    random ^= random << 13;
    random ^= random >> 7;
    random ^= random << 17;
    // The top 24 bits fit a float exactly, so unit runs from 0 up to but not including 1.
    const float unit = static_cast<float>(random >> 40) / static_cast<float>(1ull << 24);
    return Lerp(range.x, range.y, unit);
}

// At the limit the particle is dropped, not queued. Direction 90 with spread 60 gives angles from
// 60 to 120 degrees.
void Particles::Spawn() {
    if (static_cast<int>(particles.size()) >= maxParticles) {
        return;
    }
    const float angle = (direction + Between({-spread / 2, spread / 2})) * DEGREES;
    const float velocity = Between(speed);
    Particle particle;
    particle.velocity = {std::cos(angle) * velocity, std::sin(angle) * velocity};
    // The minimum life keeps the division by life in Fill away from zero.
    particle.life = std::max(1e-3f, Between(lifetime));
    particle.size = Between(size);
    particle.spin = Between(rotationSpeed);
    particles.push_back(particle);
}

// Covers the span after from up to and including to, so adjoining steps fire a burst once. A
// negative from asks for bursts alone, without the rate.
void Particles::EmitOverTime(double from, double to) {
    for (const Vec2& burst : bursts) {
        if (burst.x > from && burst.x <= to) {
            Emit(static_cast<int>(burst.y));
        }
    }
    if (from >= 0) {
        // At rate 10 and 0.016 s a frame, owed grows by 0.16; the seventh frame reaches 1.12,
        // emits one and keeps 0.12.
        owed += (to - from) * rate;
        const int due = static_cast<int>(std::floor(owed));
        owed -= due;
        Emit(due);
    }
}

void Particles::Update() {
    const auto seconds = static_cast<float>(GetWorld().GetTime().delta);
    for (Particle& particle : particles) {
        particle.age += seconds;
        // Velocity changes before position, so the new velocity already counts in this frame's
        // movement.
        particle.velocity = particle.velocity + gravity * seconds;
        particle.position = particle.position + particle.velocity * seconds;
        particle.rotation += particle.spin * seconds;
    }
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.life; });
    // The emitter's cycle, in steps that stop at its end, so that a long frame still loops it correctly.
    const double cycle = std::max(1e-3f, duration);
    double remaining = seconds;
    while (emitting && remaining > 0) {
        // With a cycle of 1 at 0.9, a frame of 0.3 is split into 0.1 to the end and 0.2 in the
        // next loop.
        const double step = std::min(remaining, cycle - cycleTime);
        EmitOverTime(cycleTime, cycleTime + step);
        cycleTime += step;
        remaining -= step;
        if (cycleTime >= cycle) {
            cycleTime = 0;
            emitting = loop;
            if (loop) {
                EmitOverTime(-1, 0);
            }
        }
    }
    if (!particles.empty() || emitting) {
        SetDirty();
    }
}

void Particles::LoadSprite(ui::DrawContext& context) {
    // A name that gave no texture is looked up again on the next Fill.
    if (loadedSprite == sprite && texture) {
        return;
    }
    loadedSprite = sprite;
    texture = nullptr;
    uv = render::FULL_UV;
    if (sprite.empty()) {
        return;
    }
    // Through the sprite library, so that atlas sprites and standalone pictures both work.
    if (const ui::SpritePtr found = context.sprites.Get(sprite); found && found->texture) {
        texture = found->texture;
        uv = found->uv;
    }
}

void Particles::Fill(render::DrawList& list, ui::DrawContext& context) {
    LoadSprite(context);
    const Affine& toWorld = GetTransform().LocalToWorld();
    for (const Particle& particle : particles) {
        const float t = std::clamp(particle.age / particle.life, 0.0f, 1.0f);
        // A size of 20 with endSize 0.2 is 20 * 0.6 = 12 at half life.
        const float side = particle.size * Lerp(1, endSize, t);
        Color tint = Lerp(startColor, endColor, t) * color;
        tint.a *= context.alpha;
        // Rotation applies first, so each quad turns about its own centre and not about the
        // emitter.
        const Affine placed = toWorld * Affine::Translation(particle.position) * Affine::Rotation(particle.rotation);
        list.AddQuad(texture, placed, Rect{-side / 2, -side / 2, side, side}, uv, tint);
    }
}

void Particles::Bind(Fields& fields) {
    Graphic::Bind(fields);
    fields.Add("sprite", sprite)
        .Add("rate", rate)
        .Add("bursts", bursts)
        .Add("duration", duration)
        .Add("loop", loop)
        .Add("lifetime", lifetime)
        .Add("speed", speed)
        .Add("direction", direction)
        .Add("spread", spread)
        .Add("gravity", gravity)
        .Add("size", size)
        .Add("endSize", endSize)
        .Add("startColor", startColor)
        .Add("endColor", endColor)
        .Add("rotationSpeed", rotationSpeed)
        .Add("maxParticles", maxParticles)
        .Add("playOnWake", playOnWake)
        .Method("Play", [this] { Play(); })
        .Method("Stop", [this] { Stop(); });
}

}  // namespace engine::motion
