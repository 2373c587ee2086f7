// The identifier mappings between a drawing and its working copy (or a caller's drawing read
// from the same file): objects pair up by handle, provided both are of the same class and
// the object existed in the source when the mapping was completed.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbHandle.h"
#include "db/KoDbObjectId.h"

#include <memory>

class KoDbDatabase;

class OXABASE_EXPORT OxaExportToMorvikMappings {
public:
    OxaExportToMorvikMappings();
    ~OxaExportToMorvikMappings();
    OxaExportToMorvikMappings(const OxaExportToMorvikMappings&) = delete;
    OxaExportToMorvikMappings& operator=(const OxaExportToMorvikMappings&) = delete;

    void srcDatabase(KoDbDatabase* db);
    void dstDatabase(KoDbDatabase* db);
    KoDbDatabase* getSrcDatabase() const { return m_src; }
    KoDbDatabase* getDstDatabase() const { return m_dst; }
    // True once both drawings are known (and differ). With requireFinal, only after
    // computeFinalMapping.
    bool isInitialized(bool requireFinal) const;

    // Notes what the transmittal path needs: the source's handle seed as it stands.
    void collectEpackageSpecificData();
    // Given a list, appends to it from then on the ids of the product entities added to the
    // target drawing; null stops it.
    void gatherClonedOxaEnts(KoDbObjectIdArray* list);
    // Fixes the range of handles that pair up: objects made later in either drawing have no
    // counterpart.
    void computeFinalMapping();
    bool isFinal() const { return m_final; }

    // The target object of a source id; null when there is none.
    KoDbObjectId findDstId(KoDbObjectId srcId) const;
    // The source object of a target id; false when there is none.
    bool findSrcId(KoDbObjectId dstId, KoDbObjectId& srcId) const;

private:
    bool pairs(KoDbObjectId from, KoDbDatabase* to, KoDbObjectId& out) const;
    void stopGathering();

    struct Gatherer;
    KoDbDatabase* m_src = nullptr;
    KoDbDatabase* m_dst = nullptr;
    bool m_final = false;
    KoDbHandle m_limit;
    std::unique_ptr<Gatherer> m_gatherer;
};
