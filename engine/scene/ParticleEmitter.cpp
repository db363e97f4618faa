/*
 * Steps particles on the CPU and turns the live ones into draw entries. Showing the object lists
 * the emitter with its scene and may start play, which only resets the clock and marks a burst as
 * owed. Each update with a running clock then moves and removes old particles before adding new
 * ones. World-space effects have the emitter's transform applied once, at birth, while local ones
 * are simulated untransformed and placed when drawn. Colour and size are not stored per frame but
 * worked out from age over life.
 */
#include "engine/scene/ParticleEmitter.h"

#include "engine/scene/Renderables.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Renderables.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// Largest scale of a matrix's three axes: how much a size grows under it.
float MaxAxisScale(const Matrix4& m) {
    // The columns are where the three axes land, so their lengths are the scales: a scale of (2,
    // 1, 3) gives 3 whatever the rotation.
    float best = 0;
    for (int c = 0; c < 3; ++c)
        best = std::max(best, Vector3{m.At(0, c), m.At(1, c), m.At(2, c)}.magnitude());
    return best;
}

}  // namespace

// ------------------------------------------------------------------ ParticleSim

float ParticleSim::Next01() {
    // xorshift64*: small, fast and the same everywhere.
    m_rng ^= m_rng >> 12;
    m_rng ^= m_rng << 25;
    m_rng ^= m_rng >> 27;
    const uint64_t r = m_rng * 0x2545F4914F6CDD1Dull;
    // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never rounds
    // up to 1.
    return static_cast<float>((r >> 40) / double(1ull << 24));
}

void ParticleSim::Play() {
    m_rng = Random::Engine()() | 1;  // never zero: xorshift would stay at zero
    m_playing = true;
    m_time = 0;
    m_rateCarry = 0;
    m_burstDue = true;
}

void ParticleSim::Stop(bool clear) {
    m_playing = false;
    // Without this, a burst owed by a Play that was stopped before its first step would still be
    // marked as due.
    m_burstDue = false;
    if (clear) Clear();
}

void ParticleSim::Emit(int count, const Matrix4& emitterToSim) {
    const ParticleSettings& s = settings;
    const float scale = MaxAxisScale(emitterToSim);
    const float cone = Mathf::Clamp(s.coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
    const float minCos = std::cos(cone);
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < s.maxParticles; ++i) {
        Particle p;
        Vector3 dir, offset;
        if (planar) {
            // In the plane of the screen, within coneAngle either side of up.
            const float a = (2 * Next01() - 1) * cone;
            dir = {-std::sin(a), std::cos(a), 0};
            if (s.radius > 0) {
                // The square root spreads births evenly over the disc: the inner half of the
                // radius holds a quarter of the area and gets a quarter of the draws.
                const float b = Next01() * 2 * Mathf::PI, rr = s.radius * std::sqrt(Next01());
                offset = {rr * std::cos(b), rr * std::sin(b), 0};
            }
        } else {
            // In the cone about forward: cos(theta) uniform gives an even spread over the cap.
            const float cosT = 1.0f - (1.0f - minCos) * Next01();
            // Rounding can push the difference just below zero, and its square root would then be
            // NaN.
            const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
            const float phi = Next01() * 2 * Mathf::PI;
            dir = {sinT * std::cos(phi), sinT * std::sin(phi), cosT};
            if (s.radius > 0) {
                // Uniform in the ball: a uniform direction and the cube root of a uniform radius.
                const float u = 2 * Next01() - 1, b = Next01() * 2 * Mathf::PI;
                const float rr = s.radius * std::cbrt(Next01()), ring = std::sqrt(std::max(0.0f, 1 - u * u));
                offset = Vector3{ring * std::cos(b), u, ring * std::sin(b)} * rr;
            }
        }
        p.position = emitterToSim.MultiplyPoint3x4(offset);
        p.velocity = emitterToSim.MultiplyVector(dir * Between(s.speed));
        // The floor keeps age / life in ColorOf and SizeOf from dividing by zero.
        p.life = std::max(0.01f, Between(s.lifetime));
        p.size = Between(s.size) * scale;
        p.rotation = Next01() * 360;
        p.spin = Between(s.spin) * (Next01() < 0.5f ? -1.0f : 1.0f);
        m_particles.push_back(p);
    }
}

void ParticleSim::Step(float dt, const Matrix4& emitterToSim) {
    if (dt < 0) dt = 0;
    // Clamped so strong drag stops a particle instead of reversing it: drag 4 with dt 0.5 would
    // give -1.
    const float keep = std::max(0.0f, 1.0f - settings.drag * dt);
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity.y -= settings.gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    // Runs before emission so the dead free their places under maxParticles, and before the
    // playing check so a stopped effect still dies out.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.life; });

    if (!m_playing) return;
    if (m_burstDue) {
        m_burstDue = false;
        Emit(settings.burst, emitterToSim);
    }
    const float duration = std::max(0.01f, settings.duration);
    m_time += dt;
    // One long step owes at most one duration of particles: rate 10, duration 1 and dt 3 owe 10,
    // not 30.
    m_rateCarry += settings.rate * std::min(dt, duration);
    // Whole particles are emitted and the fraction waits: at 0.4 per step the third step reaches
    // 1.2, emits 1 and carries 0.2.
    const int owed = static_cast<int>(m_rateCarry);
    m_rateCarry -= static_cast<float>(owed);
    Emit(owed, emitterToSim);
    if (m_time >= duration) {
        if (settings.loop) {
            // Keeps the overshoot so loops hold their rhythm: 2.3 with duration 1 becomes 0.3.
            // However many loops were passed, one burst is owed, emitted at the next step.
            m_time = std::fmod(m_time, duration);
            m_burstDue = true;
        } else {
            m_playing = false;
        }
    }
}

Color ParticleSim::ColorOf(const Particle& p) const {
    return Color::Lerp(settings.startColor, settings.endColor, p.age / p.life);
}

float ParticleSim::SizeOf(const Particle& p) const {
    // Size 0.4 with endSize 0.5 is 0.4 * 0.75 = 0.3 at half life.
    return p.size * Mathf::Lerp(1.0f, settings.endSize, p.age / p.life);
}

// ------------------------------------------------------------------ ParticleEmitter

void ParticleEmitter::OnEnable() {
    gameObject()->scene()->renderables().Join(this);
    if (sim.settings.playOnEnable) sim.Play();
}

void ParticleEmitter::OnDisable() {
    gameObject()->scene()->renderables().Leave(this);
    // A hidden effect is over: shown again it starts afresh.
    sim.Stop(true);
}

void ParticleEmitter::Update() {
    // A stopped clock (time scale 0) leaves the particles where they are.
    if (!sim.IsAlive() || Time::deltaTime() <= 0) return;
    sim.Step(Time::deltaTime(),
             sim.settings.worldSpace ? transform().localToWorldMatrix() : Matrix4::Identity());
}

void ParticleEmitter::AddToDrawList(SceneDrawList& out) const {
    const ParticleSettings& s = sim.settings;
    const Matrix4& world = transform().localToWorldMatrix();
    // Emit already scaled world-space sizes at birth, so scaling here again would count it twice.
    const float scale = s.worldSpace ? 1.0f : MaxAxisScale(world);
    for (const Particle& p : sim.particles()) {
        ParticleDraw d;
        d.position = s.worldSpace ? p.position : world.MultiplyPoint3x4(p.position);
        d.size = sim.SizeOf(p) * scale;
        d.rotation = p.rotation;
        d.color = sim.ColorOf(p);
        d.shape = s.shape;
        d.additive = s.additive;
        if (d.size > 0 && d.color.a > 0) out.AddParticle(d);
    }
}

void ReadParticleSettings(FieldReader& f, ParticleSettings& s) {
    f.Read("duration", s.duration);
    f.Read("loop", s.loop);
    f.Read("playOnEnable", s.playOnEnable);
    f.Read("burst", s.burst);
    f.Read("rate", s.rate);
    f.Read("maxParticles", s.maxParticles);
    f.Read("lifetime", s.lifetime);
    f.Read("speed", s.speed);
    f.Read("size", s.size);
    f.Read("endSize", s.endSize);
    f.Read("coneAngle", s.coneAngle);
    f.Read("radius", s.radius);
    f.Read("gravity", s.gravity);
    f.Read("drag", s.drag);
    f.Read("spin", s.spin);
    f.Read("startColor", s.startColor);
    f.Read("endColor", s.endColor);
    // A new ParticleShape needs its name in this list before a template can choose it.
    f.ReadEnum(
        "shape", s.shape,
        {{"Soft", ParticleShape::Soft}, {"Star", ParticleShape::Star}, {"Square", ParticleShape::Square}});
    f.Read("additive", s.additive);
    f.Read("worldSpace", s.worldSpace);
}

}  // namespace engine
