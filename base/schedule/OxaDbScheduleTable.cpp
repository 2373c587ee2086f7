#include "OxaDbScheduleTable.h"

#include "OxaDbFiling.h"
#include "db/KoDbFiler.h"

KORX_DEFINE_CREATABLE(OxaDbScheduleTable, OxaDbEntity, L"OXA_DB_SCHEDULE_TABLE", L"OxaBase70")

namespace {
constexpr std::int16_t kScheduleTableVersion = 1;
}

OxaDbScheduleTable::~OxaDbScheduleTable() = default;

bool OxaDbScheduleTable::automaticUpdate() const
{
    assertReadEnabled();
    return m_automaticUpdate;
}

Kova::ErrorStatus OxaDbScheduleTable::setAutomaticUpdate(bool on)
{
    assertWriteEnabled();
    m_automaticUpdate = on;
    return Kova::eOk;
}

bool OxaDbScheduleTable::addNewEntriesAutomatically() const
{
    assertReadEnabled();
    return m_addNewEntries;
}

Kova::ErrorStatus OxaDbScheduleTable::setAddNewEntriesAutomatically(bool on)
{
    assertWriteEnabled();
    m_addNewEntries = on;
    return Kova::eOk;
}

template <class Io> void OxaDbScheduleTable::fileFields(Io& io)
{
    io(m_automaticUpdate);
    io(m_addNewEntries);
}

OXADB_FILING(OxaDbScheduleTable, OxaDbEntity, kScheduleTableVersion)

Kova::ErrorStatus OxaDbScheduleTable::dxfOutFields(KoDbDxfFiler* filer) const
{
    if (Kova::ErrorStatus es = OxaDbEntity::dxfOutFields(filer))
        return es;
    filer->writeBool(290, m_automaticUpdate);
    return filer->writeBool(291, m_addNewEntries);
}
