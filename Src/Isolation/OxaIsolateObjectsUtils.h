// Object isolation: hiding a set of objects of the current space, or everything but a set, and
// showing them again. What was hidden is recorded in the drawing (the dictionary
// "OXA_ISOLATED_OBJECTS") and each hidden object is marked with extended data, so the objects
// can be shown again after the drawing was saved and opened.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoResbuf.h"
#include "KoStatus.h"
#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"

#include <set>

class KoDbDatabase;

using OxaObjectIdSet = std::set<KoDbObjectId>;

class OXACORE_EXPORT OxaIsolateObjectsUtils {
public:
    static constexpr const wchar_t* kDictionaryName = L"OXA_ISOLATED_OBJECTS";
    static constexpr const wchar_t* kRecordName = L"OXA_ISOLATED_OBJECTS_XRECORD";
    static constexpr const wchar_t* kXdataApp = L"OXA_ISOLATEDOBJECTS_XDATA";

    // The selection set an isolation command started with, for its host command to take.
    static void setPickFirstSet(const kods_name ss);
    static bool getPickFirstSet(kods_name ss);

    static bool refEditSessionActive(KoDbDatabase* db);
    static bool allowIsolateObjectsCommands(KoDbDatabase* db);
    // Hidden by the host's own isolation, or listed in the drawing's record.
    static bool hasHiddenObjectsInMemory(KoDbDatabase* db);
    static bool hasHiddenObjectsInDb(KoDbDatabase* db);
    static bool hasHiddenObjects(KoDbDatabase* db);

    // 15 for a null drawing, 16 without the dictionary, 22 without the record.
    static Kova::ErrorStatus getIsolateObjectsXRecordId(KoDbDatabase* db, KoDbObjectId& id);
    static void getIsolatedObjects(KoDbDatabase* db, OxaObjectIdSet& ids);

    // A chain of hard pointers, one per id with an entity name; null when none. The caller
    // releases it.
    static resbuf* objectIdsToResBuf(const OxaObjectIdSet& ids);
    static bool resBufContainsObjectIds(const resbuf* chain);
    static void resBufToObjectIds(const resbuf* chain, OxaObjectIdSet& ids);

    static void addIsolatedObjectsToIsolateObjectsDictionary(KoDbDatabase* db, const OxaObjectIdSet& ids);
    static void markIsolatedObjectsWithXData(KoDbDatabase* db, const OxaObjectIdSet& ids, bool mark);
    // hide true hides the set; false hides everything of the current space but the set.
    static void isolateObjects(KoDbDatabase* db, const OxaObjectIdSet& ids, bool hide);
    static void isolateObjects(KoDbDatabase* db, const KoDbObjectIdArray& ids, bool hide);
    static void unisolateObjects(KoDbDatabase* db);
    static void unisolateObjectsMarkedWithXData(KoDbDatabase* db);

private:
    static bool isEmptyMarker(const resbuf* chain);
};

// Marks the drawing's base data as hiding (or showing) objects while it lives.
class OXACORE_EXPORT OxaIsolateObjectsDbDataNotifier {
public:
    OxaIsolateObjectsDbDataNotifier(KoDbDatabase* db, bool hiding);
    ~OxaIsolateObjectsDbDataNotifier();
    OxaIsolateObjectsDbDataNotifier(const OxaIsolateObjectsDbDataNotifier&) = delete;
    OxaIsolateObjectsDbDataNotifier& operator=(const OxaIsolateObjectsDbDataNotifier&) = delete;

private:
    void set(bool on);
    KoDbDatabase* m_db;
    bool m_hiding;
};
