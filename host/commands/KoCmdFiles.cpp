// NEW, OPEN, SAVE, SAVEAS, QUIT: drawings in and out of the session.
#include "KoCmdFiles.h"

#include "commands/KoHostCommands.h"

#include "KoCmdSupport.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbDatabase.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdIo.h"

#include <filesystem>
#include <memory>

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

void cmdClose()
{
    KoApDocument* doc = curDoc();
    if (!doc) {
        hostWrite(L"\nNo drawing is open.\n");
        return;
    }
    const std::wstring title = doc->docTitle();
    if (doc->dbmod() != 0) {
        std::wstring answer;
        KoAsk a = askKeyword(L"\nSave changes to " + title + L"? [Yes/No] <Yes>: ", L"Yes No", answer);
        if (a == KoAsk::kStop)
            return;
        if (a == KoAsk::kNone || answer == L"Yes") {
            std::wstring path = doc->fileName();
            if (path.empty()) {
                KoAsk p = askText(L"\nSave drawing as <" + title + L">: ", path);
                if (p == KoAsk::kStop)
                    return;
                path = withDrawingExtension(p == KoAsk::kNone ? title : path);
            }
            // A drawing that cannot be saved stays open, so that nothing is lost.
            if (Kova::ErrorStatus es = kodocManager()->saveDocument(doc, path.c_str())) {
                reportFailure(L"Cannot save \"" + path + L"\"; " + title + L" stays open", es);
                return;
            }
            hostWrite(L"\nSaved \"" + std::wstring(doc->fileName()) + L"\".\n");
        }
    }
    // The document goes once this command is over; another open one takes over.
    if (Kova::ErrorStatus es = kodocManager()->closeDocument(doc))
        reportFailure(L"Cannot close " + title, es);
    else
        hostWrite(L"\nClosed " + title + L".\n");
}

namespace {

void writeOpenDrawings()
{
    std::wstring text = L"\nOpen drawings:";
    int n = 0;
    std::unique_ptr<KoApDocumentIterator> it(kodocManager()->newKoApDocumentIterator());
    for (; !it->done(); it->step()) {
        KoApDocument* d = it->document();
        text += L"\n  " + std::to_wstring(++n) + L"  " + d->docTitle();
        if (*d->fileName())
            text += L"  (" + std::wstring(d->fileName()) + L")";
        if (d == curDoc())
            text += L"  current";
    }
    hostWrite(text + L"\n");
}

Kova::ErrorStatus makeDrawingCurrent(const std::wstring& which)
{
    KoApDocument* doc = findOpenDocument(which);
    if (!doc) {
        hostWrite(L"\nNo open drawing \"" + which + L"\".\n");
        return Kova::eKeyNotFound;
    }
    Kova::ErrorStatus es = kodocManager()->activateDocument(doc);
    if (es != Kova::eOk)
        reportFailure(L"Cannot make " + std::wstring(doc->docTitle()) + L" current", es);
    return es;
}

} // namespace

void cmdDrawings()
{
    writeOpenDrawings();
    KoApDocument* doc = curDoc();
    std::wstring which;
    KoAsk a = askText(L"\nDrawing to make current (number or name) <" +
                          std::wstring(doc ? doc->docTitle() : L"") + L">: ",
                      which);
    if (a != KoAsk::kValue)
        return;
    makeDrawingCurrent(which);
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
