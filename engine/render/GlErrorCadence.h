#pragma once
// When the renderer reads GL errors; no GL here, so headers can hold it.

namespace engine {

// How many frames pass between reads of glGetError by the per-frame passes.
// In a browser every read waits for the GPU process, so there the passes leave
// it and the renderer reads once every 60 frames at a frame's end: GL errors
// stay set until read, so none is lost, only the name of the pass that caused
// it. On the desktop every pass reads after itself.
#ifdef __EMSCRIPTEN__
inline constexpr int kFramesPerGlCheck = 60;
#else
inline constexpr int kFramesPerGlCheck = 1;
#endif

// True when each per-frame pass checks for GL errors after itself.
constexpr bool GlCheckEachPass() {
    return kFramesPerGlCheck <= 1;
}

// Counts frame ends and says which is due to read the errors: every one at a
// period of 1 or less, else the period's last frame of each period.
class GlFrameCheck {
public:
    explicit GlFrameCheck(int framesPerCheck = kFramesPerGlCheck) : m_period(framesPerCheck) {}
    bool Due() {
        if (++m_frames < m_period) return false;
        m_frames = 0;
        return true;
    }

private:
    int m_period;
    int m_frames = 0;
};

}  // namespace engine
