#include "App/OxaBaseDocumentReactor.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataMgr.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "App/OxaHostAlive.h"

#include <vector>

OxaBaseDocumentReactor::OxaBaseDocumentReactor()
{
    kodocManager()->addReactor(this);
}

OxaBaseDocumentReactor::~OxaBaseDocumentReactor()
{
    if (OxaCore::hostAlive())
        kodocManager()->removeReactor(this);
}

void OxaBaseDocumentReactor::documentCreated(KoApDocument* doc)
{
    std::vector<OxaDocumentDataMgr*> mgrs;
    OxaDocumentDataMgrDictionary::getMgrs(mgrs);
    for (OxaDocumentDataMgr* mgr : mgrs)
        mgr->documentCreated(doc);
}

void OxaBaseDocumentReactor::documentToBeDestroyed(KoApDocument* doc)
{
    std::vector<OxaDocumentDataMgr*> mgrs;
    OxaDocumentDataMgrDictionary::getMgrs(mgrs);
    for (OxaDocumentDataMgr* mgr : mgrs)
        mgr->documentToBeDestroyed(doc);
}

void OxaBaseDocumentReactor::documentActivated(KoApDocument* doc)
{
    OxaCoreServices* hub = OxaCoreServices::service();
    if (OxaDocumentDataOxaCore* data = hub ? hub->getDocumentData(doc) : nullptr)
        data->updateKovaMenu();
}
