/*
 * Drives the particle simulation from the element's enable, update and disable calls, and turns
 * its particles into tinted sprite quads for the canvas, skipping those without size or opacity.
 */
#include "engine/ui/UiParticleEmitter.h"

#include "engine/core/Time.h"

namespace engine {

void UiParticleEmitter::OnEnable() {
    if (sim.settings.playOnEnable) sim.Play();
}

void UiParticleEmitter::OnDisable() {
    sim.Stop(true);
}

void UiParticleEmitter::Update() {
    // The element's own space: a moving button takes its sparkle along.
    if (sim.IsAlive()) sim.Step(Time::deltaTime(), Matrix4::Identity());
}

void UiParticleEmitter::AddToDrawList(UiDrawList& out, const UiAffine& toCanvas, float groupAlpha) {
    const Color tint = DrawColor(groupAlpha);
    if (tint.a <= 0) return;
    UiImage img;
    img.sprite = sprite.name;
    for (const Particle& p : sim.particles()) {
        const float size = sim.SizeOf(p);
        const Color c = sim.ColorOf(p) * tint;
        if (size <= 0 || c.a <= 0) continue;
        const UiAffine place =
            toCanvas * UiAffine::Translate(p.position.x, p.position.y) * UiAffine::Rotate(p.rotation);
        // The quad is centred on the origin, so a size of 20 spans -10 to 10 and the particle
        // turns about its own middle.
        out.AddImage({-size * 0.5f, -size * 0.5f, size, size}, img, c, place);
    }
}

}  // namespace engine
