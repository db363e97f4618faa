#include "engine/render/SceneRenderer.h"

#include <algorithm>

#include "engine/input/Screen.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"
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
    if (Camera* cam = scene.FindObjectOfType<Camera>()) {
        const Transform& t = cam->gameObject()->transform();
        m_world.camera = RenderCamera::Perspective(t.position(), t.rotation(), cam->fieldOfView, aspect,
                                                   cam->nearClip, cam->farClip);
        m_world.fog.enabled = cam->fog;
        m_world.fog.start = cam->fogStart;
        m_world.fog.end = cam->fogEnd;
        m_world.fog.color = cam->backgroundColor;
        m_clear = cam->backgroundColor;
    }
    for (MeshRenderer* mr : scene.FindObjectsOfType<MeshRenderer>()) {
        if (!mr->enabled()) continue;
        const Transform& t = mr->gameObject()->transform();
        m_world.AddMesh(mr->mesh, t.localToWorldMatrix(), mr->color);
        if (mr->shadowRadius > 0) {
            Vector3 p = t.position();
            p.y = 0.02f;
            m_world.AddShadow(p, mr->shadowRadius, mr->shadowStrength);
        }
    }

    // Layout is current: every root canvas lays itself out in LateUpdate.
    m_screenCount = 0;
    size_t worldCount = 0;
    for (Canvas* canvas : Canvas::SortingGroupsInDrawOrder()) {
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

// The index just past the last dimming mask at the top level of `list`: an
// untextured rectangle over the whole canvas, which a modal window puts under
// itself. 0 when there is none.
size_t MaskEnd(const UiDrawList& list, Vector2 size) {
    size_t end = 0;
    int clipDepth = 0;
    const auto& commands = list.Commands();
    for (size_t i = 0; i < commands.size(); ++i) {
        const UiDrawCommand& c = commands[i];
        if (c.kind == UiDrawCommand::Kind::PushClip)
            ++clipDepth;
        else if (c.kind == UiDrawCommand::Kind::PopClip)
            --clipDepth;
        if (c.kind != UiDrawCommand::Kind::Image || clipDepth > 0) continue;
        if (!c.image.sprite.empty() || c.image.type == ImageType::Filled || c.color.a <= 0) continue;
        if (!c.transform.IsAxisAligned()) continue;
        const Vector2 p0 = c.transform.Apply({c.rect.x, c.rect.y});
        const Vector2 p1 = c.transform.Apply({c.rect.xMax(), c.rect.yMax()});
        if (std::min(p0.x, p1.x) <= 0.5f && std::min(p0.y, p1.y) <= 0.5f &&
            std::max(p0.x, p1.x) >= size.x - 0.5f && std::max(p0.y, p1.y) >= size.y - 0.5f)
            end = i + 1;
    }
    return end;
}

bool SamePrefix(const UiDrawList& kept, const UiDrawList& now, size_t count) {
    const auto& a = kept.Commands();
    const auto& b = now.Commands();
    return a.size() == count && b.size() >= count && std::equal(a.begin(), a.end(), b.begin());
}

}  // namespace

bool SceneRenderer::Matches(const Snapshot& k, const FramePart& part) const {
    if (!k.valid || !(k.viewport == m_renderer.Viewport()) || !(k.clear == m_clear)) return false;
    if (k.world != !m_occluded || (k.world && !(k.scene == m_world))) return false;
    const size_t count = part.last < m_screenCount ? part.last - part.first + 1 : 0;
    if (k.canvases.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        const CanvasList& kept = k.canvases[i];
        const CanvasList& now = *m_canvases[part.first + i];
        if (!(kept.size == now.size)) return false;
        if (part.first + i < part.last ? !(kept.list == now.list)
                                       : !SamePrefix(kept.list, now.list, part.lastEnd))
            return false;
    }
    return true;
}

void SceneRenderer::Take(Snapshot& k, const FramePart& part) const {
    k.valid = true;
    k.viewport = m_renderer.Viewport();
    k.clear = m_clear;
    k.world = !m_occluded;
    // The copy's world canvases point at lists of its own: the renderer's are rebuilt every frame.
    k.scene.Clear();
    k.worldCanvases.clear();
    if (k.world) {
        k.scene.camera = m_world.camera;
        k.scene.light = m_world.light;
        k.scene.fog = m_world.fog;
        for (const MeshDraw& m : m_world.Meshes()) k.scene.AddMesh(m.mesh, m.world, m.tint);
        for (const BlobShadow& b : m_world.Shadows()) k.scene.AddShadow(b.position, b.radius, b.strength);
        k.worldCanvases.reserve(m_world.Canvases().size());
        for (const WorldCanvasDraw& c : m_world.Canvases()) {
            k.worldCanvases.push_back(c.list ? *c.list : UiDrawList{});
            k.scene.AddWorldCanvas(&k.worldCanvases.back(), c.canvasToWorld, c.pixelsPerUnit);
        }
    }
    k.canvases.clear();
    if (part.last >= m_screenCount) return;
    for (size_t i = part.first; i < part.last; ++i) k.canvases.push_back(*m_canvases[i]);
    CanvasList top;
    top.size = m_canvases[part.last]->size;
    top.list.Append(m_canvases[part.last]->list, 0, part.lastEnd);
    k.canvases.push_back(std::move(top));
}

void SceneRenderer::DrawCanvases(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        const CanvasList& entry = *m_canvases[i];
        if (!entry.list.Empty()) m_renderer.DrawCanvas(entry.list, entry.size);
    }
}

void SceneRenderer::Render(Scene& scene) {
    Collect(scene);
    // Start from the topmost canvas that hides everything under it (the
    // loading window over the quay): on a software rasteriser the hidden
    // layers would cost more than the visible ones.
    size_t first = 0;
    for (size_t i = m_screenCount; i-- > 0;)
        if (CoversCanvas(m_canvases[i]->list, m_canvases[i]->size)) {
            first = i;
            break;
        }
    m_occluded = first > 0 || (m_screenCount > 0 && CoversCanvas(m_canvases[0]->list, m_canvases[0]->size));
    m_reuse = Reuse::None;
    const bool canKeep = m_renderer.CanKeep();

    // A frame drawn from the same lists as the one before is kept whole; the
    // frames after it that are still the same are that copy, put back.
    const FramePart whole{first, m_screenCount > 0 ? m_screenCount - 1 : 0,
                          m_screenCount > 0 ? m_canvases[m_screenCount - 1]->list.Commands().size() : 0};
    const bool still = canKeep && Matches(m_previous, whole);
    if (still && m_frameKept) {
        m_renderer.BeginFrame(m_clear, false);
        if (m_renderer.Restore(Renderer::Kept::Frame)) {
            m_reuse = Reuse::FrameRestored;
            m_renderer.EndFrame();
            return;
        }
    }

    // Under the topmost dimming mask lie the world, the lower canvases and the
    // mask itself. While none of them changes (a window open over a still
    // screen, even while the window itself moves), that part of the frame is
    // put back from a copy instead of being drawn again: on a software
    // rasteriser it is most of the frame.
    FramePart under{first, m_screenCount, 0};
    if (canKeep)
        for (size_t i = m_screenCount; i-- > first;)
            if (const size_t end = MaskEnd(m_canvases[i]->list, m_canvases[i]->size); end > 0) {
                under = {first, i, end};
                break;
            }
    // Both copies are made only when their part came out the same twice in a
    // row: a part that changes every frame (the quay moving under a window)
    // would pay for a copy that is never used.
    if (under.lastEnd == 0) {
        m_backdrop.valid = m_backdropKept = false;
        m_renderer.BeginFrame(m_clear);
        if (!m_occluded) m_renderer.DrawScene(m_world);
        DrawCanvases(first, m_screenCount);
    } else {
        const CanvasList& masked = *m_canvases[under.last];
        const bool unchanged = Matches(m_backdrop, under);
        m_renderer.BeginFrame(m_clear, !(unchanged && m_backdropKept));
        if (unchanged && m_backdropKept && m_renderer.Restore(Renderer::Kept::Backdrop)) {
            m_reuse = Reuse::BackdropRestored;
        } else {
            if (unchanged && m_backdropKept)
                m_renderer.BeginFrame(m_clear);  // the copy was lost: draw it all
            if (!m_occluded) m_renderer.DrawScene(m_world);
            DrawCanvases(first, under.last);
            m_renderer.DrawCanvas(masked.list, masked.size, 0, under.lastEnd);
            if (unchanged) {
                m_backdropKept = m_renderer.Keep(Renderer::Kept::Backdrop);
                if (m_backdropKept) m_reuse = Reuse::BackdropKept;
            } else {
                Take(m_backdrop, under);
                m_backdropKept = false;
            }
        }
        m_renderer.DrawCanvas(masked.list, masked.size, under.lastEnd, SIZE_MAX);
        DrawCanvases(under.last + 1, m_screenCount);
    }

    if (still) {
        m_frameKept = m_renderer.Keep(Renderer::Kept::Frame);
    } else {
        m_frameKept = false;
        if (canKeep) Take(m_previous, whole);
    }
    m_renderer.EndFrame();
}

}  // namespace engine
