/*
 * Supplies the defaults for picking parts of objects: a checker that accepts every pick and a
 * filter that refines nothing, so a derived class overrides just what it needs.
 */
#include "Utils/OxaUiSubentitySSGetFilter.h"

bool OxaUiSubentityChecker::isValid(const KoDbObjectId&, KoGePoint3d, long long) const
{
    return true;
}

const OxaUiSubentityChecker* OxaUiSubentityChecker::defaultChecker()
{
    static const OxaUiSubentityChecker shared;
    return &shared;
}

OxaUiSubentitySSGetFilter::OxaUiSubentitySSGetFilter(const OxaUiSubentityChecker* checker) : m_checker(checker) {}

OxaUiSubentitySSGetFilter::~OxaUiSubentitySSGetFilter()
{
    // The shared checker is never owned, even when handed in by mistake.
    if (m_checker != OxaUiSubentityChecker::defaultChecker())
        delete m_checker;
    m_checker = nullptr;
}

int OxaUiSubentitySSGetFilter::ssgetRolloverFilter(const KoDbFullSubentPath&, KoDbFullSubentPath&, KoDbObjectId&,
                                                   KoArray<std::int64_t>&) const
{
    return 0;
}

KoRxClass* OxaUiSubentitySSGetFilter::worksWith() const
{
    return nullptr;
}

const OxaUiSubentityChecker* OxaUiSubentitySSGetFilter::checker() const
{
    // The substitution happens on each call and m_checker stays null, so the destructor finds
    // nothing to delete for a filter built without a checker.
    return m_checker ? m_checker : OxaUiSubentityChecker::defaultChecker();
}
