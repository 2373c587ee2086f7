// Copies objects, drawing objects and styles alike, from one drawing into another, with the
// add-on's style handling, the default display system and, on request, the block definitions
// and materials the copied styles depend on.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "db/KoDbObjectId.h"

#include <cstdint>

class KoDbDatabase;
class KoDbTransactionManager;
class KoRxClass;

class OXACORE_EXPORT OxaCloningHelper {
public:
    void setUseTransactions(bool on) { m_useTransactions = on; }
    bool useTransactions() const { return m_useTransactions; }
    void setOverwriteDependentKoDbObjects(bool on) { m_overwriteDependents = on; }
    bool overwriteDependentKoDbObjects() const { return m_overwriteDependents; }
    void setIncludeDefaultDisplaySystem(bool on) { m_includeDefaultDisplaySystem = on; }
    bool includeDefaultDisplaySystem() const { return m_includeDefaultDisplaySystem; }
    // How copied dictionary records meet existing ones; dependents are replaced only with 1.
    void setMergeType(std::int32_t type) { m_mergeType = type; }
    std::int32_t mergeType() const { return m_mergeType; }

    // 3 for a missing drawing or class (or no base event reactor), 2 for no ids, 320 when the
    // source cannot be locked, else the status of the first step that failed.
    Kova::ErrorStatus clone(KoDbDatabase* source, KoDbDatabase* target, const KoDbObjectIdArray& ids,
                            KoRxClass* objectClass, bool flag);
    // Starts a transaction of the drawing's manager; 3 when there is none to start.
    static Kova::ErrorStatus startTransaction(KoDbDatabase* db, KoDbTransactionManager*& manager);

private:
    bool m_useTransactions = false;
    bool m_overwriteDependents = true;
    bool m_includeDefaultDisplaySystem = true;
    std::int32_t m_mergeType = 1;
};
