// Build-time sprite atlas maker: rasterises SVG files with librsvg into one
// PNG and writes the JSON index the game's SpriteAtlas reads.
//
//   qs_atlas_builder --png OUT.png --json OUT.json [--scale S] [--width W] file.svg...
//
// Each sprite is named after its file (btn_green.svg -> "btn_green"). Its
// size in canvas units is the SVG's own width and height; it is rasterised
// at `scale` pixels per unit (2 by default, for high-DPI screens). Nine-slice
// insets come from a `data-slice` attribute on the root <svg> element, in
// canvas units and CSS order: "all", "vertical horizontal" or
// "top right bottom left". Sprites are padded so filtering and mipmaps never
// bleed between neighbours. Exit status is non-zero on any failure.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns a list of SVG files into one packed image and an index of where each sprite lies. Each
// file becomes an entry that gathers its data in stages: slice insets from the text, then size and
// pixels from rendering, then a position from packing. Rendering must come before packing, which
// needs the pixel sizes, and the insets can be checked against the sprite only once its size is
// known. Both outputs are written under temporary names and renamed at the end, so an error before
// then leaves an earlier atlas as it was.
struct Entry {
    std::string name;
    std::filesystem::path path;
    double width = 0, height = 0;     // canvas units
    double border[4] = {0, 0, 0, 0};  // left, bottom, right, top
    int pw = 0, ph = 0;               // pixels
    // Top left pixel of the sprite itself in the atlas, inside its padding; set by Pack.
    int x = 0, y = 0;
    // Rows follow each other without gaps, pw * 4 bytes each.
    std::vector<unsigned char> argb;  // cairo ARGB32, premultiplied
};

// Leaves `out` alone when the file cannot be opened. An empty file succeeds with empty text, which
// ParseSlice then rejects for want of a root element.
bool ReadText(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// The data-slice attribute of the root element, CSS shorthand order.
bool ParseSlice(const std::string& svg, Entry& e) {
    // A plain text search, not an XML parse: the tag runs from the first "<svg" to the next '>'.
    const size_t root = svg.find("<svg");
    if (root == std::string::npos) return false;
    const size_t end = svg.find('>', root);
    const std::string tag = svg.substr(root, end == std::string::npos ? std::string::npos : end - root);
    const size_t at = tag.find("data-slice=\"");
    // The attribute is optional; without it the insets stay at zero.
    if (at == std::string::npos) return true;
    const size_t start = at + std::strlen("data-slice=\"");
    const size_t close = tag.find('"', start);
    if (close == std::string::npos) return false;
    std::istringstream values(tag.substr(start, close - start));
    std::vector<double> v;
    double d;
    while (values >> d) v.push_back(d);
    if (v.empty() || v.size() > 4) return false;
    // Missing values are filled in as CSS does. "4 10" gives top and bottom 4, right and left 10,
    // stored as {10, 4, 10, 4} because border starts at the left and goes by the bottom.
    double top = v[0], right = v.size() > 1 ? v[1] : v[0], bottom = v.size() > 2 ? v[2] : v[0];
    double left = v.size() > 3 ? v[3] : right;
    e.border[0] = left;
    e.border[1] = bottom;
    e.border[2] = right;
    e.border[3] = top;
    for (double b : e.border)
        if (b < 0) return false;
    return true;
}

// Fills in the size and the pixels of the entry. Prints its own message on failure, so the caller
// only has to stop.
bool Rasterise(Entry& e, double scale) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(e.path.c_str(), &error);
    if (!handle) {
        std::fprintf(stderr, "atlas: cannot read %s: %s\n", e.path.c_str(), error ? error->message : "?");
        if (error) g_error_free(error);
        return false;
    }
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
        std::fprintf(stderr, "atlas: %s needs a width and height\n", e.path.c_str());
        g_object_unref(handle);
        return false;
    }
    e.width = w;
    e.height = h;
    // Rounded up so that a partial pixel at the edge is kept: 10.3 units at scale 2 is 20.6, hence
    // 21 pixels.
    e.pw = static_cast<int>(std::ceil(w * scale));
    e.ph = static_cast<int>(std::ceil(h * scale));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.pw, e.ph);
    cairo_t* cr = cairo_create(surface);
    // Uses the unrounded size, so the drawing is not stretched to fill the rounded-up surface.
    RsvgRectangle viewport{0, 0, w * scale, h * scale};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    if (ok) {
        // The surface has its own row length, so rows are copied one at a time into the tight
        // buffer.
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        e.argb.resize(static_cast<size_t>(e.pw) * e.ph * 4);
        for (int y = 0; y < e.ph; ++y)
            std::memcpy(&e.argb[static_cast<size_t>(y) * e.pw * 4], data + y * stride, e.pw * 4);
    } else {
        std::fprintf(stderr, "atlas: cannot render %s: %s\n", e.path.c_str(), error ? error->message : "?");
        if (error) g_error_free(error);
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

// Shelf packing, tallest first: good enough for a few dozen interface sprites.
int Pack(std::vector<Entry*>& entries, int width, int pad) {
    // With the tallest first, the first sprite on a shelf sets its height. Equal heights go by
    // name, which keeps the layout the same whatever the order of the arguments.
    std::sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) {
        return a->ph != b->ph ? a->ph > b->ph : a->name < b->name;
    });
    int x = 0, y = 0, shelf = 0;
    for (Entry* e : entries) {
        const int w = e->pw + 2 * pad, h = e->ph + 2 * pad;
        // Such a sprite would not fit even on an empty shelf; the caller reports the -1.
        if (w > width) return -1;
        // With width 1024 and pad 4, sprites 500 pixels wide take 508 each: two reach 1016 and the
        // third opens a new shelf.
        if (x + w > width) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        // Padding is on both sides of each sprite, so neighbours lie at least 2 * pad apart.
        e->x = x + pad;
        e->y = y + pad;
        x += w;
        shelf = std::max(shelf, h);
    }
    // The height is rounded up to a power of two: 300 used rows give 512. The width stays as the
    // caller gave it.
    int height = 1;
    while (height < y + shelf) height *= 2;
    return height;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path pngPath, jsonPath;
    double scale = 2;
    int width = 1024;
    std::vector<Entry> entries;
    // An option given last, without its value, falls through to the unknown argument branch.
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--png" && i + 1 < argc)
            pngPath = argv[++i];
        else if (a == "--json" && i + 1 < argc)
            jsonPath = argv[++i];
        else if (a == "--scale" && i + 1 < argc)
            scale = std::atof(argv[++i]);
        else if (a == "--width" && i + 1 < argc)
            width = std::atoi(argv[++i]);
        else if (a.size() > 4 && a.substr(a.size() - 4) == ".svg") {
            Entry e;
            e.path = a;
            e.name = e.path.stem().string();
            entries.push_back(std::move(e));
        } else {
            std::fprintf(stderr, "atlas: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    // atof and atoi return 0 for text that is not a number, so these range checks reject that too.
    if (pngPath.empty() || jsonPath.empty() || entries.empty() || scale <= 0 || width < 64) {
        std::fprintf(
            stderr,
            "usage: qs_atlas_builder --png OUT.png --json OUT.json [--scale S] [--width W] file.svg...\n");
        return 2;
    }
    // Sorting puts equal names side by side, so comparing neighbours finds them all. Names must be
    // unique because they are the keys of the index: a/x.svg and b/x.svg would both be "x".
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].name == entries[i - 1].name) {
            std::fprintf(stderr, "atlas: two sprites are called %s\n", entries[i].name.c_str());
            return 1;
        }
    for (Entry& e : entries) {
        std::string text;
        if (!ReadText(e.path, text)) {
            std::fprintf(stderr, "atlas: cannot read %s\n", e.path.c_str());
            return 1;
        }
        if (!ParseSlice(text, e)) {
            std::fprintf(stderr, "atlas: %s has a bad data-slice attribute\n", e.path.c_str());
            return 1;
        }
        if (!Rasterise(e, scale)) return 1;
        // Both sides are in canvas units, whatever the scale. Opposite insets may meet but not
        // overlap.
        if (e.border[0] + e.border[2] > e.width || e.border[1] + e.border[3] > e.height) {
            std::fprintf(stderr, "atlas: the slice of %s is larger than the sprite\n", e.path.c_str());
            return 1;
        }
    }
    // Pack sorts these pointers and writes positions through them, leaving the entries in name
    // order. The vector must not grow from here on, or the pointers would dangle.
    std::vector<Entry*> order;
    for (Entry& e : entries) order.push_back(&e);
    // Four pixels of clear space around each sprite: enough for two mipmap levels.
    const int pad = 4;
    const int height = Pack(order, width, pad);
    if (height < 0) {
        std::fprintf(stderr, "atlas: a sprite is wider than the atlas\n");
        return 1;
    }

    // Compose, turning cairo's premultiplied BGRA words into straight RGBA bytes for PNG.
    cairo_surface_t* atlas = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(atlas);
    unsigned char* dst = cairo_image_surface_get_data(atlas);
    const int stride = cairo_image_surface_get_stride(atlas);
    // Whatever no sprite covers, padding included, stays fully transparent.
    std::memset(dst, 0, static_cast<size_t>(stride) * height);
    for (const Entry& e : entries)
        for (int y = 0; y < e.ph; ++y)
            std::memcpy(dst + static_cast<size_t>(e.y + y) * stride + e.x * 4,
                        &e.argb[static_cast<size_t>(y) * e.pw * 4], e.pw * 4);
    // Tells cairo that the pixels were changed without its drawing calls, before it reads them
    // again.
    cairo_surface_mark_dirty(atlas);
    std::error_code ec;
    // An error here is not tested at once: if the directory is missing, the write into it fails
    // and is reported.
    if (pngPath.has_parent_path()) std::filesystem::create_directories(pngPath.parent_path(), ec);
    if (jsonPath.has_parent_path()) std::filesystem::create_directories(jsonPath.parent_path(), ec);
    // cairo writes straight (unpremultiplied) alpha, as PNG requires.
    const std::string tmpPng = pngPath.string() + ".tmp";
    const cairo_status_t st = cairo_surface_write_to_png(atlas, tmpPng.c_str());
    cairo_surface_destroy(atlas);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "atlas: cannot write %s: %s\n", pngPath.c_str(), cairo_status_to_string(st));
        return 1;
    }

    nlohmann::json doc;
    // The bare file name, so the index does not depend on where the build put the image.
    doc["image"] = pngPath.filename().string();
    doc["width"] = width;
    doc["height"] = height;
    doc["scale"] = scale;
    nlohmann::json sprites = nlohmann::json::object();
    for (const Entry& e : entries) {
        nlohmann::json s;
        // x, y, w and h are atlas pixels, while width and height are canvas units: a 32.5 unit
        // wide sprite at scale 2 has w 65 and width 32.5.
        s["x"] = e.x;
        s["y"] = e.y;
        s["w"] = e.pw;
        s["h"] = e.ph;
        s["width"] = e.width;
        s["height"] = e.height;
        // Left out when all four insets are zero, so a reader must treat it as optional.
        if (e.border[0] > 0 || e.border[1] > 0 || e.border[2] > 0 || e.border[3] > 0)
            s["border"] = {e.border[0], e.border[1], e.border[2], e.border[3]};
        sprites[e.name] = s;
    }
    doc["sprites"] = sprites;
    const std::string tmpJson = jsonPath.string() + ".tmp";
    {
        // The enclosing block closes the stream before the file is renamed.
        std::ofstream out(tmpJson, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << "\n";
        if (!out) {
            std::fprintf(stderr, "atlas: cannot write %s\n", jsonPath.c_str());
            return 1;
        }
    }
    std::filesystem::rename(tmpPng, pngPath, ec);
    // The index moves only after its image has, and one error code covers both steps.
    if (!ec) std::filesystem::rename(tmpJson, jsonPath, ec);
    if (ec) {
        std::fprintf(stderr, "atlas: cannot move the atlas into place: %s\n", ec.message().c_str());
        return 1;
    }
    std::printf("atlas: %zu sprites into %dx%d (%s)\n", entries.size(), width, height, pngPath.c_str());
    return 0;
}
