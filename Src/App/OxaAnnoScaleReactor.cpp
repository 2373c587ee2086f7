/*
 * Turns a change of annotation scale into a change of display configuration for the current
 * document's drawing. The callback first passes a chain of guards, then goes from the scale's name
 * to a configuration name through the drawing setup, and from that name to an object id through
 * the configuration dictionary. The add-on entities and their hatches are brought up to date once
 * the display manager has accepted the id. The command state is asked of the current document's
 * data each time, so the enabled flag is the one thing remembered here.
 */
#include "App/OxaAnnoScaleReactor.h"

#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "App/OxaHostAlive.h"
#include "OxaAppEditorServices.h"
#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "OxaDbDispProps.h"
#include "OxaDispComp.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaDispRepMgr.h"
#include "OxaObjRelGraph.h"
#include "OxaRxClassDecorator.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbViewport.h"

#include <string>
#include <vector>

OXACORE_RX_DEFINE(OxaAnnoScaleReactor, KoDbAnnotationScaleReactor, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaAnnoScaleReactor(L"OxaAnnoScaleReactor", L"KoDbAnnotationScaleReactor",
                                                     &OxaAnnoScaleReactor::rxInit, &OxaAnnoScaleReactor::desc,
                                                     &_hdllInstance, -1, -1);

namespace {

// Null without a services hub or a current document, so the command questions below test the
// pointer before they ask for a flag.
OxaDocumentDataOxaCore* currentData()
{
    OxaCoreServices* hub = OxaCoreServices::service();
    KoApDocument* doc = curDoc();
    return hub && doc ? hub->getDocumentData(doc) : nullptr;
}

// The first configuration in dictionary order whose (non-empty) name is the given one.
KoDbObjectId configNamed(KoDbDatabase* db, const std::wstring& name)
{
    OxaDictDispRepConfig dict(db, true);
    OxaStrObjIdList list;
    if (name.empty() || !dict.isValid(false) || dict.getRecordList(list) != Kova::eOk)
        return KoDbObjectId();
    for (int i = 0; i < list.count(); ++i) {
        OxaDbDispRepConfig* config = nullptr;
        // Opening proves that the id still leads to a readable configuration; the name itself
        // comes from the list, so the object can be closed at once.
        if (OxaDbDispRepConfig::open(config, list.idAt(i), KoDb::kForRead) != Kova::eOk)
            continue;
        config->close();
        const std::wstring recordName(list.nameAt(i));
        if (!recordName.empty() && recordName == name)
            return list.idAt(i);
    }
    return KoDbObjectId();
}

void refreshAnnotativeHatching(OxaObjRelGraph* graph)
{
    KoDbObjectIdArray props;
    graph->getObjectsOfType(OxaDbDispProps::desc(), props, false, true);
    for (const KoDbObjectId& id : props) {
        // Opened for write because updating the hatch components changes the object that holds
        // them. One that does not open is passed over and the rest still get their turn.
        KoDbObjectPointer<OxaDbDispProps> p(id, KoDb::kForWrite);
        if (p.openStatus() != Kova::eOk)
            continue;
        OxaRmCStringArray names;
        KoArray<OxaDispComp*> comps;
        p->getApplicableDisplayComponents(names, comps);
        for (OxaDispComp* comp : comps)
            if (OxaDispCompHatch* hatch = OxaDispCompHatch::cast(comp))
                hatch->updateAnnotativeInfo();
    }
}

} // namespace

OxaAnnoScaleReactor::OxaAnnoScaleReactor()
{
    kodbAddAnnotationScaleReactor(this);
}

OxaAnnoScaleReactor::~OxaAnnoScaleReactor()
{
    // Detaching calls into the host, so it is left out once the host is gone.
    if (OxaCore::hostAlive())
        kodbRemoveAnnotationScaleReactor(this);
}

bool OxaAnnoScaleReactor::undoCommandActive() const
{
    const OxaDocumentDataOxaCore* data = currentData();
    // Redo counts as undo here, so a scale change replayed in either direction does not switch the
    // configuration again.
    return data && (data->undoCommandActive() || data->redoCommandActive());
}

bool OxaAnnoScaleReactor::beditCommandActive() const
{
    const OxaDocumentDataOxaCore* data = currentData();
    return data && (data->beditCommandActive() || data->bcloseCommandActive());
}

bool OxaAnnoScaleReactor::placeViewCommandActive() const
{
    const OxaDocumentDataOxaCore* data = currentData();
    return data && data->placeViewCommandActive();
}

void OxaAnnoScaleReactor::annotationScaleChanged(const KoDbDatabase* cdb, const KoDbViewport* viewport,
                                                 const KoDbAnnotationScale* scale, bool toBeDestroyed)
{
    if (!cdb || !scale || toBeDestroyed || !m_enabled)
        return;
    KoDbDatabase* db = const_cast<KoDbDatabase*>(cdb);
    KoApDocument* doc = curDoc();
    // Only the current document's own drawing is handled, and only while its lock mode is exactly
    // kWrite.
    if (!doc || doc->database() != db || doc->lockMode(true) != KoAp::kWrite)
        return;
    OxaBaseServices* base = OxaBaseServices::service();
    OxaAppEditorServices* services = base ? base->editorServices() : nullptr;
    if (!services || services->readingInDrawing(db))
        return;
    OxaDatabaseDataOxaBase* data = base->getDatabaseData(db);
    OxaDispRepMgr* dispRep = data ? data->dispRepMgr() : nullptr;
    // The order of the tests matters: dispRep is null whenever data is, so data may be used after
    // the first one.
    if (!dispRep || data->regenGuarded() || data->recoverActive() || undoCommandActive() || beditCommandActive() ||
        placeViewCommandActive())
        return;
    {
        OxaDbVarsDwgSetup* setup = nullptr;
        if (OxaDbVarsDwgSetup::find(db, true).isNull() || OxaDbVarsDwgSetup::get(setup, KoDb::kForRead, db) != Kova::eOk)
            return;
        setup->close();
    }

    const KoDbObjectId viewportId = viewport ? viewport->objectId() : KoDbObjectId();
    std::wstring scaleName;
    scale->getName(scaleName);
    std::wstring configName;
    {
        OxaDbVarsDwgSetup* setup = nullptr;
        if (OxaDbVarsDwgSetup::get(setup, KoDb::kForRead, db) != Kova::eOk)
            return;
        const auto& mapping = setup->scaleToConfigMapping();
        // A scale without a mapping leaves the name empty, for which configNamed answers a null
        // id, and nothing changes. If "1:50" is mapped to "Medium", configName becomes "Medium"
        // and the id of that configuration is the target.
        if (auto it = mapping.find(scaleName); it != mapping.end())
            configName = it->second;
        setup->close();
    }
    const KoDbObjectId target = configNamed(db, configName);
    if (target.isNull())
        return;

    dispRep->cleanCaches(false);
    const Kova::ErrorStatus es =
        viewport ? dispRep->setViewConfigId(viewportId, target) : dispRep->setDefaultViewConfigId(target);
    OxaObjRelGraph* graph = data->objRelGraph();
    // After a failed switch the entities still match their old configuration, so they are not
    // regenerated.
    if (es != Kova::eOk || !graph)
        return;
    graph->regenAllOxaEntities(false, true);
    refreshAnnotativeHatching(graph);
}
