/*
 * Reads and writes PNG files as RGBA8 pixels and flips or premultiplies them in place. Loading
 * forces four channels, so the row arithmetic in the other methods can rely on four bytes per
 * pixel and rows without padding. Saving goes through a temporary name, and a failed load leaves
 * the bitmap as it was.
 */
#include "engine/render/Bitmap.h"

#include <string>
#include <system_error>

#include "engine/core/Log.h"

// The stb implementations live here and nowhere else; static so they can never
// clash with another copy linked into the same program.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

// Negative sizes become 0 and give an empty bitmap. The pixel count uses the already clamped
// members, so they must stay declared before m_pixels. Pixels start as transparent black.
Bitmap::Bitmap(int width, int height)
    : m_width(width > 0 ? width : 0),
      m_height(height > 0 ? height : 0),
      m_pixels(static_cast<size_t>(m_width) * m_height * 4, 0) {}

void Bitmap::FlipVertical() {
    const size_t row = static_cast<size_t>(m_width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends inwards. With 5 rows, 0 and 4 then 1 and 3 change places and the
    // middle row stays.
    for (int y = 0; y < m_height / 2; ++y) {
        uint8_t* a = m_pixels.data() + y * row;
        uint8_t* b = m_pixels.data() + (m_height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
}

void Bitmap::Premultiply() {
    // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255 keeps a
    // colour unchanged and alpha 0 clears it. Calling this twice would multiply by alpha twice.
    for (size_t i = 0; i + 3 < m_pixels.size(); i += 4) {
        const unsigned a = m_pixels[i + 3];
        for (size_t c = 0; c < 3; ++c)
            m_pixels[i + c] = static_cast<uint8_t>((m_pixels[i + c] * a + 127) / 255);
    }
}

bool Bitmap::LoadPng(const std::filesystem::path& path) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        Log::Error("Bitmap: cannot load \"" + path.string() + "\": " + stbi_failure_reason());
        return false;
    }
    m_width = w;
    m_height = h;
    m_pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

bool Bitmap::SavePng(const std::filesystem::path& path) const {
    if (Empty()) {
        Log::Error("Bitmap: nothing to write to \"" + path.string() + "\"");
        return false;
    }
    std::error_code ec;
    // An error here is not checked, because the write below then fails and reports it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    const auto tmp = path.string() + ".tmp";
    if (!stbi_write_png(tmp.c_str(), m_width, m_height, 4, m_pixels.data(), m_width * 4)) {
        Log::Error("Bitmap: cannot write \"" + path.string() + "\"");
        std::filesystem::remove(tmp, ec);
        return false;
    }
    // The target changes only once the whole picture is written, so a failed write leaves the old
    // file in place.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        Log::Error("Bitmap: cannot write \"" + path.string() + "\": " + ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
