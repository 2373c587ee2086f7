#include "Utils/OxauDocuments.h"

#include "Utils/OxauFiles.h"
#include "Utils/OxauCommon.h"
#include "Utils/OxauValueText.h"
#include "Utils/OxauVariables.h"
#include "App/OxaCoreApp.h"
#include "OxaAppNol.h"
#include "OxaBaseUtils.h"
#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "OxaDbVarsDwgSetup.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbIdMapping.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdInput.h"
#include "ed/KovaVar.h"
#include "ed/jig/KoEdView.h"
#include "ed/jig/KoGiTransientManager.h"
#include "osx/OxaRmResource.h"
#include "win/CWnd.h"
#include "win/KoWinModule.h"

#include <memory>
#include <utility>

namespace Oxau {
namespace {

constexpr unsigned int kMsgPause = 11714;

// Walks the open documents; the iterator is the host's and is deleted here.
template <class F>
void forEachDocument(F&& visit)
{
    std::unique_ptr<KoApDocumentIterator> it(koDocManagerPtr()->newKoApDocumentIterator());
    for (; it && !it->done(); it->step())
        if (!visit(it->document()))
            return;
}

void focusMainWindow()
{
    if (CWnd* wnd = getAppMainWindow())
        wnd->SetFocus();
}

} // namespace

KoApDocument* getDocument(const KoDbDatabase* db)
{
    if (!db)
        return nullptr;
    KoApDocument* found = nullptr;
    forEachDocument([&](KoApDocument* doc) {
        if (doc->database() != db)
            return true;
        found = doc;
        return false;
    });
    return found;
}

KoApDocument* getDocument(const OxaRmCString& fileName)
{
    KoApDocument* lastFlagged = nullptr;
    KoApDocument* found = nullptr;
    forEachDocument([&](KoApDocument* doc) {
        if (!isSamePath(fileName, OxaRmCString(doc->fileName())))
            return true;
        // A second opening of a file is read-only; the one that can write it is preferred.
        if (doc->isReadOnly()) {
            lastFlagged = doc;
            return true;
        }
        found = doc;
        return false;
    });
    return found ? found : lastFlagged;
}

void getAllDocuments(KoGeVoidPointerArray& docs)
{
    forEachDocument([&](KoApDocument* doc) {
        docs.append(doc);
        return true;
    });
}

KoApDocument* getDocumentOrDb(const OxaRmCString& fileName, KoDbDatabase*& db, bool promote, int shareMode,
                              bool closeInput)
{
    if (KoApDocument* doc = getDocument(fileName)) {
        db = doc->database();
        return doc;
    }
    OxaRmCString path(fileName);
    getFullPath(path);
    db = new KoDbDatabase(false, true);
    if (db->readDwgFile(path, shareMode, false, nullptr) != Kova::eOk) {
        delete db;
        db = nullptr;
        return nullptr;
    }
    if (closeInput && db->closeInput(true) != Kova::eOk)
        return nullptr;
    if (promote && !OxaDbVarsDwgSetup::find(db, false).isNull()) {
        OxaBaseServices* services = OxaBaseServices::service();
        const OxaDatabaseDataOxaBase* data = services ? services->getDatabaseData(db) : nullptr;
        if (data && data->promotionState() != 7) {
            // Promotion reads every object, so the file must not stay open behind it.
            if (!closeInput)
                db->closeInput(true);
            OxaAppNol::drawingPromoterAndIniter(db, true);
        }
    }
    return nullptr;
}

bool getCommandForDocument(KoApDocument* doc, OxaRmCString& commands)
{
    if (!doc || doc->isQuiescent())
        return false;
    wchar_t* names = nullptr;
    if (koedGetCommandForDocument(doc, names) != Kova::eOk)
        return false;
    commands = names ? names : L"";
    koutDelBuffer(names);
    return true;
}

bool isRepeatedCommand(KoApDocument* doc)
{
    return GetCommandRepeated(doc) != 0;
}

void sendCommand(const wchar_t* text)
{
    if (!text)
        return;
    OxaRmResource scope(GetModuleHandleW(nullptr));
    resbuf* list = koutBuildList(KoRt::kStr, text, KoRt::kNone, 0);
    if (!list)
        return;
    koedCmd(list);
    koutRelRb(list);
}

bool executeCommand(const wchar_t* text, KoApDocument* doc)
{
    KoApDocManager* mgr = koDocManagerPtr();
    if (!doc)
        doc = mgr->curDocument();
    cancelActiveCommand(doc);
    focusMainWindow();
    OxaRmCString line(text ? text : L"");
    line += L"\n";
    mgr->sendStringToExecute(doc, line, false, false, true);
    return true;
}

bool executeMenuCommand(const wchar_t* text, KoApDocument* doc)
{
    if (!doc)
        doc = koDocManagerPtr()->curDocument();
    cancelActiveCommand(doc);
    focusMainWindow();
    OxaRmCString line(text ? text : L"");
    line += L"\n";
    return koedSendMenuStringToExecute(doc, line, true) == 0;
}

void stuffKovaCmdLine(const OxaRmCString& text, bool wrapUpInactiveDoc, bool echo)
{
    if (text.IsEmpty())
        return;
    KoApDocManager* mgr = koDocManagerPtr();
    mgr->sendStringToExecute(mgr->curDocument(), text + L"\n", false, wrapUpInactiveDoc, echo);
}

void clearKovaCmdLine(bool)
{
    postCommandString(L"CANCELCMD", 0);
}

bool cancelActiveCommand(KoApDocument* doc)
{
    KoApDocManager* mgr = koDocManagerPtr();
    if (!doc)
        doc = mgr->curDocument();
    if (!doc)
        return false;
    int active = 0;
    if (getSysVar(KovaVar::cmdactive, active) != Kova::eOk)
        active = 0;
    if (active == 0 && doc->isQuiescent() && mgr->inputPending(doc) == 0)
        return false;
    OxaRmResource scope(GetModuleHandleW(nullptr));
    mgr->sendStringToExecute(doc, L"\x03\x03", true, false, false);
    return true;
}

void debugPause(const wchar_t* prompt)
{
    OxaRmCString text;
    if (prompt)
        text = prompt;
    else
        text.LoadString(resModule(), kMsgPause);
    wchar_t reply[512] = {};
    koedGetString(0, text, reply, 512);
}

void grdrawPline(const KoGePoint3dArray& points, bool closed, bool highlightColor)
{
    const int n = points.length();
    if (n == 0)
        return;
    const int color = highlightColor ? 6 : 7;
    auto segment = [&](const KoGePoint3d& a, const KoGePoint3d& b) {
        const kods_point from = {a.x, a.y, a.z};
        const kods_point to = {b.x, b.y, b.z};
        koedGrDraw(from, to, color, 0);
    };
    for (int i = 0; i + 1 < n; ++i)
        segment(points[i], points[i + 1]);
    if (closed)
        segment(points[0], points[n - 1]);
}

bool isPaperSpace(KoDbDatabase* db, bool warn)
{
    int tilemode = 1;
    // An external reference's drawing is drawn in the drawing that refers to it, never in its
    // own layouts.
    if (!db || !db->xrefBlockId().isNull() || getSysVar(L"TILEMODE", tilemode, db) != Kova::eOk || tilemode != 0)
        return false;
    const KoDbObjectId current = koedGetCurViewportObjectId();
    if (current.isNull() || current != db->paperSpaceVportId())
        return false;
    if (warn) {
        OxaRmCString text;
        text.LoadString(GetOxaCoreAppName(), 11831);
        Oxa::alertBox(text.GetString());
    }
    return true;
}

bool fullWindowDrag()
{
    return false;
}

HCURSOR getExternalCursor(ExternalCursorType)
{
    return nullptr;
}

Kova::ErrorStatus startLongTransaction(const KoDbObjectIdArray& ids, KoDbObjectId& transactionId)
{
    if (ids.length() == 0)
        return Kova::eInvalidInput;
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return Kova::eExplodeBeforeTransform; // no working drawing
    KoDbBlockTable* table = nullptr;
    Kova::ErrorStatus es = db->getBlockTable(table, KoDb::kForRead);
    if (es != Kova::eOk)
        return es;
    KoDbBlockTableRecord* model = nullptr;
    es = table->getAt(KOVA_MODEL_SPACE, model, KoDb::kForWrite);
    table->close();
    if (es != Kova::eOk)
        return es;
    const KoDbObjectId modelId = model->objectId();
    model->close();
    KoDbObjectIdArray objects(ids);
    KoDbIdMapping errorMap;
    return koapLongTransactionManagerPtr()->checkOut(transactionId, objects, modelId, errorMap, KoDbObjectId::kNull);
}

Kova::ErrorStatus endLongTransaction(const KoDbObjectId& transactionId)
{
    if (transactionId.isNull())
        return Kova::eInvalidInput;
    KoDbIdMapping errorMap;
    return koapLongTransactionManagerPtr()->checkIn(transactionId, errorMap, false);
}

} // namespace Oxau

OxaCurrentDocumentScope::OxaCurrentDocumentScope(const KoDbDatabase* db)
{
    KoApDocManager* docs = kodocManager();
    KoApDocument* doc = Oxau::getDocument(db);
    KoApDocument* previous = docs ? docs->curDocument() : nullptr;
    if (!docs || !doc || doc == previous)
        return;
    m_previous = previous;
    try {
        if (docs->setCurDocument(doc) != Kova::eOk)
            m_previous = nullptr;
    } catch (...) {
        // Made current before a reactor threw as it heard so: the one before is current again.
        restoreQuietly();
        throw;
    }
}

OxaCurrentDocumentScope::~OxaCurrentDocumentScope()
{
    restoreQuietly();
}

void OxaCurrentDocumentScope::restoreQuietly() noexcept
{
    try {
        restore();
    } catch (...) {
        // Already leaving by an exception: the first one stands.
    }
}

void OxaCurrentDocumentScope::restore()
{
    if (KoApDocument* previous = std::exchange(m_previous, nullptr))
        kodocManager()->setCurDocument(previous);
}
