// PLOT: a layout (model space or a paper layout) to a PNG, PDF or SVG file.
#include "KoCmdPlot.h"

#include "KoCmdSupport.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbLayout.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdIo.h"
#include "plot/KoPlot.h"

#include <filesystem>

namespace kohost {

namespace {

// The layout to plot, as the drawing names it; false when the user stopped or named none.
bool askLayout(KoDbDatabase* db, std::wstring& name)
{
    // The loop ends in one of three ways: a stop, an empty reply that takes the active layout, or
    // a typed name. Only "?" goes round again, after the names are listed; a name the drawing
    // lacks ends the command instead of asking once more.
    KoDbLayoutManager* lm = kodbLayoutManager();
    const std::wstring current = lm->findActiveLayout(true, db);
    for (;;) {
        std::wstring typed;
        KoAsk a = askText(L"\nEnter a layout name or [?] <" + current + L">: ", typed);
        if (a == KoAsk::kStop)
            return false;
        if (a == KoAsk::kNone) {
            name = current;
            return true;
        }
        if (typed == L"?") {
            writeLayoutNames(db);
            continue;
        }
        KoDbObjectPointer<KoDbLayout> layout(lm->findLayoutNamed(typed.c_str(), db), KoDb::kForRead);
        if (layout.openStatus() != Kova::eOk) {
            hostWrite(L"\nThe drawing has no layout \"" + typed + L"\": nothing is plotted.\n");
            return false;
        }
        // The name is read back from the layout itself, so the request and the default file name
        // carry the layout's own spelling and not the one typed.
        name = layout->layoutName();
        return true;
    }
}

// Fills in the area part of the request and returns false when the user stops. Enter or Extents
// returns true with the window fields untouched, so the request keeps the defaults it was made
// with.
bool askArea(KoPlotRequest& request)
{
    std::wstring kw;
    KoAsk a = askKeyword(L"\nEnter plot area [Extents/Window] <Extents>: ", L"Extents Window", kw);
    if (a == KoAsk::kStop)
        return false;
    if (a == KoAsk::kNone || kw != L"Window")
        return true;
    request.window = true;
    if (askPoint(L"\nSpecify first corner of the plot window: ", request.corner1) != KoAsk::kValue)
        return false;
    // askPoint hands back world coordinates, while koedGetCorner works in the user's coordinate
    // system. The first corner is therefore turned into user coordinates as the base of the rubber
    // box, and the second is turned back, so both corners in the request are world points.
    kods_point first{}, second{};
    toUcs(request.corner1, first);
    if (askResult(koedGetCorner(first, L"\nSpecify opposite corner: ", second)) != KoAsk::kValue)
        return false;
    request.corner2 = fromUcs(second);
    return true;
}

// Builds the path offered on Enter: the drawing's path without its extension, a dash, the layout
// name and ".png". A drawing "/jobs/plan.x" with layout "A/B" gives "/jobs/plan-A_B.png". A
// document with no file name lends its title, and without a document the base is "plot".
std::wstring defaultOutput(KoApDocument* doc, const std::wstring& layout)
{
    std::filesystem::path base(toUtf8(doc && *doc->fileName() ? doc->fileName() : doc ? doc->docTitle() : L"plot"));
    base.replace_extension();
    // A layout name may hold what a file name cannot.
    std::wstring name = layout;
    for (wchar_t& c : name)
        if (c == L'/' || c == L'\\' || c == L':')
            c = L'_';
    return fromUtf8(base.string()) + L"-" + name + L".png";
}

} // namespace

void cmdPlot()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    KoPlotRequest request;
    // Run inside another command, the plot shows what that command shows on screen.
    request.onScreen = (cmdActiveBits() & 2) != 0;
    if (!askLayout(db, request.layout) || !askArea(request))
        return;
    const std::wstring def = defaultOutput(curDoc(), request.layout);
    std::wstring path;
    KoAsk a = askText(L"\nEnter file name to plot to <" + def + L">: ", path);
    if (a == KoAsk::kStop)
        return;
    // Enter takes the default as it is. A typed path goes through outputFilePath, which adds
    // ".png" only when no extension was typed, so "a.pdf" keeps its own extension.
    path = a == KoAsk::kNone ? def : outputFilePath(path, def, L".png");
    request.output = path;
    const KoPlotResult r = plotDrawing(db, request);
    if (r.status != Kova::eOk) {
        hostWrite(L"\n" + r.message + L"\n");
        return;
    }
    hostWrite(L"\nPlotted layout \"" + r.layout + L"\" to \"" + path + L"\" (" + std::to_wstring(r.width) + L" x " +
              std::to_wstring(r.height) + L").\n");
}

} // namespace kohost
