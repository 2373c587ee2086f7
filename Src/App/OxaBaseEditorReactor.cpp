#include "App/OxaBaseEditorReactor.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "App/OxaHostAlive.h"
#include "KoResbuf.h"
#include "ap/KoApDocManager.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdSysVars.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"

#include <cwchar>
#include <initializer_list>

namespace {

using Flag = bool OxaDocumentDataOxaCore::*;

// What a command's start marks in its document's data; the first row naming the command wins.
struct CommandRow {
    std::initializer_list<const wchar_t*> names;
    std::initializer_list<Flag> flags;
};

const CommandRow kCommandRows[] = {
    {{L"EXPLODE"}, {&OxaDocumentDataOxaCore::m_explodeActive}},
    {{L"GRIP_STRETCH"},
     {&OxaDocumentDataOxaCore::m_gripActive, &OxaDocumentDataOxaCore::m_gripStretchActive}},
    {{L"STRETCH"}, {&OxaDocumentDataOxaCore::m_stretchActive}},
    {{L"OFFSET"}, {&OxaDocumentDataOxaCore::m_baseCurveActive}},
    {{L"U", L"UNDO"}, {&OxaDocumentDataOxaCore::m_undoActive}},
    {{L"REDO", L"MREDO"}, {&OxaDocumentDataOxaCore::m_undoActive, &OxaDocumentDataOxaCore::m_redoActive}},
    {{L"BEDIT", L"-BEDIT"}, {&OxaDocumentDataOxaCore::m_beditActive}},
    {{L"BCLOSE"}, {&OxaDocumentDataOxaCore::m_bcloseActive}},
    {{L"PLACEVIEW"}, {&OxaDocumentDataOxaCore::m_placeViewActive}},
    {{L"BREAK"}, {&OxaDocumentDataOxaCore::m_breakActive, &OxaDocumentDataOxaCore::m_baseCurveActive}},
    {{L"TRIM", L"EXTEND", L"OXAFILLET", L"OXACHAMFER", L"OXAWALLCLEANUPL", L"OXAWALLCLEANUPT",
      L"OXAWALLCLEANUPI", L"OXAWALLREVERSE"},
     {&OxaDocumentDataOxaCore::m_trimExtendActive, &OxaDocumentDataOxaCore::m_baseCurveActive}},
    {{L"GRIP_MOVE", L"GRIP_MIRROR", L"GRIP_SCALE", L"GRIP_ROTATE"}, {&OxaDocumentDataOxaCore::m_gripActive}},
    {{L"REFEDIT", L"REFCLOSE"}, {&OxaDocumentDataOxaCore::m_refEditActive}},
    {{L"3DORBIT"}, {&OxaDocumentDataOxaCore::m_orbitActive}},
    {{L"AUDIT"}, {&OxaDocumentDataOxaCore::m_auditActive}},
    {{L"ERASE"}, {&OxaDocumentDataOxaCore::m_eraseActive}},
    {{L"DIMLINEAR"}, {&OxaDocumentDataOxaCore::m_dimLinearActive}},
    {{L"PLOT"}, {&OxaDocumentDataOxaCore::m_plotActive}},
    {{L"UCS"}, {&OxaDocumentDataOxaCore::m_ucsActive}},
};

// What any end of a command clears; explode and render stay until their own normal end.
const Flag kClearedAtEnd[] = {
    &OxaDocumentDataOxaCore::m_plotActive,
    &OxaDocumentDataOxaCore::m_gripActive,
    &OxaDocumentDataOxaCore::m_gripStretchActive,
    &OxaDocumentDataOxaCore::m_refEditActive,
    &OxaDocumentDataOxaCore::m_baseCurveActive,
    &OxaDocumentDataOxaCore::m_breakActive,
    &OxaDocumentDataOxaCore::m_trimExtendActive,
    &OxaDocumentDataOxaCore::m_undoActive,
    &OxaDocumentDataOxaCore::m_redoActive,
    &OxaDocumentDataOxaCore::m_beditActive,
    &OxaDocumentDataOxaCore::m_bcloseActive,
    &OxaDocumentDataOxaCore::m_placeViewActive,
    &OxaDocumentDataOxaCore::m_auditActive,
    &OxaDocumentDataOxaCore::m_clearSelectionAtEnd,
    &OxaDocumentDataOxaCore::m_invalidInInplaceEdit,
    &OxaDocumentDataOxaCore::m_dimLinearActive,
    &OxaDocumentDataOxaCore::m_ucsActive,
    &OxaDocumentDataOxaCore::m_ucsObjectActive,
    &OxaDocumentDataOxaCore::m_eraseActive,
    &OxaDocumentDataOxaCore::m_orbitActive,
    &OxaDocumentDataOxaCore::m_stretchActive,
};

OxaDocumentDataOxaCore* currentData()
{
    OxaCoreServices* hub = OxaCoreServices::service();
    KoApDocument* doc = curDoc();
    return hub && doc ? hub->getDocumentData(doc) : nullptr;
}

OxaDatabaseDataOxaCore* drawingData(KoDbDatabase* db)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    return hub && db ? hub->getDatabaseData(db) : nullptr;
}

bool same(const wchar_t* a, const wchar_t* b)
{
    return a && b && std::wcscmp(a, b) == 0;
}

// The host's pick-first set as object ids; empty when there is none.
void readPickfirst(KoDbObjectIdArray& ids)
{
    ids.removeAll();
    resbuf* set = nullptr;
    if (koedSSGetFirst(nullptr, &set) != KoRes::kNorm || !set)
        return;
    std::int32_t n = 0;
    koedSSLength(set->resval.rlname, &n);
    for (std::int32_t i = 0; i < n; ++i) {
        kods_name ename = {0, 0};
        KoDbObjectId id;
        if (koedSSName(set->resval.rlname, i, ename) == KoRes::kNorm &&
            kodbGetObjectId(id, ename) == Kova::eOk)
            ids.append(id);
    }
    koedSSFree(set->resval.rlname);
    koutRelRb(set);
}

} // namespace

OxaBaseEditorReactor::OxaBaseEditorReactor()
{
    koedEditor()->addReactor(this);
}

OxaBaseEditorReactor::~OxaBaseEditorReactor()
{
    if (OxaCore::hostAlive())
        koedEditor()->removeReactor(this);
}

double OxaBaseEditorReactor::viewSize()
{
    resbuf rb{};
    if (koedGetVar(L"VIEWSIZE", &rb) == KoRes::kNorm && rb.restype == KoRt::kReal)
        m_viewSize = rb.resval.rreal;
    return m_viewSize;
}

void OxaBaseEditorReactor::staticInitialDwgFileOpenComplete(KoDbDatabase* db)
{
    if (OxaDatabaseDataOxaCore* data = drawingData(db))
        data->m_openHandled = true;
}

void OxaBaseEditorReactor::staticDxfInComplete(KoDbDatabase* db)
{
    if (OxaDatabaseDataOxaCore* data = drawingData(db))
        data->m_dxfInHandled = true;
}

void OxaBaseEditorReactor::initialDwgFileOpenComplete(KoDbDatabase* db)
{
    staticInitialDwgFileOpenComplete(db);
}

void OxaBaseEditorReactor::dxfInComplete(KoDbDatabase* db)
{
    staticDxfInComplete(db);
}

void OxaBaseEditorReactor::commandWillStart(const wchar_t* cmdStr)
{
    OxaDocumentDataOxaCore* data = currentData();
    if (!data)
        return;
    data->updateKovaMenu();
    ++data->m_commandLevel;
    if (same(cmdStr, L"ZOOM"))
        viewSize();
    for (const CommandRow& row : kCommandRows)
        for (const wchar_t* name : row.names)
            if (same(cmdStr, name)) {
                for (Flag f : row.flags)
                    data->*f = true;
                return;
            }
}

void OxaBaseEditorReactor::commandEnded(const wchar_t* cmdStr)
{
    if (OxaDocumentDataOxaCore* data = currentData()) {
        if (same(cmdStr, L"EXPLODE"))
            data->m_explodeActive = false;
        if (data->m_clearSelectionAtEnd)
            koedSSSetFirst(nullptr, nullptr);
    }
    commonCommandEndedCleanup(cmdStr);
}

void OxaBaseEditorReactor::commandCancelled(const wchar_t* cmdStr)
{
    commonCommandEndedCleanup(cmdStr);
}

void OxaBaseEditorReactor::commandFailed(const wchar_t* cmdStr)
{
    commonCommandEndedCleanup(cmdStr);
}

void OxaBaseEditorReactor::commonCommandEndedCleanup(const wchar_t*)
{
    OxaDocumentDataOxaCore* data = currentData();
    if (!data)
        return;
    data->updateKovaMenu();
    if (data->m_commandLevel > 0)
        --data->m_commandLevel;
    data->explodedEntities().removeAll();
    for (Flag f : kClearedAtEnd)
        data->*f = false;
}

void OxaBaseEditorReactor::pickfirstModified()
{
    OxaDocumentDataOxaCore* data = currentData();
    if (!data || data->m_renderActive)
        return;
    // The array commands change the set as they run; what they leave is read at their end.
    wchar_t* names = nullptr;
    if (koedGetCommandForDocument(curDoc(), names) == Kova::eOk && names) {
        const std::wstring running(names);
        koutDelBuffer(names);
        const std::wstring innermost = running.substr(running.rfind(L'\'') + 1);
        if (innermost == L"-ARRAY" || innermost == L"ARRAY" || innermost == L"ARRAYCLASSIC")
            return;
    }
    readPickfirst(data->pickfirstIds());
}
