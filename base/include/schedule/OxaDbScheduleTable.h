// A schedule table: rows gathered from the drawing's objects. While it is kept up to date it
// follows changes to the objects it lists and, with new entries on, takes in new ones; forced to
// its cached rows it draws what it last gathered.
#pragma once

#include "OxaDbEntity.h"
#include "db/entities/KoDbEntityFilingDecl.h"

class OXABASE_EXPORT OxaDbScheduleTable : public OxaDbEntity {
    KORX_DECLARE(OxaDbScheduleTable);

    OxaDbScheduleTable() = default;
    ~OxaDbScheduleTable() override;

    bool automaticUpdate() const;
    Kova::ErrorStatus setAutomaticUpdate(bool on);
    bool addNewEntriesAutomatically() const;
    Kova::ErrorStatus setAddNewEntriesAutomatically(bool on);

    // A drawing-time state, not part of the table: allowed on a table open for read.
    void forceUseCachedData(bool on) const { m_forceCached = on; }
    bool isUsingCachedData() const { return m_forceCached; }

    KODB_DECLARE_FILING()

private:
    bool m_automaticUpdate = true;
    bool m_addNewEntries = true;
    mutable bool m_forceCached = false;
};
