// Putting a plot scene on paper with cairo: the page white, every visible
// primitive in its printed colour and lineweight, viewports clipped to their frames.
#include "KoPlotScene.h"

#include "KoText.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace kohost {

namespace {

// Curves are flattened finer than the eye or the printer sees.
constexpr double kChordPixels = 0.25;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

void addPaths(cairo_t* cr, const KoGiProjected& pr)
{
    for (const auto& path : pr.paths) {
        if (path.empty())
            continue;
        cairo_move_to(cr, path[0].x, path[0].y);
        if (path.size() == 1) {
            // A point prints as a dot: a round cap on a segment of no length.
            cairo_line_to(cr, path[0].x, path[0].y);
            continue;
        }
        for (std::size_t i = 1; i < path.size(); ++i)
            cairo_line_to(cr, path[i].x, path[i].y);
        if (pr.closed)
            cairo_close_path(cr);
    }
}

// Text in the host's text model: cap height as the text height, a fixed advance of
// 0.6 heights per character, slanted by the oblique angle.
void drawText(cairo_t* cr, const KoGiProjected& pr)
{
    if (pr.textString.empty() || !(pr.textHeight > 0.0))
        return;
    const std::string text = toUtf8(pr.textString);
    cairo_save(cr);
    cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 1.0);
    cairo_text_extents_t cap, all;
    cairo_text_extents(cr, "H", &cap);
    cairo_text_extents(cr, text.c_str(), &all);
    if (cap.height > 0.0 && all.x_advance > 0.0) {
        const double size = pr.textHeight / cap.height;
        const double width = 0.6 * pr.textHeight * pr.textWidthFactor * double(pr.textString.size());
        const double sx = width / (all.x_advance * size);
        const double oblique = pr.source ? pr.source->text.oblique : 0.0;
        cairo_translate(cr, pr.textPosition.x, pr.textPosition.y);
        cairo_rotate(cr, -pr.textAngle);
        cairo_matrix_t shear;
        cairo_matrix_init(&shear, sx, 0.0, -std::tan(oblique), 1.0, 0.0, 0.0);
        cairo_transform(cr, &shear);
        cairo_set_font_size(cr, size);
        cairo_move_to(cr, 0.0, 0.0);
        cairo_show_text(cr, text.c_str());
    }
    cairo_restore(cr);
}

void drawPass(cairo_t* cr, const KoPlotPass& pass, const KoPlotLayers& layers, double unitsPerMm, double thinnest)
{
    cairo_save(cr);
    if (pass.clipped) {
        cairo_rectangle(cr, std::min(pass.clipX0, pass.clipX1), std::min(pass.clipY0, pass.clipY1),
                        std::fabs(pass.clipX1 - pass.clipX0), std::fabs(pass.clipY1 - pass.clipY0));
        cairo_clip(cr);
    }
    for (const KoGiProjected& pr : projectToView(pass.recording, pass.view, kChordPixels)) {
        const KoPlotLook look = layers.look(*pr.source, pass.frozenLayers);
        if (!look.visible)
            continue;
        cairo_set_source_rgb(cr, look.r / 255.0, look.g / 255.0, look.b / 255.0);
        if (pr.isText) {
            drawText(cr, pr);
            continue;
        }
        cairo_set_line_width(cr, std::max(look.lineWeightMm * unitsPerMm, thinnest));
        addPaths(cr, pr);
        if (pr.filled)
            cairo_fill_preserve(cr);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

} // namespace

bool renderPlotScene(const KoPlotScene& scene, const KoPlotLayers& layers, std::string& bytes, std::wstring& why)
{
    bytes.clear();
    Surface surface;
    switch (scene.format) {
    case KoPlotFormat::kPng:
        surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, scene.width, scene.height));
        break;
    case KoPlotFormat::kPdf:
        surface.reset(cairo_pdf_surface_create_for_stream(appendBytes, &bytes, scene.width, scene.height));
        break;
    case KoPlotFormat::kSvg:
        surface.reset(cairo_svg_surface_create_for_stream(appendBytes, &bytes, scene.width, scene.height));
        break;
    }
    if (!surface || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        why = L"the page cannot be made (" +
              fromUtf8(cairo_status_to_string(surface ? cairo_surface_status(surface.get()) : CAIRO_STATUS_NO_MEMORY)) +
              L")";
        return false;
    }
    {
        Context cr(cairo_create(surface.get()));
        cairo_set_source_rgb(cr.get(), 1.0, 1.0, 1.0);
        cairo_paint(cr.get());
        cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
        // One device pixel is the finest line a raster shows.
        const double thinnest = scene.format == KoPlotFormat::kPng ? 1.0 : 0.0;
        for (const KoPlotPass& pass : scene.passes)
            drawPass(cr.get(), pass, layers, scene.unitsPerMm, thinnest);
        if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
            why = L"drawing failed (" + fromUtf8(cairo_status_to_string(cairo_status(cr.get()))) + L")";
            return false;
        }
    }
    if (scene.format == KoPlotFormat::kPng) {
        cairo_surface_flush(surface.get());
        if (cairo_surface_write_to_png_stream(surface.get(), appendBytes, &bytes) != CAIRO_STATUS_SUCCESS) {
            why = L"the image cannot be encoded";
            return false;
        }
    }
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        why = L"the page cannot be finished (" + fromUtf8(cairo_status_to_string(cairo_surface_status(surface.get()))) +
              L")";
        return false;
    }
    return true;
}

} // namespace kohost

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, which cairo's text goes through, keeps its font configuration to the end
// of the process on purpose; the leak checker is told so rather than every program.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif
