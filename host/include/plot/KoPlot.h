// Plotting: what a layout shows, drawn through the host's recording graphics and
// rendered with cairo to a PNG, PDF or SVG file. PLOT and `morvik --plot` both
// come here.
#pragma once

#include "KoStatus.h"
#include "ge/KoGePoint3d.h"

#include <string>

class KoDbDatabase;

namespace kohost {

enum class KoPlotFormat { kPng, kPdf, kSvg };

// The format an output file's extension asks for (case-insensitive); false for
// any other extension.
bool plotFormatOf(const std::wstring& path, KoPlotFormat& format);

struct KoPlotRequest {
    // A layout name, "Model" for model space; empty for the current layout.
    std::wstring layout;
    // The area: the extents of what the layout shows, or the window between two
    // corners (world points for model space, paper points for a layout), seen in
    // the layout's view.
    bool window = false;
    KoGePoint3d corner1, corner2;
    std::wstring output;
    // Also what the screen shows over the drawing in the viewports plotted (the transients
    // of a drag, temporary vectors), when the layout is the current document's current one.
    bool onScreen = false;
};

struct KoPlotResult {
    Kova::ErrorStatus status = Kova::eOk;
    std::wstring message; // why it failed, a sentence for the user
    std::wstring layout;  // the layout plotted, as the drawing names it
    int width = 0, height = 0; // page size: pixels for PNG, points otherwise
};

// The physical page: its long side in millimetres, and the PNG resolution.
inline constexpr double kPlotPageLongSideMm = 420.0;
inline constexpr int kPlotPngLongSidePixels = 1600;

// Plots the request's layout of the drawing. Nothing is written unless the
// whole plot succeeds; the file is replaced atomically.
KoPlotResult plotDrawing(KoDbDatabase* db, const KoPlotRequest& request);

} // namespace kohost
