#pragma once
// An RGBA8 picture in memory, top row first: what a screenshot reads back and
// what the sprite atlas loads. PNG in and out through stb_image.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_width <= 0 || m_height <= 0; }
    std::vector<uint8_t>& Pixels() { return m_pixels; }
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }
    // Pointer to the pixel at (x, y), y counted from the top row.
    const uint8_t* At(int x, int y) const {
        return m_pixels.data() + (static_cast<size_t>(y) * m_width + x) * 4;
    }
    uint8_t* At(int x, int y) { return m_pixels.data() + (static_cast<size_t>(y) * m_width + x) * 4; }

    void FlipVertical();
    // Colour channels multiplied by alpha, so filtering never darkens edges.
    void Premultiply();

    // False (and a logged error) when the file cannot be read or decoded.
    bool LoadPng(const std::filesystem::path& path);
    // Writes atomically enough for screenshots: a temporary file renamed over the target.
    bool SavePng(const std::filesystem::path& path) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint8_t> m_pixels;
};

}  // namespace engine
