#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include "engine/input/Screen.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace engine {

bool SceneRenderer::Init(GpuContext& context, const RendererOptions& options) {
    if (!m_renderer.Init(context, options)) return false;
    Text::SetMeasure([this](std::string_view text, const TextStyle& style, float wrapWidth) {
        return m_renderer.Text().Measure(text, style, wrapWidth);
    });
    m_measureInstalled = true;
    return true;
}

SceneRenderer::~SceneRenderer() {
    // Widgets outlive the renderer in tests: back to the headless measure.
    if (m_measureInstalled) Text::SetMeasure({});
}

void SceneRenderer::Collect(Scene& scene) {
    m_world.Clear();
    const IntSize viewport = m_renderer.Viewport();
    const float aspect = viewport.height > 0 ? float(viewport.width) / float(viewport.height)
                                             : float(Screen::width()) / float(Screen::height());
    if (Camera* cam = Camera::Main(scene)) {
        const Transform& t = cam->gameObject()->transform();
        m_world.camera = RenderCamera::Perspective(t.position(), t.rotation(), cam->fieldOfView, aspect,
                                                   cam->nearClip, cam->farClip);
        m_world.fog.enabled = cam->fog;
        m_world.fog.start = cam->fogStart;
        m_world.fog.end = cam->fogEnd;
        m_world.fog.color = cam->backgroundColor;
        m_clear = cam->backgroundColor;
    }
    // The scene's lists, in creation order; a listed component is enabled, but
    // its object may be marked destroyed and waiting for the end of the frame.
    for (MeshRenderer* mr : scene.renderables().meshes()) {
        if (!mr->isActiveAndEnabled()) continue;
        const Transform& t = mr->gameObject()->transform();
        m_world.AddMesh(mr->mesh, t.localToWorldMatrix(), mr->color);
        if (mr->shadowRadius > 0) {
            Vector3 p = t.position();
            p.y = 0.02f;
            m_world.AddShadow(p, mr->shadowRadius, mr->shadowStrength);
        }
    }
    for (const ParticleEmitter* emitter : scene.renderables().particles())
        if (scene.IsAlive(emitter->gameObject())) emitter->AddToDrawList(m_world);

    // Trails, faced to the camera, into one list of triangles.
    const std::vector<TrailRenderer*>& trails = scene.renderables().trails();
    if (!trails.empty()) {
        const Vector3 eye = m_world.camera.position;
        m_ribbon.clear();
        for (const TrailRenderer* trail : trails)
            if (trail->isActiveAndEnabled()) trail->AppendRibbon(eye, m_ribbon);
        std::vector<TrailVertex>& out = m_world.Trails();
        out.reserve(m_ribbon.size());
        for (const TrailRenderer::Vertex& v : m_ribbon) out.push_back({v.position, v.color});
    }

    // Layout is current: every root canvas lays itself out in LateUpdate.
    m_screenCount = 0;
    size_t worldCount = 0;
    for (Canvas* canvas : Canvas::SortingGroupsInDrawOrder(scene)) {
        if (canvas->effectiveRenderMode() == RenderMode::WorldSpace) {
            if (worldCount == m_worldCanvases.size())
                m_worldCanvases.push_back(std::make_unique<UiDrawList>());
            UiDrawList& list = *m_worldCanvases[worldCount++];
            list.Clear();
            canvas->BuildDrawList(list);
            m_world.AddWorldCanvas(&list, canvas->CanvasToWorld());
            continue;
        }
        if (m_screenCount == m_canvases.size()) m_canvases.push_back(std::make_unique<CanvasList>());
        CanvasList& entry = *m_canvases[m_screenCount++];
        entry.list.Clear();
        canvas->BuildDrawList(entry.list);
        entry.size = canvas->rootCanvas()->size();
    }
}

namespace {

// True when `list` paints every pixel of a `size` canvas with an opaque solid
// colour (a full-screen window background): what lies below cannot be seen.
bool CoversCanvas(const UiDrawList& list, Vector2 size) {
    int clipDepth = 0;
    for (const UiDrawCommand& c : list.Commands()) {
        if (c.kind == UiDrawCommand::Kind::PushClip)
            ++clipDepth;
        else if (c.kind == UiDrawCommand::Kind::PopClip)
            --clipDepth;
        if (c.kind != UiDrawCommand::Kind::Image || clipDepth > 0) continue;
        if (!c.image.sprite.empty() || c.image.type == ImageType::Filled || c.color.a < 0.999f) continue;
        if (!c.transform.IsAxisAligned()) continue;
        const Vector2 p0 = c.transform.Apply({c.rect.x, c.rect.y});
        const Vector2 p1 = c.transform.Apply({c.rect.xMax(), c.rect.yMax()});
        if (std::min(p0.x, p1.x) <= 0.5f && std::min(p0.y, p1.y) <= 0.5f &&
            std::max(p0.x, p1.x) >= size.x - 0.5f && std::max(p0.y, p1.y) >= size.y - 0.5f)
            return true;
    }
    return false;
}

// `now` starts with the `count` commands of `kept` (which holds just those).
bool SamePrefix(const UiDrawList& kept, const UiDrawList& now, size_t count) {
    const auto& a = kept.Commands();
    const auto& b = now.Commands();
    return a.size() == count && b.size() >= count && std::equal(a.begin(), a.end(), b.begin());
}

// How far two lists agree, backed off to a point outside any clip (the
// commands after it are drawn with no clip of the earlier ones open).
size_t CommonClipFreePrefix(const UiDrawList& a, const UiDrawList& b) {
    const auto& x = a.Commands();
    const auto& y = b.Commands();
    const size_t n = std::min(x.size(), y.size());
    size_t safe = 0;
    int depth = 0;
    for (size_t i = 0; i < n && x[i] == y[i]; ++i) {
        if (x[i].kind == UiDrawCommand::Kind::PushClip) ++depth;
        if (x[i].kind == UiDrawCommand::Kind::PopClip) --depth;
        if (depth == 0) safe = i + 1;
    }
    return safe;
}

}  // namespace

bool SceneRenderer::Before(const Point& a, const Point& b) {
    return a.canvas < b.canvas || (a.canvas == b.canvas && a.command < b.command);
}

bool SceneRenderer::SameStart(const Snapshot& k) const {
    return k.valid && k.viewport == m_renderer.Viewport() && k.clear == m_clear && k.first == m_first &&
           k.world == !m_occluded && (!k.world || k.scene == m_world);
}

bool SceneRenderer::Matches(const Snapshot& k) const {
    if (!SameStart(k)) return false;
    // A copy of a whole frame needs the same canvases; one of part of a frame needs the canvas it ends in.
    if (k.end.canvas >= k.screenCount ? m_screenCount != k.screenCount : k.end.canvas >= m_screenCount)
        return false;
    for (size_t i = m_first; i <= k.end.canvas && i < m_screenCount; ++i) {
        const CanvasList& kept = k.canvases[i - m_first];
        const CanvasList& now = *m_canvases[i];
        if (!(kept.size == now.size)) return false;
        if (i < k.end.canvas ? !(kept.list == now.list) : !SamePrefix(kept.list, now.list, k.end.command))
            return false;
    }
    return true;
}

std::optional<SceneRenderer::Point> SceneRenderer::Unchanged(const Snapshot& last) const {
    if (!SameStart(last)) return std::nullopt;
    const size_t kept = last.canvases.size();
    for (size_t i = m_first; i < m_screenCount; ++i) {
        if (i - m_first >= kept) return Point{i, 0};
        const CanvasList& was = last.canvases[i - m_first];
        const CanvasList& now = *m_canvases[i];
        if (!(was.size == now.size)) return Point{i, 0};
        if (!(was.list == now.list)) return Point{i, CommonClipFreePrefix(was.list, now.list)};
    }
    if (m_first + kept != m_screenCount) return Point{m_screenCount, 0};
    return Whole();
}

void SceneRenderer::Take(Snapshot& k, const Point& end) const {
    k.valid = true;
    k.viewport = m_renderer.Viewport();
    k.clear = m_clear;
    k.first = m_first;
    k.screenCount = m_screenCount;
    k.end = end;
    k.world = !m_occluded;
    if (k.world) {
        k.scene = m_world;
        k.scene.OwnCanvasLists(k.worldCanvases);
    } else {
        k.scene.Clear();
        k.worldCanvases.clear();
    }
    k.canvases.resize(std::min(end.canvas + 1, m_screenCount) - std::min(m_first, m_screenCount));
    for (size_t i = m_first; i < m_screenCount && i <= end.canvas; ++i) {
        CanvasList& copy = k.canvases[i - m_first];
        copy.size = m_canvases[i]->size;
        copy.list.Clear();
        const UiDrawList& now = m_canvases[i]->list;
        copy.list.Append(now, 0, i < end.canvas ? now.Commands().size() : end.command);
    }
}

void SceneRenderer::DrawRange(const Point& from, const Point& to) {
    for (size_t i = from.canvas; i < m_screenCount && i <= to.canvas; ++i) {
        const CanvasList& entry = *m_canvases[i];
        const size_t begin = i == from.canvas ? from.command : 0;
        const size_t end = i == to.canvas ? to.command : SIZE_MAX;
        if (!entry.list.Empty() && begin < std::min(end, entry.list.Commands().size()))
            m_renderer.DrawCanvas(entry.list, entry.size, begin, end);
    }
}

void SceneRenderer::Render(Scene& scene) {
    Collect(scene);
    // Start from the topmost canvas that hides everything under it (the
    // loading window over the quay): on a software rasteriser the hidden
    // layers would cost more than the visible ones.
    m_first = 0;
    for (size_t i = m_screenCount; i-- > 0;)
        if (CoversCanvas(m_canvases[i]->list, m_canvases[i]->size)) {
            m_first = i;
            break;
        }
    m_occluded = m_first > 0 || (m_screenCount > 0 && CoversCanvas(m_canvases[0]->list, m_canvases[0]->size));
    m_reuse = Reuse::None;
    m_keptNow = false;
    const Point start{m_first, 0}, whole = Whole();

    if (!m_renderer.CanKeep()) {
        m_renderer.BeginFrame(m_clear);
        if (!m_occluded) m_renderer.DrawScene(m_world);
        DrawRange(start, whole);
        m_renderer.EndFrame();
        return;
    }

    // The frame is drawn from the point up to which it is the same as the
    // kept copy (the world, the canvases and commands in drawing order): a
    // window moving over a still screen draws only itself, a frame that did
    // not change at all is only the copy. The copy is taken where this frame
    // stops agreeing with the one before, so only what stayed the same twice
    // in a row is kept: a part that changes every frame (the quay moving
    // under a window) never pays for a copy.
    const std::optional<Point> unchanged = Unchanged(m_previous);
    std::optional<Point> from;
    if (Matches(m_kept))
        from = m_kept.end;
    else
        m_kept.valid = false;
    m_renderer.BeginFrame(m_clear, !from);
    if (from && !m_renderer.Restore()) {
        from.reset();  // the copy was lost: draw it all
        m_kept.valid = false;
        m_renderer.BeginFrame(m_clear);
    }
    if (from) m_reuse = from->canvas >= m_screenCount ? Reuse::FrameRestored : Reuse::PartRestored;
    if (!from && !m_occluded) m_renderer.DrawScene(m_world);
    const Point drawFrom = from ? *from : start;
    if (unchanged && Before(drawFrom, *unchanged)) {
        DrawRange(drawFrom, *unchanged);
        m_keptNow = m_renderer.Keep();
        if (m_keptNow)
            Take(m_kept, *unchanged);
        else
            m_kept.valid = false;
        DrawRange(*unchanged, whole);
    } else if (Before(drawFrom, whole)) {
        DrawRange(drawFrom, whole);
    }
    if (m_reuse != Reuse::FrameRestored) Take(m_previous, whole);
    m_renderer.EndFrame();
}

}  // namespace engine
