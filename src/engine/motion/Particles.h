// A simple particle emitter, drawn as textured quads: particles leave the emitter's pivot at a rate and in bursts,
// fly in a cone at a speed, fall with gravity, spin, grow or shrink and change colour over their life. They live
// in the emitter's own space, so they move with it. Rewards use it for sparkles and confetti.
//
//     <Particles sprite="fx/sparkle" rate="20" bursts="0,30" lifetime="0.6 1.2" speed="200 400" direction="90"
//                spread="60" gravity="0 -600" size="16 28" endSize="0.2" startColor="#FFC23D" endColor="#FFFFFF00"/>
//
// Ranges ("min max") pick a value between their ends for each particle. Fields: sprite (a picture's logical
// path; none draws plain squares), rate (particles a second), bursts (time,count pairs in the emitter's cycle),
// duration (the cycle), loop, lifetime, speed, direction (degrees, 0 right and 90 up), spread (the cone's whole
// angle), gravity (canvas units a second squared), size, endSize (a factor at the end of life), startColor,
// endColor, rotationSpeed (degrees a second), maxParticles, playOnWake.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine::render {
class Texture;
}

namespace engine::motion {

class Particles : public ui::Graphic {
public:
    void Play();
    // Stops emitting; the particles in flight live out their lives unless clear is set.
    void Stop(bool clear = false);
    void Clear();
    // Emits count particles at once, whether playing or not.
    void Emit(int count);
    bool IsEmitting() const { return emitting; }
    // Emitting, or with particles still in flight.
    bool IsAlive() const { return emitting || !particles.empty(); }
    std::size_t ParticleCount() const { return particles.size(); }

    // A picture to draw each particle with, in place of the sprite field.
    void SetTexture(std::shared_ptr<render::Texture> texture, Rect uv);

    void Fill(render::DrawList& list, ui::DrawContext& context) override;
    bool Contains(Vec2) const override { return false; }

    float rate = 10;
    std::vector<Vec2> bursts;  // (time, count)
    float duration = 1;
    bool loop = true;
    Vec2 lifetime{1, 1};
    Vec2 speed{100, 100};
    float direction = 90;
    float spread = 30;
    Vec2 gravity{0, 0};
    Vec2 size{16, 16};
    float endSize = 1;
    Color startColor = WHITE;
    Color endColor = WHITE;
    Vec2 rotationSpeed{0, 0};
    int maxParticles = 200;
    bool playOnWake = true;

    void Bind(Fields& fields) override;

protected:
    void Wake() override;
    void Update() override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        float age = 0;
        float life = 1;
        float size = 1;
        float rotation = 0;
        float spin = 0;
    };

    float Between(Vec2 range);
    void Spawn();
    void EmitOverTime(double from, double to);
    void LoadSprite(ui::DrawContext& context);

    std::string sprite;
    std::string loadedSprite;
    std::shared_ptr<render::Texture> texture;
    Rect uv{0, 0, 1, 1};
    std::vector<Particle> particles;
    bool emitting = false;
    double cycleTime = 0;
    double owed = 0;  // particles the rate owes, carried between frames
    std::uint64_t random = 0x9E3779B97F4A7C15ull;
};

}  // namespace engine::motion
