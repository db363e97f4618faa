#pragma once
// One-shot and looping particle effects: sparks, stars, puffs of smoke.
//
//   ParticleSettings  - what an effect looks like (read from templates)
//   ParticleSim       - the particles themselves: emission, motion, colour and
//                       size over life; plain data, no GPU, stepped by its owner
//   ParticleEmitter   - the 3D component: plays when its object is shown,
//                       stops and clears when it is hidden; the renderer
//                       draws its particles as camera-facing quads
//   ReadParticleSettings - the template fields, shared with the interface's
//                       UiParticleEmitter
//
// An emitter sprays along its forward axis (local +z), like a nozzle: an
// effect that sprays upwards turns its emitter by (-90, 0, 0). Gravity pulls
// down the world for world-space effects.
//
// Each play draws one number from the game's random generator and takes the
// particles' randomness from it, so a headless run with the same seed places
// every particle the same way. The first burst is emitted at the first step
// after Play, not in Play itself: a pooled effect is shown first and placed
// afterwards, and its particles must start where it was placed.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SceneDrawList.h"
#include "engine/scene/Component.h"

namespace engine {

class FieldReader;

struct ParticleSettings {
    float duration = 1;               // seconds of emission per play (one loop)
    bool loop = false;                // emit again from the start after each duration
    bool playOnEnable = true;         // play when the object is shown
    int burst = 12;                   // particles emitted at once when each loop starts
    float rate = 0;                   // particles per second while emitting
    int maxParticles = 64;            // alive at once; emission beyond is dropped
    Vector2 lifetime = {0.6f, 1.0f};  // seconds, random in [x, y]
    Vector2 speed = {1.5f, 3.0f};     // units per second, random in [x, y]
    Vector2 size = {0.3f, 0.5f};      // edge length at birth, random in [x, y]
    float endSize = 0;                // size at the end of life, as a fraction of the birth size
    float coneAngle = 30;             // degrees around the emitter's forward axis; 180 sends them every way
    float radius = 0;                 // births spread over a ball of this radius
    float gravity = 0;                // units / s^2 pulling down (negative: rising)
    float drag = 0;                   // fraction of the velocity lost per second
    Vector2 spin = {0, 0};            // degrees per second, random in [x, y], either way round
    Color startColor = Color::white();
    Color endColor = {1, 1, 1, 0};
    ParticleShape shape = ParticleShape::Soft;
    bool additive = false;   // glows add light instead of covering what is behind
    bool worldSpace = true;  // particles stay where they were born when the emitter moves
};

struct Particle {
    Vector3 position;  // in the simulation space (world, or the emitter's own)
    Vector3 velocity;
    float age = 0;
    float life = 1;
    float size = 1;
    float rotation = 0;  // degrees
    float spin = 0;      // degrees per second
};

class ParticleSim {
public:
    ParticleSettings settings;
    // Flat effects (the interface's) spray in the x-y plane about up; others
    // spray in a cone about forward, like a nozzle.
    bool planar = false;

    // Starts emitting from the beginning; particles still alive stay.
    void Play();
    // Stops emitting; with `clear` the particles go too, else they live out.
    void Stop(bool clear = false);
    void Clear() { m_particles.clear(); }
    bool isPlaying() const { return m_playing; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }

    // Ages and moves the particles by `dt` seconds and emits new ones.
    // `emitterToSim` places the emitter in the simulation space (its world
    // matrix for world-space effects, the identity for local ones).
    void Step(float dt, const Matrix4& emitterToSim);

    const std::vector<Particle>& particles() const { return m_particles; }
    // Colour and size of a particle at its age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

private:
    float Next01();
    float Between(Vector2 range) { return range.x + (range.y - range.x) * Next01(); }
    void Emit(int count, const Matrix4& emitterToSim);

    std::vector<Particle> m_particles;
    uint64_t m_rng = 0x9e3779b97f4a7c15ull;
    float m_time = 0;       // seconds into the current loop
    float m_rateCarry = 0;  // fractional particles owed by the rate
    bool m_playing = false;
    bool m_burstDue = false;  // the burst of a loop start is owed
};

class ParticleEmitter : public Component {
public:
    ParticleSim sim;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play() { sim.Play(); }
    void Stop(bool clear = false) { sim.Stop(clear); }
    void Clear() { sim.Clear(); }
    bool isPlaying() const { return sim.isPlaying(); }

    // Adds the particles to the 3D draw list, in world space.
    void AddToDrawList(SceneDrawList& out) const;
};

// Reads the ParticleSettings fields of a template component.
void ReadParticleSettings(FieldReader& f, ParticleSettings& s);

}  // namespace engine
