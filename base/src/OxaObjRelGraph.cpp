#include "OxaObjRelGraph.h"

#include "db/KoDbDatabase.h"
#include "db/KoDbObject.h"

#include <algorithm>

Kova::ErrorStatus OxaObjRelGraph::getObjectsOfType(const KoRxClass* cls, KoDbObjectIdArray& ids, bool includeErased,
                                                   bool includeDerived) const
{
    if (!cls)
        return Kova::eNullObjectPointer;
    if (!m_db)
        return Kova::eNullObjectId;
    std::vector<KoDbObjectId> found;
    m_db->kohostForEachObject(
        [&](KoDbObject* obj) {
            if (includeDerived ? obj->isKindOf(cls) : obj->isA() == cls)
                found.push_back(obj->objectId());
        },
        includeErased);
    std::sort(found.begin(), found.end(),
              [](const KoDbObjectId& a, const KoDbObjectId& b) { return a.handle() < b.handle(); });
    for (const KoDbObjectId& id : found)
        ids.append(id);
    return Kova::eOk;
}
