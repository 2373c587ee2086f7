#include "db/entities/KoDbHatch.h"

#include "KoHost.h"

#include <map>

KORX_DEFINE(KoDbHatch, KoDbEntity)

namespace {

struct HatchContourArea : kohost::KoHostArea {
    std::map<const KoDbDatabase*, int> depth; // only drawings with a calculation running
};

HatchContourArea& contourArea() { return kohost::KoHost::instance().area<HatchContourArea>(); }

} // namespace

bool kodbIsInHatchContourCalculation(const KoDbDatabase* db)
{
    return db && contourArea().depth.count(db) != 0;
}

namespace kohost {

KoDbHatchContourScope::KoDbHatchContourScope(const KoDbDatabase* db) : m_db(db)
{
    if (m_db)
        ++contourArea().depth[m_db];
}

KoDbHatchContourScope::~KoDbHatchContourScope()
{
    if (!m_db)
        return;
    auto& depth = contourArea().depth;
    auto it = depth.find(m_db);
    if (it != depth.end() && --it->second <= 0)
        depth.erase(it);
}

} // namespace kohost
