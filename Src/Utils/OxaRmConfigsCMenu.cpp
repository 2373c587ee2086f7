/*
 * Builds a menu of display configurations and carries out the choice made from it.
 * insertCurrentDwgConfigs must run first: it settles m_viewports, which the check marks, the
 * choice and the regeneration all work from. updateCurrentVPortConfig then finds the chosen item
 * again by its text, sets the configuration under a document lock and calls regenViewport. A null
 * configuration id stands throughout for a viewport without one of its own, which follows the
 * drawing's default.
 */
#include "Utils/OxaRmConfigsCMenu.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDispRepMgr.h"
#include "OxaObjRelGraph.h"
#include "OxaRmCString.h"
#include "OxaRmStrings.h"
#include "OxaStrObjIdList.h"
#include "Prompt/OxaUiPrEntitySet.h"
#include "Utils/OxaDocLockWrite.h"
#include "Utils/OxauDocuments.h"
#include "Utils/OxauVariables.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbLayout.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbViewport.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdViewports.h"
#include "ed/KovaString.h"
#include "ed/jig/KoEdView.h"

namespace {

constexpr UINT kFirstCommandId = 11926;
constexpr unsigned int kMsgSelectViewports = 11891;
constexpr unsigned int kMsgNoOwnConfig = 11894;

KoDbDatabase* currentDb()
{
    KoApDocument* doc = kodocManager()->curDocument();
    return doc ? doc->database() : nullptr;
}

OxaDispRepMgr* dispRepMgrOf(const KoDbDatabase* db)
{
    OxaBaseServices* base = OxaBaseServices::service();
    return base && db ? base->dispRepMgr(db) : nullptr;
}

bool modelTabActive(KoDbDatabase* db)
{
    // Counts as the model tab when the variable cannot be read.
    int tilemode = 1;
    return Oxau::getSysVar(L"TILEMODE", tilemode, db) != Kova::eOk || tilemode != 0;
}

OxaRmCString message(unsigned int number)
{
    OxaRmCString text;
    text.LoadString(GetOxaCoreAppName(), number);
    return text;
}

// The configuration the viewport uses of its own; null when it uses the default.
KoDbObjectId ownConfig(const OxaDispRepMgr* mgr, KoDbObjectId viewport)
{
    // A failed query gives the same null id as a viewport on the default, so callers cannot tell
    // the two apart.
    KoDbObjectId config;
    if (!mgr || mgr->getViewConfigId(viewport, config) != Kova::eOk)
        return KoDbObjectId();
    return config;
}

} // namespace

OxaRmConfigsCMenu::OxaRmConfigsCMenu() = default;
OxaRmConfigsCMenu::~OxaRmConfigsCMenu() = default;

UINT OxaRmConfigsCMenu::nextCommandId()
{
    // Item ids never coincide with a message number: the host routes those as commands.
    UINT id = m_lastId ? m_lastId + 1 : kFirstCommandId;
    // If 11926 and 11927 both had strings, the first id would be 11928 and the search for the next
    // would start at 11929. An id is used up even if its item is then not added.
    while (OxaRm::findString(GetOxaCoreAppName(), id))
        ++id;
    m_lastId = id;
    return id;
}

bool OxaRmConfigsCMenu::insertCurrentDwgConfigs()
{
    KoDbDatabase* db = currentDb();
    if (!db)
        return false;
    const bool paperSpace = Oxau::isPaperSpace(db, false);
    // Cleared before the prompt, so a cancelled selection leaves no viewports from an earlier run.
    m_viewports.clear();
    if (paperSpace) {
        const OxaRmCString prompt = message(kMsgSelectViewports);
        OxaUiPrEntitySet select(prompt.GetString(), nullptr);
        select.addAllowedClass(KoDbViewport::desc(), false);
        select.setFilterLockedLayers(true);
        const OxaUiPr::Status status = select.go();
        // Finishing the prompt without a selection means the current viewport; any other outcome
        // gives up.
        if (status == OxaUiPr::eOk)
            m_viewports = select.set();
        else if (status == OxaUiPr::eNone)
            m_viewports.append(koedGetCurViewportObjectId());
        else
            return false;
    } else {
        // On the model tab the current viewport is the active viewport-table record.
        m_viewports.append(koedActiveViewportId());
    }
    // Runs backwards so that a removal does not shift entries still to be looked at.
    for (int i = m_viewports.length() - 1; i >= 0; --i)
        if (m_viewports[i].isNull())
            m_viewports.removeAt(i);
    // From here on m_viewports[0] exists, which the code below relies on.
    if (m_viewports.isEmpty())
        return false;

    // Positions follow the items actually appended: a record that adds no item takes none.
    UINT appended = 0;
    OxaStrObjIdList records;
    OxaDictDispRepConfig dict(db, true);
    if (dict.isValid(true))
        dict.getRecordList(records);
    for (int i = 0; i < records.count(); ++i) {
        OxaDbDispRepConfig* config = nullptr;
        // Opened just to see that the record can be read; its name and id come from the list, so
        // it is closed at once.
        if (OxaDbDispRepConfig::open(config, records.idAt(i), KoDb::kForRead) != Kova::eOk)
            continue;
        config->close();
        const std::wstring& name = records.nameAt(i);
        if (name.empty())
            continue;
        if (!AppendMenu(MF_STRING, nextCommandId(), name.c_str()))
            continue;
        // After the increment, appended is the 1-based position of the item just added. This holds
        // only if the menu was empty at the start.
        ++appended;
        if (checkForConfigCurrentVPortUsage(records.idAt(i)))
            CheckMenuItem(appended, MF_CHECKED);
    }
    // Taken before the extra items below, so the result speaks of configurations alone.
    const bool added = appended > 0;
    // On the model tab a choice changes the drawing's default, so an item for having no
    // configuration of one's own is not offered there.
    if (paperSpace || !modelTabActive(db)) {
        const OxaRmCString none = message(kMsgNoOwnConfig);
        if (AppendMenu(MF_STRING, nextCommandId(), none.GetString())) {
            ++appended;
            if (ownConfig(dispRepMgrOf(db), m_viewports[0]).isNull())
                CheckMenuItem(appended, MF_CHECKED);
        }
    }
    // The marks set so far reflect the first viewport alone, so they are cleared when the
    // viewports differ. With three configurations and the extra item, appended is 4 and the new
    // checked item sits at position 5.
    if (vportConfigsVary()) {
        for (UINT pos = 1; pos <= appended; ++pos)
            CheckMenuItem(pos, MF_UNCHECKED);
        if (AppendMenu(MF_STRING, nextCommandId(), KovaString::varies1))
            CheckMenuItem(appended + 1, MF_CHECKED);
    }
    return added;
}

bool OxaRmConfigsCMenu::checkForConfigCurrentVPortUsage(KoDbObjectId configId) const
{
    KoDbDatabase* db = currentDb();
    OxaDispRepMgr* mgr = dispRepMgrOf(db);
    if (!mgr)
        return false;
    // On the model tab the drawing's default is what counts. Elsewhere the first viewport answers
    // for all, and one that follows the default matches no configuration listed.
    if (!Oxau::isPaperSpace(db, false) && modelTabActive(db))
        return mgr->defaultViewConfigId() == configId;
    return !m_viewports.isEmpty() && ownConfig(mgr, m_viewports[0]) == configId;
}

bool OxaRmConfigsCMenu::vportConfigsVary() const
{
    if (m_viewports.isEmpty())
        return false;
    OxaDispRepMgr* mgr = dispRepMgrOf(currentDb());
    // Viewports that all follow the default compare equal as null ids and do not count as varying.
    const KoDbObjectId first = ownConfig(mgr, m_viewports[0]);
    for (int i = 1; i < m_viewports.length(); ++i)
        if (ownConfig(mgr, m_viewports[i]) != first)
            return true;
    return false;
}

bool OxaRmConfigsCMenu::updateCurrentVPortConfig(int position)
{
    KoDbDatabase* db = currentDb();
    OxaDispRepMgr* mgr = dispRepMgrOf(db);
    if (mgr)
        mgr->cleanCaches(false);
    if (position < 1 || !db || !mgr)
        return false;
    CStdStr text;
    // The item is recognised by its text, not its command id, so these comparisons must use the
    // same strings the menu was filled with.
    GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
    // This item shows a state and is not a choice, so picking it changes nothing.
    if (text == KovaString::varies1)
        return false;

    // Stays null for the item without an own configuration; setting that null id below puts the
    // viewports back on the default.
    KoDbObjectId chosen;
    if (text != std::wstring(message(kMsgNoOwnConfig).GetString())) {
        OxaStrObjIdList records;
        OxaDictDispRepConfig dict(db, true);
        if (dict.isValid(true))
            dict.getRecordList(records);
        for (int i = 0; i < records.count(); ++i)
            if (records.nameAt(i) == text)
                chosen = records.idAt(i); // the last of several wins
    }

    OxaDocLockWrite lock(db);
    if (lock.lock(true) != Kova::eOk)
        return false;
    const bool modelTab = !Oxau::isPaperSpace(db, false) && modelTabActive(db);
    bool viewportsChanged = false;
    Kova::ErrorStatus failed = Kova::eOk;
    for (const KoDbObjectId& vp : m_viewports) {
        Kova::ErrorStatus es = Kova::eOk;
        // The default belongs to the whole drawing, so vp plays no part on the model tab.
        if (modelTab) {
            es = mgr->setDefaultViewConfigId(chosen);
        } else {
            es = mgr->setViewConfigId(vp, chosen);
            viewportsChanged = true;
        }
        // Keeps the first error while the remaining viewports are still tried.
        if (failed == Kova::eOk)
            failed = es;
    }
    // Runs even after an error, since some viewports may already have changed, and while the lock
    // is still held.
    regenViewport(viewportsChanged);
    lock.unlock();
    // A configuration that could not be applied is said so, not passed over as applied.
    if (failed != Kova::eOk) {
        Oxa::rxErrorMsg(failed);
        return false;
    }
    return true;
}

void OxaRmConfigsCMenu::regenViewport(bool viewportsChanged)
{
    KoDbDatabase* db = currentDb();
    if (!db)
        return;
    if (viewportsChanged) {
        // Viewport number 1 alone is regenerated where it is, without entering model space.
        if (m_viewports.length() == 1 && m_viewports[0] == koedViewportIdFromNumber(1)) {
            pql_regen();
            koedPostCommandPrompt();
            return;
        }
        if (koedMspace() == Kova::eOk) {
            // The regeneration acts on the current viewport, so each one is made current first.
            // One that cannot be opened or made current is passed over.
            for (const KoDbObjectId& id : m_viewports) {
                KoDbObjectPointer<KoDbViewport> vp(id, KoDb::kForRead);
                if (vp.openStatus() == Kova::eOk && koedSetCurrentVPort(vp.object()) == Kova::eOk)
                    pql_regen();
            }
        }
        if (m_viewports.length() >= 2)
            koedPspace();
        koedPostCommandPrompt();
        return;
    }
    // Stays null if the space cannot be read; the layout then fails to open and the method returns
    // without regenerating. The inner block closes the space record before the layout is opened.
    KoDbObjectId layoutId;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> space(kodbLayoutManager()->getActiveLayoutBTRId(db), KoDb::kForRead);
        if (space.openStatus() == Kova::eOk)
            layoutId = space->getLayoutId();
    }
    KoDbObjectPointer<KoDbLayout> layout(layoutId, KoDb::kForRead);
    if (layout.openStatus() != Kova::eOk)
        return;
    // The ids are copied out so that the layout can be closed before anything is regenerated.
    const KoDbObjectIdArray viewports = layout->getViewportArray();
    layout.close();
    OxaDispRepMgr* mgr = dispRepMgrOf(db);
    bool anyDefault = false;
    // A new default matters to viewports without a configuration of their own. If there is at
    // least one, and the graph is available, the entities are regenerated through it; otherwise a
    // plain regeneration is enough.
    for (const KoDbObjectId& vp : viewports)
        anyDefault = anyDefault || ownConfig(mgr, vp).isNull();
    OxaBaseServices* base = OxaBaseServices::service();
    OxaObjRelGraph* graph = base ? base->objRelGraph(db) : nullptr;
    if (anyDefault && graph)
        graph->regenAllOxaEntities(true, true);
    else
        pql_regen();
    koedPostCommandPrompt();
}
