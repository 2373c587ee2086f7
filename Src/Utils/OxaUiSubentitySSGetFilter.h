// Picks on parts of objects: a checker decides whether a pick is acceptable (the base accepts
// every pick), and a rollover filter carries the checker for the objects of the class it
// works with. The sibling modules derive both.
#pragma once

#include "App/OxaCoreExport.h"
#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"
#include "ge/KoGePoint3d.h"

#include <cstdint>

class KoDbFullSubentPath;
class KoRxClass;

class OXACORE_EXPORT OxaUiSubentityChecker {
public:
    OxaUiSubentityChecker() = default;
    virtual ~OxaUiSubentityChecker() = default;

    // Whether a pick on the object at that point and graphics marker is acceptable.
    virtual bool isValid(const KoDbObjectId& id, KoGePoint3d pickPoint, long long gsMarker) const;

    // One shared checker that accepts everything; never hand it to a filter (stand for it with null).
    static const OxaUiSubentityChecker* defaultChecker();
};

class OXACORE_EXPORT OxaUiSubentitySSGetFilter {
public:
    // Owns the checker; null stands for the default one.
    explicit OxaUiSubentitySSGetFilter(const OxaUiSubentityChecker* checker = nullptr);
    virtual ~OxaUiSubentitySSGetFilter();
    OxaUiSubentitySSGetFilter(const OxaUiSubentitySSGetFilter&) = delete;
    OxaUiSubentitySSGetFilter& operator=(const OxaUiSubentitySSGetFilter&) = delete;

    // Refines the part rolled over; the base leaves every output alone and returns 0.
    virtual int ssgetRolloverFilter(const KoDbFullSubentPath& picked, KoDbFullSubentPath& highlight,
                                    KoDbObjectId& id, KoArray<std::int64_t>& markers) const;
    // The object class served; null: none, and the filter is not registered.
    virtual KoRxClass* worksWith() const;

    const OxaUiSubentityChecker* checker() const;

private:
    const OxaUiSubentityChecker* m_checker;
};
