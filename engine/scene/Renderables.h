#pragma once
// Renderables: a scene's lists of what the renderer draws, kept up to date by
// the components themselves. A Camera, MeshRenderer, TrailRenderer or Canvas joins its
// scene's list in OnEnable and leaves it in OnDisable (which also runs before
// it is destroyed), so a frame reads these short lists instead of testing
// every component of the scene. Each scene (so each engine context) has its
// own lists: two games in one process never see each other's renderables.
//
// Particle emitters are listed like meshes, in the order they were shown.
//
// Cameras, meshes and trails are kept in creation order, the order in which a scan
// of the scene's components would meet them; canvases in the order they were
// enabled (Canvas::SortingGroupsInDrawOrder sorts them and keeps that order
// among equals).
//
// Graphics (Image, Text) have no list: a canvas draws its graphics by walking
// its hierarchy, because sibling order and the clips of masks decide what is
// drawn over what, which a flat list cannot say.
#include <algorithm>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/TrailRenderer.h"

namespace engine {

class Canvas;
class ParticleEmitter;

// Components of one kind, in creation order.
template <class T>
class CreationOrderList {
public:
    const std::vector<T*>& items() const { return m_items; }
    // Adds `c` in its place; nothing when it is listed already.
    void Join(T* c) {
        auto it = Place(c);
        if (it != m_items.end() && *it == c) return;
        m_items.insert(it, c);
    }
    void Leave(T* c) {
        auto it = Place(c);
        if (it != m_items.end() && *it == c) m_items.erase(it);
    }
    void Clear() { m_items.clear(); }

private:
    typename std::vector<T*>::iterator Place(const T* c) {
        // Usually a component joins right after it is made: look at the end first.
        const uint64_t key = Seq(c);
        if (m_items.empty() || Seq(m_items.back()) < key) return m_items.end();
        return std::lower_bound(m_items.begin(), m_items.end(), key,
                                [](const T* a, uint64_t k) { return Seq(a) < k; });
    }
    static uint64_t Seq(const T* c) { return static_cast<const Component*>(c)->creationIndex(); }

    std::vector<T*> m_items;
};

class Renderables {
public:
    const std::vector<Camera*>& cameras() const { return m_cameras.items(); }
    const std::vector<MeshRenderer*>& meshes() const { return m_meshes.items(); }
    const std::vector<TrailRenderer*>& trails() const { return m_trails.items(); }
    const std::vector<Canvas*>& canvases() const { return m_canvases; }
    const std::vector<ParticleEmitter*>& particles() const { return m_particles; }

    void Join(Camera* c) { m_cameras.Join(c); }
    void Leave(Camera* c) { m_cameras.Leave(c); }
    void Join(MeshRenderer* m) { m_meshes.Join(m); }
    void Leave(MeshRenderer* m) { m_meshes.Leave(m); }
    void Join(TrailRenderer* t) { m_trails.Join(t); }
    void Leave(TrailRenderer* t) { m_trails.Leave(t); }
    void Join(Canvas* c) {
        if (std::find(m_canvases.begin(), m_canvases.end(), c) == m_canvases.end()) m_canvases.push_back(c);
    }
    void Leave(Canvas* c) { std::erase(m_canvases, c); }
    void Join(ParticleEmitter* e) {
        if (std::find(m_particles.begin(), m_particles.end(), e) == m_particles.end())
            m_particles.push_back(e);
    }
    void Leave(ParticleEmitter* e) { std::erase(m_particles, e); }

    // Forgets everything (the scene freed its objects without callbacks).
    void Clear() {
        m_cameras.Clear();
        m_meshes.Clear();
        m_trails.Clear();
        m_canvases.clear();
        m_particles.clear();
    }

private:
    CreationOrderList<Camera> m_cameras;
    CreationOrderList<MeshRenderer> m_meshes;
    CreationOrderList<TrailRenderer> m_trails;
    std::vector<Canvas*> m_canvases;            // in the order they were enabled
    std::vector<ParticleEmitter*> m_particles;  // in the order they were shown
};

}  // namespace engine
