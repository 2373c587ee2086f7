/*
 * Holds the command flags, helper objects and editing windows of one document and sets its
 * layer-key overrides menu item. init() needs the document to be set already, resets the flags and
 * makes the helpers that follow input in that document; the destructor deletes them and destroys
 * the windows still held. The menu state comes from the drawing's own layer-key styles or, failing
 * that, once per packet, from the layer file that its setup names.
 */
#include "App/OxaDocumentDataOxaCore.h"

#include "App/OxaCoreApp.h"
#include "App/OxaEdInputContextReactor.h"
#include "AssociativeDimension/OxaAssocDimAddingContext.h"
#include "InplaceEdit/OxaEdInplaceEditSelectionReactor.h"
#include "Keying/OxaLayerKeyAPI.h"
#include "OxaBaseUtils.h"
#include "OxaDbLayerKeyStyle.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaRxClassDecorator.h"
#include "Utils/OxauCommon.h"
#include "ScheduleData/OxaDocumentDataTagCreate.h"
#include "Utils/OxaEdDynamicUCSSubSelectFilter.h"
#include "ap/KoApDocument.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdFindFile.h"
#include "ed/KoEdMenuCmd.h"
#include "ed/select/KoEdInputPointManager.h"
#include "win/CWnd.h"

#include <string>
#include <utility>

using Oxau::deleteAndClear;

namespace {

// The packet starts without a document; OxaDocumentDataMgr::addDocumentData() sets it after
// create() and then calls init().
KoRxObject* makeOxaDocumentDataOxaCore()
{
    return new OxaDocumentDataOxaCore();
}

constexpr const wchar_t* kMenuItemClear = L"ZURE.OXAID_OverridesOnOff=";
constexpr const wchar_t* kMenuItemChecked = L"ZURE.OXAID_OverridesOnOff=!.";
constexpr const wchar_t* kMenuItemGrey = L"ZURE.OXAID_OverridesOnOff=~";
constexpr const wchar_t* kLayerKeyStyles = L"OXA_LAYERKEY_STYLES";
// Equal to the Win32 value SW_SHOWNA, which shows a window without activating it, so the focus
// stays where the user is working.
constexpr int kShowWithoutActivating = 8;

// Ends the window first and the C++ object second, then nulls the caller's pointer. The CWnd must
// come from new and must not delete itself when its window is destroyed.
void releaseWindow(CWnd*& wnd)
{
    if (!wnd)
        return;
    wnd->DestroyWindow();
    delete wnd;
    wnd = nullptr;
}

} // namespace

OXACORE_RX_DEFINE(OxaDocumentDataOxaCore, OxaDocumentData, &makeOxaDocumentDataOxaCore)

OxaRxClassDecorator gOxaDecoratorOxaDocumentDataOxaCore(L"OxaDocumentDataOxaCore", L"OxaDocumentData",
                                                        &OxaDocumentDataOxaCore::rxInit,
                                                        &OxaDocumentDataOxaCore::desc, &_hdllInstance, -1, -1);

OxaDocumentDataOxaCore::OxaDocumentDataOxaCore() = default;

OxaDocumentDataOxaCore::~OxaDocumentDataOxaCore()
{
    deleteAndClear(m_inputContextReactor);
    deleteAndClear(m_inplaceEditSelection);
    releaseWindow(m_inPlaceEditWindow);
    releaseWindow(m_editInViewWindow);
    deleteAndClear(m_spatialTreeMonitor);
    deleteAndClear(m_subSelectFilter);
    deleteAndClear(m_assocDimContext);
    deleteAndClear(m_tagCreate);
    // These pointers are only dropped, not deleted, because the packet does not own what they
    // refer to.
    for (void*& p : m_puBackup)
        p = nullptr;
}

// The recorded selections and the view direction are left as they are; the direction is handed out
// only while the render flag is set.
void OxaDocumentDataOxaCore::clearCommandState()
{
    m_explodeActive = m_renderActive = m_plotActive = m_gripActive = m_gripStretchActive = false;
    m_stretchActive = m_trimExtendActive = m_breakActive = m_refEditActive = m_undoActive = false;
    m_redoActive = m_beditActive = m_bcloseActive = m_placeViewActive = m_invalidInInplaceEdit = false;
    m_ucsActive = m_ucsObjectActive = m_baseCurveActive = m_auditActive = m_clearSelectionAtEnd = false;
    m_commandLevel = 0;
    m_eraseActive = m_orbitActive = m_drawingCompareActive = false;
}

void OxaDocumentDataOxaCore::init()
{
    // Comes first because it aborts on a null document, and the objects made below are given
    // document().
    OxaDocumentData::init();
    clearCommandState();
    // A packet is initialised once; its objects are made here and nowhere else.
    deleteAndClear(m_inputContextReactor);
    deleteAndClear(m_subSelectFilter);
    deleteAndClear(m_assocDimContext);
    deleteAndClear(m_tagCreate);
    m_inputContextReactor = new OxaEdInputContextReactor(document());
    m_subSelectFilter = new OxaEdDynamicUCSSubSelectFilter(document());
    m_assocDimContext = new OxaAssocDimAddingContext();
    m_tagCreate = new OxaDocumentDataTagCreate();
    for (void*& p : m_puBackup)
        p = nullptr;
}

bool OxaDocumentDataOxaCore::renderCommandActive(KoGeVector3d& viewDir) const
{
    // With the flag off, viewDir keeps the caller's value.
    if (!m_renderActive)
        return false;
    viewDir = KoGeVector3d(m_viewDir[0], m_viewDir[1], m_viewDir[2]);
    return true;
}

bool OxaDocumentDataOxaCore::undoCommandActive() const
{
    // The reactor is null until init() has run, hence the test before the call.
    return m_undoActive || (m_inputContextReactor && m_inputContextReactor->isUndoing());
}

bool OxaDocumentDataOxaCore::setStretchCommandActive(bool on)
{
    // Returning the old value lets a caller restore it afterwards: if the flag is false, passing
    // true returns false, and passing that result back later clears it again.
    return std::exchange(m_stretchActive, on);
}

bool OxaDocumentDataOxaCore::setTrimExtendCommandActive(bool on)
{
    return std::exchange(m_trimExtendActive, on);
}

bool OxaDocumentDataOxaCore::setGripStretchCommandActive(bool on)
{
    return std::exchange(m_gripStretchActive, on);
}

bool OxaDocumentDataOxaCore::setBreakCommandActive(bool on)
{
    return std::exchange(m_breakActive, on);
}

void OxaDocumentDataOxaCore::getLastSelSet(KoDbObjectIdArray& ids) const
{
    // Emptied before the reactor test, so a caller gets an empty array and not its old ids when
    // there is no reactor yet.
    ids.setLogicalLength(0);
    if (m_inputContextReactor)
        m_inputContextReactor->getLastSelSet(ids);
}

void OxaDocumentDataOxaCore::hideInPlaceEditModelessDialog()
{
    if (m_inPlaceEditWindow)
        m_inPlaceEditWindow->ShowWindow(SW_HIDE);
}

void OxaDocumentDataOxaCore::showInPlaceEditModelessDialog()
{
    if (m_inPlaceEditWindow)
        m_inPlaceEditWindow->ShowWindow(kShowWithoutActivating);
}

void OxaDocumentDataOxaCore::hideEditInViewModelessDialog()
{
    if (m_editInViewWindow)
        m_editInViewWindow->ShowWindow(SW_HIDE);
}

void OxaDocumentDataOxaCore::showEditInViewModelessDialog()
{
    if (m_editInViewWindow)
        m_editInViewWindow->ShowWindow(kShowWithoutActivating);
}

void OxaDocumentDataOxaCore::setInPlaceEditWindow(CWnd* wnd)
{
    // Setting the same window again must not release it, or the member would be left pointing to a
    // deleted object. Passing null destroys the current window and ends the session's hold on it.
    if (wnd != m_inPlaceEditWindow)
        releaseWindow(m_inPlaceEditWindow);
    m_inPlaceEditWindow = wnd;
}

void OxaDocumentDataOxaCore::setEditInViewWindow(CWnd* wnd)
{
    if (wnd != m_editInViewWindow)
        releaseWindow(m_editInViewWindow);
    m_editInViewWindow = wnd;
}

void OxaDocumentDataOxaCore::registerInplaceEditSelectionReactor(KoApDocument* doc)
{
    // A null document leaves the current reactor in place. Otherwise the old one is deleted before
    // the new one is made, so the packet never has two at once.
    if (!doc)
        return;
    deleteAndClear(m_inplaceEditSelection);
    m_inplaceEditSelection = new OxaEdInplaceEditSelectionReactor(doc);
}

void OxaDocumentDataOxaCore::unRegisterInplaceEditSelectionReactor()
{
    deleteAndClear(m_inplaceEditSelection);
}

void OxaDocumentDataOxaCore::updateKovaMenu()
{
    KoDbDatabase* db = document() ? document()->database() : nullptr;
    // For a drawing of a later file version the menu item is left untouched. With no database the
    // call goes through, but initMnuLKeyOverride() returns at once.
    if (!db || !Oxa::isDwgFutureVersion(db))
        initMnuLKeyOverride();
}

void OxaDocumentDataOxaCore::initMnuLKeyOverride()
{
    KoDbDatabase* db = document() ? document()->database() : nullptr;
    if (!db)
        return;
    const KoDbObjectId styles = Oxa::getRegularDictionaryId(db, kLayerKeyStyles);
    // This branch is taken on every call while the drawing has its own styles, so the check mark
    // follows changes; the once-only flag below does not affect it.
    if (!styles.isNull() && !styles.isErased()) {
        int on = 0;
        OxaLayerKeyAPI(db, true).testOverrides(on, false);
        setOverridesCheck(on != 0);
        return;
    }
    if (m_layerKeyMenuInitialised)
        return;
    // Set before the lookups, so a missing or unreadable layer file is not searched for again on
    // each menu update of this document.
    m_layerKeyMenuInitialised = true;
    // Without layer-key styles in the drawing the switch has nothing to act on.
    koedMenuCmd(kMenuItemClear);
    koedMenuCmd(kMenuItemGrey);

    std::wstring layerFile;
    std::wstring layerStandard;
    OxaDbVarsDwgSetup* setup = nullptr;
    if (!OxaDbVarsDwgSetup::find(db, false).isNull() &&
        OxaDbVarsDwgSetup::get(setup, KoDb::kForRead, db) == Kova::eOk && setup) {
        // The texts are copied into local strings, so the setup object can be closed before the
        // file search and the side drawing are started.
        layerFile = setup->layerFile();
        layerStandard = setup->layerStandard();
        setup->close();
    } else {
        OxaDbVarsDwgSetup standard;
        standard.setToStandard(db);
        layerFile = standard.layerFile();
        layerStandard = standard.layerStandard();
    }
    wchar_t found[1024] = {};
    // This and the later early returns leave the item in the grey state sent above.
    if (layerStandard.empty() || koedFindFile(layerFile.c_str(), found, 1024) != KoRes::kNorm)
        return;
    // The style the drawing would get from its layer file tells what the switch would do.
    KoDbDatabase side(false, true);
    if (side.readDwgFile(found, 32) != Kova::eOk)
        return;
    const KoDbObjectId sideStyles = Oxa::getRegularDictionaryId(&side, kLayerKeyStyles);
    if (sideStyles.isNull())
        return;
    OxaRmCString standardOfStyle;
    OxaDbLayerKeyStyle* style = nullptr;
    // Both a failing status and a null style end the attempt, so style is valid and open from here
    // on.
    if (OxaLayerKeyAPI(&side, true).layerKeyStyleDefinition(layerStandard.c_str(), standardOfStyle, &style) !=
            Kova::eOk ||
        !style)
        return;
    // The style belongs to the side drawing, which is destroyed when this function returns, so the
    // flag is read and the style closed before that.
    const bool on = style->overridesEnabled();
    style->close();
    setOverridesCheck(on);
}

void OxaDocumentDataOxaCore::setOverridesCheck(bool checked)
{
    // The clear command goes first in both cases, so a mark is set from a known state: true sends
    // clear and then checked, and false ends with the item clear.
    koedMenuCmd(kMenuItemClear);
    koedMenuCmd(checked ? kMenuItemChecked : kMenuItemClear);
}
