/*
 * Turns a plot request into a PNG, PDF or SVG file. The output name picks the format, the target
 * is checked, then the scene is built, rendered to bytes in memory and written in one step. Each
 * stage runs only if the one before it succeeded, so a failed build or render leaves an existing
 * file as it was.
 */
#include "plot/KoPlot.h"

#include "KoPlotScene.h"

#include "KoText.h"
#include "win/KoWinFile.h"

#include <filesystem>

namespace kohost {

// Sets format only on a match. Case is ignored, so "A1.PDF" gives kPdf; a file named just ".png"
// has no extension and is refused.
bool plotFormatOf(const std::wstring& path, KoPlotFormat& format)
{
    const std::wstring ext = fromUtf8(std::filesystem::path(toUtf8(nativePath(path))).extension().string());
    if (equalsNoCase(ext, L".png"))
        format = KoPlotFormat::kPng;
    else if (equalsNoCase(ext, L".pdf"))
        format = KoPlotFormat::kPdf;
    else if (equalsNoCase(ext, L".svg"))
        format = KoPlotFormat::kSvg;
    else
        return false;
    return true;
}

KoPlotResult plotDrawing(KoDbDatabase* db, const KoPlotRequest& request)
{
    KoPlotResult result;
    auto fail = [&](Kova::ErrorStatus es, const std::wstring& message) {
        result.status = es;
        result.message = message;
        return result;
    };
    if (!db)
        return fail(Kova::eNoDatabase, L"There is no drawing to plot.");
    KoPlotFormat format;
    if (!plotFormatOf(request.output, format))
        return fail(Kova::eInvalidInput, L"Cannot plot to \"" + request.output +
                                             L"\": the file name must end in .png, .pdf or .svg.");
    // The folder must be there already: a plot makes its file and nothing else.
    namespace fs = std::filesystem;
    // A bare name such as "plan.pdf" has no parent path, so the current folder is checked instead.
    const fs::path target(toUtf8(nativePath(request.output)));
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // Must come before the write, since writeFileAtomically would create a missing folder. With
    // ec, a failed lookup counts as "not a folder" instead of throwing.
    if (!fs::is_directory(folder, ec))
        return fail(Kova::eFileAccessErr,
                    L"Cannot write \"" + request.output + L"\": the folder " + fromUtf8(folder.string()) +
                        L" does not exist.");
    if (fs::is_directory(target, ec))
        return fail(Kova::eFileAccessErr, L"Cannot write \"" + request.output + L"\": it is a folder.");

    KoPlotScene scene;
    // On failure the result goes back as buildPlotScene left it, without passing through fail.
    if (!buildPlotScene(db, request, format, scene, result))
        return result;
    std::string bytes;
    std::wstring why;
    if (!renderPlotScene(scene, KoPlotLayers(db), bytes, why))
        return fail(Kova::eInvalidInput, L"Cannot plot layout \"" + result.layout + L"\": " + why + L".");
    std::string reason;
    if (!writeFileAtomically(request.output, bytes, &reason))
        return fail(Kova::eFileAccessErr, L"Cannot write \"" + request.output + L"\": " + fromUtf8(reason) + L".");
    result.width = scene.width;
    result.height = scene.height;
    return result;
}

} // namespace kohost
