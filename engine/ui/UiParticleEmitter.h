#pragma once
// UiParticleEmitter: a particle effect inside the interface (the sparkle on a
// collect button, the burst over a floor panel). The same settings and
// simulation as the 3D ParticleEmitter, but the particles live in the
// element's own space, spray about the element's up direction in the plane
// of the screen, and are drawn by its canvas, in the canvas's order, as
// sprite quads (a solid colour without a sprite). It plays when shown,
// stops and clears when hidden, and never catches taps.
#include "engine/scene/AssetRef.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UiParticleEmitter : public Graphic {
public:
    ParticleSim sim;
    SpriteRef sprite;

    UiParticleEmitter() {
        raycastTarget = false;
        sim.planar = true;
        // Element units, not world units: a few pixels' worth by default.
        sim.settings.worldSpace = false;
        sim.settings.size = {16, 28};
        sim.settings.speed = {120, 240};
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play() { sim.Play(); }
    void Stop(bool clear = false) { sim.Stop(clear); }
    void Clear() { sim.Clear(); }
    bool isPlaying() const { return sim.isPlaying(); }

    void AddToDrawList(UiDrawList& out, const UiAffine& toCanvas, float groupAlpha) override;
    bool Raycast(Vector2) const override { return false; }
};

}  // namespace engine
