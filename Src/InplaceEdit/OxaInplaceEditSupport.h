// What the in-place and edit-in-view services share inside the module: the document data and
// relationship graph of a drawing, and the pick-first set.
#pragma once

#include "db/KoDbObjectId.h"

class KoApDocument;
class KoDbDatabase;
class OxaDocumentDataOxaCore;
class OxaObjRelGraph;

namespace OxaInplaceEdit {

// The module's data of the drawing's document; null without a document or data.
OxaDocumentDataOxaCore* documentDataOf(const KoDbDatabase* db, KoApDocument** doc = nullptr);
OxaObjRelGraph* objRelGraphOf(const KoDbDatabase* db);

void clearPickfirst();
// A new pick-first set of the objects (those without an entity name are left out); whether
// the host took it. False also when no object could be put in the set.
bool setPickfirst(const KoDbObjectIdArray& ids);

// The in-place edit entities of a session that selects them when its parent is picked;
// false when the session does not open, selects its parent instead, or has none.
bool selectedComponents(const KoDbObjectId& editorId, KoDbObjectIdArray& entities);

} // namespace OxaInplaceEdit
