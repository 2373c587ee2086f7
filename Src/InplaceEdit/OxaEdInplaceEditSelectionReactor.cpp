#include "InplaceEdit/OxaEdInplaceEditSelectionReactor.h"

#include "App/OxaCoreApp.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "OxaBaseUtils.h"
#include "OxaInplaceEditorUtils.h"
#include "KoHost.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "ed/select/KoEdInputPointManager.h"

OxaEdInplaceEditSelectionReactor::OxaEdInplaceEditSelectionReactor(KoApDocument* doc) : m_doc(doc)
{
    addSSgetFilterInputContextReactor(m_doc, this);
}

OxaEdInplaceEditSelectionReactor::~OxaEdInplaceEditSelectionReactor()
{
    // A document that has closed took its filters with it.
    KoApDocManager* docs =
        kohost::KoHost::exists() && !kohost::KoHost::shuttingDown() ? kodocManager() : nullptr;
    if (docs && docs->isOpen(m_doc))
        removeSSgetFilterInputContextReactor(m_doc, this);
}

void OxaEdInplaceEditSelectionReactor::ssgetAddFilter(int ssgetFlags, KoEdSelectionSetService& service,
                                                      const KoArray<KoDbObjectId>&,
                                                      const KoArray<KoDbObjectId>& candidates)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    OxaDocumentDataOxaCore* data = hub && m_doc ? hub->getDocumentData(m_doc) : nullptr;
    if ((ssgetFlags & 32) || !data)
        return;
    KoDbDatabase* db = m_doc->database();
    if (data->eraseCommandActive()) {
        int at = -1;
        if (candidates.find(OxaInplaceEditorUtils::entityIdInInPlaceEditMode(db), at)) {
            Oxa::koutPrintf(GetOxaCoreAppName(), 11915);
            service.remove(at);
        }
        return;
    }
    if (!data->m_invalidInInplaceEdit)
        return;
    KoDbObjectIdArray found;
    if (!OxaInplaceEditorUtils::selectionSetHasEntitiesFromInPlaceEditSession(db, candidates, &found))
        return;
    Oxa::koutPrintf(GetOxaCoreAppName(), 11767);
    for (const KoDbObjectId& id : found) {
        int at = -1;
        if (candidates.find(id, at))
            service.remove(at);
    }
}
