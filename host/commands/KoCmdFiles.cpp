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
#include <vector>

namespace kohost {

namespace {

// The host writes its own format under ".dwg"; a name typed without an extension gets it.
std::wstring withDrawingExtension(std::wstring path)
{
    // Only a path without an extension changes: "plan" becomes "plan.dwg", while "plan.dxf" stays
    // as typed.
    if (std::filesystem::path(toUtf8(path)).extension().empty())
        path += L".dwg";
    return path;
}

// Shared end of SAVE and SAVEAS. Both refusals come before saveDocument, so a refused save writes
// nothing; every outcome is reported here and the callers get no result.
void saveAs(KoApDocument* doc, const std::wstring& path)
{
    KoApDocManager* dm = kodocManager();
    // A read-only copy may still be saved, just not onto its own file name; any other path goes on
    // to the next check.
    if (doc->isReadOnly() && samePath(path, doc->fileName())) {
        hostWrite(L"\n" + std::wstring(doc->docTitle()) +
                  L" is open read-only: another drawing window holds its file. Use SAVEAS to save this copy "
                  L"under another name.\n");
        return;
    }
    // The file may belong to another open drawing; writing over it would leave that drawing out of
    // step with its own file.
    if (KoApDocument* holder = dm->fileHolder(path.c_str(), doc)) {
        hostWrite(L"\nCannot save \"" + path + L"\": it is open in drawing " + holder->docTitle() +
                  L". Save it there, or choose another name.\n");
        return;
    }
    Kova::ErrorStatus es = dm->saveDocument(doc, path.c_str());
    if (es != Kova::eOk)
        reportFailure(L"Cannot save \"" + path + L"\"", es);
    else
        hostWrite(L"\nSaved \"" + std::wstring(doc->fileName()) + L"\".\n");
}

// Asks whether to save the drawing's changes and saves them when asked to. False when the
// drawing must stay: a cancel, or a save that failed (`stays` says what stays). When the input
// ends before the answer and `lastChance` is set, the changes are given up with a word.
bool settleChanges(KoApDocument* doc, const std::wstring& stays, bool lastChance)
{
    // A drawing without changes is settled at once, with no question and no save.
    if (doc->dbmod() == 0)
        return true;
    // The title is copied, because a save under another name may change what the document reports
    // while the later messages still need the old one.
    const std::wstring title = doc->docTitle();
    // Turns a stopped prompt into this function's result. An ordinary cancel gives false even with
    // lastChance set; only ended input together with lastChance gives true, as nobody is left to
    // answer.
    const auto givenUp = [&] {
        if (!lastChance || !inputEnded())
            return false;
        hostWrite(L"\nThe input ended: changes to " + title + L" were not saved.\n");
        return true;
    };
    std::wstring answer;
    KoAsk a = askKeyword(L"\nSave changes to " + title + L"? [Yes/No] <Yes>: ", L"Yes No", answer);
    if (a == KoAsk::kStop)
        return givenUp();
    // Only an explicit No skips the save. Enter gives kNone and falls through to it, which is the
    // <Yes> the prompt offers.
    if (a == KoAsk::kValue && answer == L"No")
        return true;
    // A read-only copy goes to a file of its own.
    std::wstring path = doc->isReadOnly() ? std::wstring() : std::wstring(doc->fileName());
    // The path is empty in two cases: a read-only copy, cleared above, and a drawing that has no
    // file name yet. Both need a name from the user.
    if (path.empty()) {
        if (doc->isReadOnly())
            hostWrite(L"\n" + title + L" is open read-only: save this copy under another name.\n");
        KoAsk p = askText(L"\nSave drawing as <" + title + L">: ", path);
        if (p == KoAsk::kStop)
            return givenUp();
        // Enter takes the offered title, so "Drawing1" is saved as "Drawing1.dwg"; a typed name is
        // resolved by outputFilePath with the title and ".dwg" as its defaults.
        path = p == KoAsk::kNone ? withDrawingExtension(title) : outputFilePath(path, title, L".dwg");
    }
    // A drawing that cannot be saved stays open, so that nothing is lost.
    if (Kova::ErrorStatus es = kodocManager()->saveDocument(doc, path.c_str())) {
        reportFailure(L"Cannot save \"" + path + L"\"; " + stays, es);
        return false;
    }
    hostWrite(L"\nSaved \"" + std::wstring(doc->fileName()) + L"\".\n");
    return true;
}

} // namespace

void cmdNew()
{
    std::wstring tmpl;
    KoAsk a = askText(L"\nEnter template drawing or . for none <.>: ", tmpl);
    if (a == KoAsk::kStop)
        return;
    // Enter and "." both mean no template and leave the string empty, which reaches the document
    // manager as a null pointer below.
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
    // Shares the path of the start drawing, so a failure and a read-only copy are reported the
    // same way here.
    openStartDrawing(path);
}

void cmdSave()
{
    KoApDocument* doc = curDoc();
    if (!doc || !currentDrawing())
        return;
    // A drawing that has a file name is saved there without a question; one that has none goes
    // through the SAVEAS prompt.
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
    // Offers the present file name, or the title while the drawing has no file name.
    std::wstring current = *doc->fileName() ? doc->fileName() : doc->docTitle();
    std::wstring path;
    KoAsk a = askText(L"\nSave drawing as <" + current + L">: ", path);
    if (a == KoAsk::kStop)
        return;
    saveAs(doc, a == KoAsk::kNone ? withDrawingExtension(current) : outputFilePath(path, current, L".dwg"));
}

void cmdDxfOut()
{
    KoApDocument* doc = curDoc();
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    // The default is the drawing's own name with its extension replaced: "plan.dwg" offers
    // "plan.dxf".
    std::filesystem::path def(toUtf8(*doc->fileName() ? doc->fileName() : doc->docTitle()));
    def.replace_extension(".dxf");
    std::wstring path;
    KoAsk a = askText(L"\nEnter DXF file name <" + fromUtf8(def.string()) + L">: ", path);
    if (a == KoAsk::kStop)
        return;
    path = a == KoAsk::kNone ? fromUtf8(def.string()) : outputFilePath(path, fromUtf8(def.string()), L".dxf");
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
    // Copied before anything else, since the messages below are written after the document may
    // have been saved under another name or closed.
    const std::wstring title = doc->docTitle();
    // lastChance is false, so input that ends at the question leaves the drawing open with its
    // changes.
    if (!settleChanges(doc, title + L" stays open", false))
        return;
    // The document goes once this command is over; another open one takes over.
    if (Kova::ErrorStatus es = kodocManager()->closeDocument(doc))
        reportFailure(L"Cannot close " + title, es);
    else
        hostWrite(L"\nClosed " + title + L".\n");
}

namespace {

// Numbers the drawings from 1 in the iterator's order. Drawings without a file name show their
// title alone.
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
        if (d->isReadOnly())
            text += L"  read-only";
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
    // Enter or a cancel leaves the current drawing as it is, so the command also serves as a plain
    // listing.
    if (a != KoAsk::kValue)
        return;
    makeDrawingCurrent(which);
}

void cmdQuit()
{
    // Each drawing with changes asks; a cancel or a failed save keeps the session.
    const auto settle = [] {
        // The documents are gathered before the first question, so that no iterator is held while
        // prompts and saves run.
        std::vector<KoApDocument*> docs;
        std::unique_ptr<KoApDocumentIterator> it(kodocManager()->newKoApDocumentIterator());
        for (; !it->done(); it->step())
            docs.push_back(it->document());
        // Stops at the first drawing that must stay. Those saved before it remain saved, and none
        // is closed here.
        for (KoApDocument* d : docs)
            if (!settleChanges(d, L"the session goes on", true))
                return false;
        return true;
    };
    // The check is handed over as a callback, and the session's end depends on the answer of
    // requestQuit, not on that of settle alone.
    if (!requestQuit(settle))
        hostWrite(L"\nThe session goes on: ending it was refused.\n");
}

// An empty path starts a new drawing without a template. The result is false only when opening or
// starting failed; a read-only copy counts as opened and just adds a notice.
bool openStartDrawing(const std::wstring& path)
{
    KoApDocManager* dm = kodocManager();
    Kova::ErrorStatus es =
        path.empty() ? dm->appContextNewDocument(nullptr) : dm->appContextOpenDocument(path.c_str());
    if (es != Kova::eOk) {
        reportFailure(path.empty() ? L"Cannot start a new drawing" : L"Cannot open \"" + path + L"\"", es);
        return false;
    }
    // After a successful open the new document is looked up as the current one, since the
    // manager's call gives back only a status.
    if (KoApDocument* doc = curDoc(); doc && doc->isReadOnly())
        hostWrite(L"\n" + std::wstring(doc->docTitle()) +
                  L" is already open: this copy is read-only. Save it under another name with SAVEAS.\n");
    return true;
}

} // namespace kohost
