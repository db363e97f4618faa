#pragma once
// The desktop window: SDL2 with an OpenGL ES 3.0 context. It opens portrait
// at the logical size (720x1280 unless told), scaled down to fit the screen,
// is resizable, honours high-DPI (the drawable may be larger than the window)
// and presents with vsync.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/GpuContext.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/RenderTarget.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Quayside";
    int logicalWidth = 720;
    int logicalHeight = 1280;
    // Multisampling of the frame on a GPU; 0 for none. The window itself is
    // single-sampled: the frame is drawn into a multisampled target and
    // resolved into it at Present. A software rasteriser draws single-sampled
    // instead (4x the fill, and a slow first swap, for edges a 720x1280
    // portrait screen hardly shows) unless `multisampleInSoftware`.
    int samples = 4;
    bool vsync = true;
    bool multisampleInSoftware = false;
};

class SdlWindowContext final : public GpuContext {
public:
    // Null (with the reason logged) when there is no display or no GLES 3 context.
    static std::unique_ptr<SdlWindowContext> Create(const WindowOptions& options = {});
    ~SdlWindowContext() override;
    SdlWindowContext(const SdlWindowContext&) = delete;
    SdlWindowContext& operator=(const SdlWindowContext&) = delete;

    const char* BackendName() const override { return "sdl-window"; }
    IntSize DrawableSize() const override;
    IntSize WindowSize() const override;
    // The multisampled target when there is one (kept at the drawable's
    // size); on a software rasteriser a BGRA target of our own, so that the
    // interface can go to its colour without depth (InterfaceFramebuffer);
    // else the window's own framebuffer. Either is copied into the window at
    // Present.
    uint32_t Framebuffer() const override;
    uint32_t InterfaceFramebuffer() const override;
    int Samples() const override { return m_samples; }
    // Refreshes a second of the display the window is on; 0 when SDL cannot tell.
    int RefreshRate() const;
    bool MakeCurrent() override;
    void Present() override;
    bool ReadPixels(Bitmap& out) override;

    // Takes every pending event: input and focus go to the engine (SdlInput),
    // then to `listener` when there is one. False once the player closed the
    // window.
    bool PumpEvents(const std::function<void(const SDL_Event&)>& listener = {});
    SDL_Window* Window() const { return m_window; }

private:
    struct PrivateTag {
        explicit PrivateTag() = default;
    };

public:
    explicit SdlWindowContext(PrivateTag) {}

private:
    // The target drawn into, sized to the drawable; null when that is the window itself.
    const RenderTarget* Target() const;
    void CopyIntoWindow();

    SDL_Window* m_window = nullptr;
    SdlInput m_input;
    int m_samples = 0;
    // What the frame is drawn into when not the window itself: multisampled
    // on a GPU, BGRA on a software rasteriser. It follows the drawable's size.
    mutable RenderTarget m_target;
    RenderTarget m_resolved;  // single-sampled step between a multisampled target and the window
    bool m_ownTarget = false;
    void* m_glContext = nullptr;  // SDL_GLContext
    bool m_quit = false;
};

}  // namespace engine
