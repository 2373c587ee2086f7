// TRANSIENTS: what the screen shows over the drawing (the transients of a drag, monitors and
// previews, and temporary vectors), one line each, for a person or a script to read.
#include "KoCmdScreen.h"

#include "../plot/KoPlotScene.h"
#include "KoCmdSupport.h"
#include "KoFormat.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbDatabase.h"
#include "ed/KoEdIo.h"
#include "ed/jig/KoEdView.h"
#include "ed/jig/KoGiTransientManager.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace kohost {

namespace {

const wchar_t* modeName(KoGiTransientDrawingMode mode)
{
    switch (mode) {
    case kKoGiMain:
        return L"main";
    case kKoGiSprite:
        return L"sprite";
    case kKoGiDirectShortTerm:
        return L"short-term";
    case kKoGiHighlight:
        return L"highlight";
    case kKoGiDirectTopmost:
        return L"topmost";
    case kKoGiContrast:
        return L"contrast";
    default:
        return L"?";
    }
}

std::wstring pointText(const KoGePoint3d& p)
{
    return formatWide(L"%.4f,%.4f,%.4f", p.x, p.y, p.z);
}

// A true colour prints as its three components, such as "255,0,0", and an indexed one as its
// number. A colour that is neither prints as 7.
std::wstring colorText(const KoCmColor& c)
{
    if (c.isByColor())
        return formatWide(L"%d,%d,%d", c.red(), c.green(), c.blue());
    return std::to_wstring(c.isByACI() ? c.colorIndex() : 7);
}

// The kind of a primitive and where it is.
std::wstring shapeText(const KoGiPrimitive& p)
{
    switch (p.kind) {
    case KoGiPrimitiveKind::Text:
        return L"text \"" + p.text.string + L"\" at " + pointText(p.text.position) + L" height " +
               formatWide(L"%.4f", p.text.height);
    case KoGiPrimitiveKind::Arc: {
        const KoGeCircArc3d& a = p.arc;
        // A sweep of a full turn makes it a circle. The 1e-12 allows for rounding in the angles,
        // so a sweep a hair under 2 pi still counts. From 0 to pi is an arc, and its two end
        // points are then printed as well.
        const bool full = std::fabs(a.endAng() - a.startAng()) >= 2 * M_PI - 1e-12;
        std::wstring s = (full ? L"circle at " : L"arc at ") + pointText(a.center()) + L" radius " +
                         formatWide(L"%.4f", a.radius());
        if (!full)
            s += L" from " + pointText(a.startPoint()) + L" to " + pointText(a.endPoint());
        return s;
    }
    case KoGiPrimitiveKind::Shell:
    case KoGiPrimitiveKind::Mesh:
        return std::wstring(p.kind == KoGiPrimitiveKind::Shell ? L"shell" : L"mesh") + L" of " +
               std::to_wstring(p.points.size()) + L" points";
    default: {
        // Indexed by the numeric value of the kind, so the table has to follow the order of
        // KoGiPrimitiveKind and change with it. The blank entries hold places 2 to 5, which puts
        // xline at 6 and ray at 7.
        static const wchar_t* const names[] = {L"polyline", L"polygon", L"", L"", L"", L"", L"xline", L"ray"};
        std::wstring s = names[static_cast<int>(p.kind)];
        s += L":";
        for (const KoGePoint3d& q : p.points)
            s += L" " + pointText(q);
        return s;
    }
    }
}

} // namespace

void cmdTransients()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    const KoPlotLayers layers(db);
    // The transient manager is asked for its whole list, so entries are matched against this
    // serial to keep to the current document. The temporary vectors are taken as they come,
    // without such a test.
    const std::uint64_t doc = documentSerial(curDoc());
    const auto& transients = kogiGetTransientManager()->transients();
    // Viewports with something to show, from transients and vectors alike. The set drops repeats
    // and sorts, so transients in 5 and 2 and a vector in 2 give one block of lines for 2 and then
    // one for 5.
    std::set<int> viewports;
    for (const auto& t : transients)
        if (t.document == doc)
            for (const auto& s : t.shown)
                viewports.insert(s.viewport);
    for (const KoGrDrawVector& v : grDrawVectors())
        viewports.insert(v.viewport);
    int lines = 0;
    for (int vp : viewports) {
        int number = 0;
        for (const auto& t : transients) {
            if (t.document != doc)
                continue;
            // Counted before asking whether the transient shows in this viewport, so it keeps its
            // number throughout the listing. The second transient of the document is number 2 in
            // viewport 3 even if the first is not shown there.
            ++number;
            for (const auto& s : t.shown)
                if (s.viewport == vp)
                    for (const KoGiPrimitive& p : s.graphics) {
                        // One line for each primitive: a transient drawn with three primitives
                        // gives three lines with the same number. The strings behind c_str() are
                        // temporaries that live until the whole call ends, which is long enough
                        // for the formatting.
                        hostWrite(formatWide(L"\nViewport %d transient %d (%s) colour %s %s", vp, number,
                                             modeName(t.mode), colorText(layers.color(p)).c_str(),
                                             shapeText(p).c_str()));
                        ++lines;
                    }
        }
        for (const KoGrDrawVector& v : grDrawVectors())
            if (v.viewport == vp) {
                // A colour of -1 is written as "inverse"; other values print as their number.
                hostWrite(formatWide(L"\nViewport %d vector colour %s%s: %s %s", vp,
                                     v.color == -1 ? L"inverse" : std::to_wstring(v.color).c_str(),
                                     v.highlight ? L" highlighted" : L"", pointText(v.from).c_str(),
                                     pointText(v.to).c_str()));
                ++lines;
            }
    }
    // The total counts the lines written, not the transients, and a primitive shown in two
    // viewports counts twice.
    hostWrite(lines ? formatWide(L"\n%d shown over the drawing.\n", lines)
                    : std::wstring(L"\nNothing is shown over the drawing.\n"));
}

} // namespace kohost
