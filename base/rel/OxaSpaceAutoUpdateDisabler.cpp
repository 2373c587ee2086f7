#include "OxaSpaceAutoUpdateDisabler.h"

#include <map>

namespace {
// Disablers nest: a drawing updates again when the last one of it ends.
std::map<const KoDbDatabase*, int>& depths()
{
    static std::map<const KoDbDatabase*, int> d;
    return d;
}
} // namespace

OxaSpaceAutoUpdateDisabler::OxaSpaceAutoUpdateDisabler(KoDbDatabase* db) : m_db(db)
{
    ++depths()[m_db];
}

OxaSpaceAutoUpdateDisabler::~OxaSpaceAutoUpdateDisabler()
{
    auto it = depths().find(m_db);
    if (it != depths().end() && --it->second <= 0)
        depths().erase(it);
}

bool OxaSpaceAutoUpdateDisabler::isDisabled(const KoDbDatabase* db)
{
    return depths().count(db) > 0;
}
