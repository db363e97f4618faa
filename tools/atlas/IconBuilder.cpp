// Build-time icon maker for the installable web page: one of the game's own
// SVG sprites centred on a rounded square of the sea's colour, as a PNG of
// the requested size.
//
//   qs_icon_builder --out icon-512.png --size 512 [--maskable] sprite.svg
//
// A maskable icon fills the whole square (the platform cuts its own shape)
// and keeps the sprite inside the middle 60%, the area every mask leaves
// whole; the plain icon has rounded corners of its own. Exit status is
// non-zero on any failure.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void RoundedSquare(cairo_t* cr, double size, double radius) {
    const double r = radius;
    cairo_new_sub_path(cr);
    cairo_arc(cr, size - r, r, r, -M_PI / 2, 0);
    cairo_arc(cr, size - r, size - r, r, 0, M_PI / 2);
    cairo_arc(cr, r, size - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out, svg;
    int size = 0;
    bool maskable = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--size" && i + 1 < argc)
            size = std::atoi(argv[++i]);
        else if (a == "--maskable")
            maskable = true;
        else if (a.size() > 4 && a.substr(a.size() - 4) == ".svg")
            svg = a;
        else {
            std::fprintf(stderr, "icon: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    if (out.empty() || svg.empty() || size < 16 || size > 4096) {
        std::fprintf(stderr, "usage: qs_icon_builder --out OUT.png --size N [--maskable] sprite.svg\n");
        return 2;
    }

    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &error);
    if (!handle) {
        std::fprintf(stderr, "icon: cannot read %s: %s\n", svg.c_str(), error ? error->message : "?");
        if (error) g_error_free(error);
        return 1;
    }
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
        std::fprintf(stderr, "icon: %s needs a width and height\n", svg.c_str());
        g_object_unref(handle);
        return 1;
    }

    const double s = size;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    // The sea behind the quay: a vertical gradient from the surface to the deep.
    cairo_pattern_t* sea = cairo_pattern_create_linear(0, 0, 0, s);
    cairo_pattern_add_color_stop_rgb(sea, 0, 0x3f / 255.0, 0xa9 / 255.0, 0xe0 / 255.0);
    cairo_pattern_add_color_stop_rgb(sea, 1, 0x1d / 255.0, 0x5f / 255.0, 0x9e / 255.0);
    if (maskable)
        cairo_rectangle(cr, 0, 0, s, s);
    else
        RoundedSquare(cr, s, s * 0.18);
    cairo_set_source(cr, sea);
    cairo_fill(cr);
    cairo_pattern_destroy(sea);

    // The sprite, scaled to keep its proportions inside the safe area.
    const double area = s * (maskable ? 0.6 : 0.74);
    const double scale = std::min(area / w, area / h);
    RsvgRectangle viewport{(s - w * scale) / 2, (s - h * scale) / 2, w * scale, h * scale};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    g_object_unref(handle);
    if (!ok) {
        std::fprintf(stderr, "icon: cannot render %s: %s\n", svg.c_str(), error ? error->message : "?");
        if (error) g_error_free(error);
        cairo_surface_destroy(surface);
        return 1;
    }
    std::error_code ec;
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
    const std::string tmp = out.string() + ".tmp";
    const cairo_status_t st = cairo_surface_write_to_png(surface, tmp.c_str());
    cairo_surface_destroy(surface);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "icon: cannot write %s: %s\n", out.c_str(), cairo_status_to_string(st));
        return 1;
    }
    std::filesystem::rename(tmp, out, ec);
    if (ec) {
        std::fprintf(stderr, "icon: cannot move %s into place: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
