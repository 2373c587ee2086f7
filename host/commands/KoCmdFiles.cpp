// NEW, OPEN, SAVE, SAVEAS, QUIT: drawings in and out of the session.
#include "KoCmdFiles.h"

#include "commands/KoHostCommands.h"

#include "KoCmdSupport.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbDatabase.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdIo.h"

#include <filesystem>

namespace kohost {

namespace {

// The host writes its own format under ".dwg"; a name typed without an extension gets it.
std::wstring withDrawingExtension(std::wstring path)
{
    if (std::filesystem::path(toUtf8(path)).extension().empty())
        path += L".dwg";
    return path;
}

void saveAs(KoApDocument* doc, const std::wstring& path)
{
    Kova::ErrorStatus es = kodocManager()->saveDocument(doc, path.c_str());
    if (es != Kova::eOk)
        reportFailure(L"Cannot save \"" + path + L"\"", es);
    else
        hostWrite(L"\nSaved \"" + std::wstring(doc->fileName()) + L"\".\n");
}

} // namespace

void cmdNew()
{
    std::wstring tmpl;
    KoAsk a = askText(L"\nEnter template drawing or . for none <.>: ", tmpl);
    if (a == KoAsk::kStop)
        return;
    if (a == KoAsk::kNone || tmpl == L".")
        tmpl.clear();
    Kova::ErrorStatus es = kodocManager()->appContextNewDocument(tmpl.empty() ? nullptr : tmpl.c_str());
    if (es != Kova::eOk)
        reportFailure(L"Cannot start a new drawing", es);
}

void cmdOpen()
{
    std::wstring path;
    if (askText(L"\nEnter name of drawing to open: ", path) != KoAsk::kValue)
        return;
    openStartDrawing(path);
}

void cmdSave()
{
    KoApDocument* doc = curDoc();
    if (!doc || !currentDrawing())
        return;
    if (*doc->fileName()) {
        saveAs(doc, doc->fileName());
        return;
    }
    cmdSaveAs();
}

void cmdSaveAs()
{
    KoApDocument* doc = curDoc();
    if (!doc || !currentDrawing())
        return;
    std::wstring current = *doc->fileName() ? doc->fileName() : doc->docTitle();
    std::wstring path;
    KoAsk a = askText(L"\nSave drawing as <" + current + L">: ", path);
    if (a == KoAsk::kStop)
        return;
    saveAs(doc, withDrawingExtension(a == KoAsk::kNone ? current : path));
}

void cmdDxfOut()
{
    KoApDocument* doc = curDoc();
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    std::filesystem::path def(toUtf8(*doc->fileName() ? doc->fileName() : doc->docTitle()));
    def.replace_extension(".dxf");
    std::wstring path;
    KoAsk a = askText(L"\nEnter DXF file name <" + fromUtf8(def.string()) + L">: ", path);
    if (a == KoAsk::kStop)
        return;
    if (a == KoAsk::kNone)
        path = fromUtf8(def.string());
    else if (std::filesystem::path(toUtf8(path)).extension().empty())
        path += L".dxf";
    Kova::ErrorStatus es = db->dxfOut(path.c_str());
    if (es != Kova::eOk)
        reportFailure(L"Cannot write \"" + path + L"\"", es);
    else
        hostWrite(L"\nWrote \"" + path + L"\".\n");
}

void cmdQuit()
{
    if (!requestQuit())
        hostWrite(L"\nThe session goes on: ending it was refused.\n");
}

bool openStartDrawing(const std::wstring& path)
{
    KoApDocManager* dm = kodocManager();
    Kova::ErrorStatus es =
        path.empty() ? dm->appContextNewDocument(nullptr) : dm->appContextOpenDocument(path.c_str());
    if (es != Kova::eOk) {
        reportFailure(path.empty() ? L"Cannot start a new drawing" : L"Cannot open \"" + path + L"\"", es);
        return false;
    }
    return true;
}

} // namespace kohost
