#pragma once
// The desktop window: SDL2 with an OpenGL ES 3.0 context. It opens portrait
// at the logical size (720x1280 unless told), scaled down to fit the screen,
// is resizable, honours high-DPI (the drawable may be larger than the window)
// and presents with vsync.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/GpuContext.h"

union SDL_Event;
struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Quayside";
    int logicalWidth = 720;
    int logicalHeight = 1280;
    int samples = 4;  // multisampling of the window's framebuffer; 0 for none
    bool vsync = true;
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
    uint32_t Framebuffer() const override { return 0; }
    bool MakeCurrent() override;
    void Present() override;
    bool ReadPixels(Bitmap& out) override;

    // Hands every pending event to `listener` (input lives elsewhere); false
    // once the player asked to quit.
    bool PumpEvents(const std::function<void(const SDL_Event&)>& listener = {});
    SDL_Window* Window() const { return m_window; }

private:
    struct PrivateTag {
        explicit PrivateTag() = default;
    };

public:
    explicit SdlWindowContext(PrivateTag) {}

private:
    SDL_Window* m_window = nullptr;
    void* m_glContext = nullptr;  // SDL_GLContext
    bool m_quit = false;
};

}  // namespace engine
