/*
 * Walks from the current document through the core services to that document's data, giving null
 * as soon as one link is missing.
 */
#include "AssociativeDimension/OxaAssocDimAddingContext.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "ap/KoApDocManager.h"

OxaAssocDimAddingContext* OxaAssocDimAddingContext::currentAssocDimAddingContext()
{
    KoApDocument* doc = curDoc();
    OxaCoreServices* hub = doc ? OxaCoreServices::service() : nullptr;
    OxaDocumentDataOxaCore* data = hub ? hub->getDocumentData(doc) : nullptr;
    return data ? data->assocDimAddingContext() : nullptr;
}
