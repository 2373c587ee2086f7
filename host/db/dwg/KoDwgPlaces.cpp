// Which objects a save or read of a large drawing may file on worker threads.
#include "KoDwgPipeline.h"

#include "db/KoDbBlockTable.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbDimStyleTable.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLayout.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbRegAppTable.h"
#include "db/KoDbSortentsTable.h"
#include "db/KoDbTextStyleTable.h"
#include "db/KoDbUCSTable.h"
#include "db/KoDbViewTable.h"
#include "db/KoDbViewportTable.h"
#include "db/KoDbXrecord.h"
#include "db/entities/KoDbEntities.h"

#include <algorithm>
#include <initializer_list>

namespace kohost {

KoDwgFilingPlace dwgFilingPlace(const KoRxClass* cls)
{
    if (!cls)
        return KoDwgFilingPlace::kAlone;
    // Entities whose filing reads and writes their own fields and nothing else. Not kept between
    // calls: class descriptors belong to the host, which a reset replaces.
    const KoRxClass* const workers[] = {
        KoDbLine::desc(),           KoDbPolyline::desc(),         KoDbBlockReference::desc(),
        KoDbMInsertBlock::desc(),   KoDbAttribute::desc(),        KoDbAttributeDefinition::desc(),
        KoDbText::desc(),           KoDbMText::desc(),            KoDbCircle::desc(),
        KoDbArc::desc(),            KoDbEllipse::desc(),          KoDbPoint::desc(),
        KoDbSolid::desc(),          KoDbSequenceEnd::desc(),      KoDb2dPolyline::desc(),
        KoDb2dVertex::desc(),       KoDb3dPolyline::desc(),       KoDb3dPolylineVertex::desc()};
    // The drawing's own structure: few objects, some of which look at their owner while read.
    const KoRxClass* const caller[] = {
        KoDbBlockTable::desc(),        KoDbLayerTable::desc(),          KoDbLinetypeTable::desc(),
        KoDbTextStyleTable::desc(),    KoDbDimStyleTable::desc(),       KoDbUCSTable::desc(),
        KoDbViewTable::desc(),         KoDbViewportTable::desc(),       KoDbRegAppTable::desc(),
        KoDbBlockTableRecord::desc(),  KoDbLayerTableRecord::desc(),    KoDbLinetypeTableRecord::desc(),
        KoDbTextStyleTableRecord::desc(), KoDbDimStyleTableRecord::desc(), KoDbUCSTableRecord::desc(),
        KoDbViewTableRecord::desc(),   KoDbViewportTableRecord::desc(), KoDbRegAppTableRecord::desc(),
        KoDbDictionary::desc(),        KoDbXrecord::desc(),             KoDbLayout::desc(),
        KoDbSortentsTable::desc(),     KoDbViewport::desc()};
    if (std::find(std::begin(workers), std::end(workers), cls) != std::end(workers))
        return KoDwgFilingPlace::kWorkers;
    if (std::find(std::begin(caller), std::end(caller), cls) != std::end(caller))
        return KoDwgFilingPlace::kCaller;
    return KoDwgFilingPlace::kAlone;
}

KoDwgFilingPlace dwgSavingPlace(const KoRxClass* cls)
{
    if (cls && cls == KoDbBlockTableRecord::desc())
        return KoDwgFilingPlace::kWorkers;
    return dwgFilingPlace(cls);
}

} // namespace kohost
