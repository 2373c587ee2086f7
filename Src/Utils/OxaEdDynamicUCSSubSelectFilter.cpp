/*
 * Registers a selection filter with a document's input point manager and answers picks on
 * entities. For a dynamic UCS pick, selectEntity builds the entity's body, meets it with the pick
 * ray and stores the face in the drawing's dynamic UCS data; subSelectEntity later reads that
 * record and reports the face index. The record, not the filter, carries the result between the
 * two, so subSelectEntity needs an earlier successful selectEntity. Other picks take the hatch hit
 * test and leave the record alone.
 */
#include "Utils/OxaEdDynamicUCSSubSelectFilter.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbEntity.h"
#include "OxaDispRepMgr.h"
#include "OxaDynamicUcsData.h"
#include "OxaGsMarkerInfoMap.h"
#include "OxaStreamCollectBodies.h"
#include "OxaTol.h"
#include "KoHost.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "ed/select/KoEdPick.h"
#include "ed/jig/KoEdView.h"
#include "ed/select/KoDbFullSubentPath.h"
#include "gi/KoGiViewport.h"

#include <memory>

OxaEdDynamicUCSSubSelectFilter::OxaEdDynamicUCSSubSelectFilter(KoApDocument* doc) : m_doc(doc)
{
    if (KoEdInputPointManager* manager = m_doc ? m_doc->inputPointManager() : nullptr)
        manager->addSubSelectFilter(this);
}

OxaEdDynamicUCSSubSelectFilter::~OxaEdDynamicUCSSubSelectFilter()
{
    // The document may be gone already, with its host.
    KoApDocManager* dm = kohost::KoHost::exists() && !kohost::KoHost::shuttingDown() ? kodocManager() : nullptr;
    // The document is not owned, so m_doc is dereferenced only after isOpen has confirmed it.
    if (KoEdInputPointManager* manager = dm && dm->isOpen(m_doc) ? m_doc->inputPointManager() : nullptr)
        manager->removeSubSelectFilter(this);
}

Kova::ErrorStatus OxaEdDynamicUCSSubSelectFilter::subSelectClassList(KoArray<KoRxClass*>& classes)
{
    classes.append(OxaDbEntity::desc());
    return Kova::eOk;
}

bool OxaEdDynamicUCSSubSelectFilter::selectEntity(const KoGePoint3d& pickPoint, const KoGeVector3d& viewDir,
                                                  const KoGeVector3d&, double, double, long flags,
                                                  const KoGiViewport* viewport, KoDbEntity* entity) const
{
    if (!entity || entity->visibility() == KoDb::kInvisible)
        return false;
    // Flags of 0x81 contain the 0x80 bit and go on below, unless component selection is active;
    // then, as without the bit, the hatch test decides.
    if (OxaGsMarkerInfoMap::isComponentSelectionActive() || !(flags & kDynamicUcsPick))
        return kodbHatchHitTest(entity, pickPoint, viewDir);

    // Only while a command runs: the dynamic UCS is a drawing aid of commands.
    OxaCoreServices* services = OxaCoreServices::service();
    // Level 0 means that no command is running. Without services or document data this test is
    // skipped and the pick goes on.
    if (OxaDocumentDataOxaCore* data = services && m_doc ? services->getDocumentData(m_doc) : nullptr)
        if (data->commandLevel() == 0)
            return false;

    OxaDbEntity* object = OxaDbEntity::cast(entity);
    KoDbDatabase* db = entity->database();
    if (!object || !db || !object->participatesInDynamicUCS())
        return false;
    OxaBaseServices* base = OxaBaseServices::service();
    // A manager found here implies that base is not null, which the getDatabaseData call further
    // down relies on.
    OxaDispRepMgr* mgr = base ? base->dispRepMgr(db) : nullptr;
    OxaDbDispRepConfig* config = nullptr;
    if (!mgr || OxaDbDispRepConfig::open(config, mgr->viewConfigIdForCurrentVport(), KoDb::kForRead) != Kova::eOk)
        return false;
    OxaStreamCollectBodies bodies(db);
    bodies.pushViewParams(config);
    bodies.stream(entity, true);
    // The parameters come from config, so they are popped before it is closed.
    bodies.popViewParams();
    config->close();
    std::unique_ptr<OxaBody> body(bodies.getBody(false));
    if (!body || !body->isValid(-1, 10))
        return false;

    KoGePoint3d target, camera;
    if (viewport) {
        viewport->getCameraTarget(target);
        viewport->getCameraLocation(camera);
    }
    // The reach of the ray grows with the view: a camera 50 units from its target gives 5000.
    const double reach = 100 * target.distanceTo(camera);
    int face = -1;
    double along = OxaTol::sInfinity;
    double fromViewer = OxaTol::sInfinity;
    if (!body->rayFaceIntersection(pickPoint, viewDir, reach, face, along, fromViewer))
        return false;

    OxaDatabaseDataOxaBase* packet = base->getDatabaseData(db);
    OxaDynamicUcsData* ucs = packet ? packet->dynamicUcsData() : nullptr;
    if (!ucs)
        return false;
    // A face found earlier for this pick stays unless this one is at least as near the viewer.
    const double tol = KoGeContext::gTol.equalPoint();
    // Squared lengths spare a square root. With 5 recorded for the same pick, a face at 7 is
    // refused, while one at 5 or 3 replaces the record. A pick at another point replaces it at
    // whatever distance.
    if ((pickPoint - ucs->pickPoint()).lengthSqrd() < tol * tol && fromViewer > ucs->fromViewer())
        return false;

    KoDbObjectId viewportId = koedGetCurViewportObjectId();
    if (viewportId.isNull()) {
        KoDbHostApplicationServices* host = kodbHostApplicationServices();
        KoDbDatabase* working = host ? host->workingDatabase() : nullptr;
        // The fallback is the active viewport of the working database; with no working database
        // the id stays null.
        viewportId = working ? working->activeViewportId() : KoDbObjectId();
    }
    // The record takes the body over: after release this function no longer frees it.
    ucs->set(entity->objectId(), body.release(), face, along, viewport ? viewport->viewportId() : 0, viewportId,
             pickPoint, fromViewer);
    return true;
}

Kova::ErrorStatus OxaEdDynamicUCSSubSelectFilter::subSelectEntity(const KoGePoint3d&, const KoGeVector3d&,
                                                                   const KoGeVector3d&, double, double, int, bool,
                                                                   bool, bool, const KoGiViewport*,
                                                                   KoDbEntity* entity,
                                                                   KoArray<KoDbFullSubentPath>& paths)
{
    const OxaDynamicUcsData* data = entity ? OxaDynamicUcsData::dynamicUcsData(entity->objectId()) : nullptr;
    // Without a record for the entity there is no face to report, and paths is left as it came.
    if (!data)
        return Kova::eInvalidInput;
    paths.append(KoDbFullSubentPath(entity->objectId(), KoDb::kFaceSubentType, data->faceIndex()));
    return Kova::eOk;
}

bool OxaEdDynamicUCSSubSelectFilter::reSubSelectEntity(KoDbEntity*, KoArray<KoDbFullSubentPath>&)
{
    // Accepts the selection with its paths unchanged.
    return true;
}
