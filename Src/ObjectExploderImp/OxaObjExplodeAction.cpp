/*
 * Two scope guards set up application state for an export and put it back when they are destroyed.
 * One swaps the application's explode type. The other moves from paper space into a viewport where
 * needed and switches to the world UCS, recording in two flags what it changed so that only that
 * is undone.
 */
#include "ObjectExploderImp/OxaObjExplodeAction.h"

#include "App/OxaCoreApp.h"
#include "KoResbuf.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbLayout.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdCommandLine.h"
#include "ed/jig/KoEdView.h"

// The previous type comes back, not 0, so that a caller's own scope survives a nested export.
OxaObjExplodeAction::OxaObjExplodeAction(ExplodeType type)
{
    if (OxaCoreApp* app = OxaCoreApp::getApp()) {
        m_previous = app->explodeType();
        app->setExplodeType(type);
    }
}

OxaObjExplodeAction::~OxaObjExplodeAction()
{
    if (OxaCoreApp* app = OxaCoreApp::getApp())
        app->setExplodeType(m_previous);
}

namespace {

// The fallback also covers a failed read that has altered value.
int readInt(const wchar_t* name, int fallback)
{
    int value = fallback;
    return Oxau::getSysVar(name, value) == Kova::eOk ? value : fallback;
}

} // namespace

OxaExportToMorvikUCSResetter::OxaExportToMorvikUCSResetter()
{
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return;
    // An unreadable TILEMODE counts as 1, which skips the switch out of paper space.
    if (readInt(L"TILEMODE", 1) == 0 && koedGetCurViewportObjectId() == db->paperSpaceVportId()) {
        KoDbObjectPointer<KoDbViewport> vport(db->paperSpaceVportId(), KoDb::kForRead);
        if (vport.openStatus() != Kova::eOk)
            return;
        KoDbObjectPointer<KoDbBlockTableRecord> block(vport->ownerId(), KoDb::kForRead);
        if (block.openStatus() != Kova::eOk)
            return;
        KoDbObjectPointer<KoDbLayout> layout(block->getLayoutId(), KoDb::kForRead);
        if (layout.openStatus() != Kova::eOk)
            return;
        if (layout->getViewportArray().length() > 1) {
            const int before = readInt(L"CVPORT", 0);
            koedCommand(KoRt::kStr, L"_MSPACE", 0);
            // Success is judged by its effect: CVPORT going from 1 to 2 sets the flag, an
            // unchanged number does not, and the UCS is then left alone.
            restorePaperSpace = readInt(L"CVPORT", 0) != before;
        }
        if (!restorePaperSpace)
            return;
    }
    if (readInt(L"WORLDUCS", 1) != 1 && koedGetCurrentUCS(savedUcs) == Kova::eOk) {
        koedSetCurrentUCS(KoGeMatrix3d::kIdentity);
        restoreUcs = true;
    }
}

OxaExportToMorvikUCSResetter::~OxaExportToMorvikUCSResetter()
{
    // Undone in reverse order: the UCS was saved after entering the viewport, so it is restored
    // before leaving it.
    if (restoreUcs)
        koedSetCurrentUCS(savedUcs);
    if (restorePaperSpace)
        koedCommand(KoRt::kStr, L"_PSPACE", 0);
}
