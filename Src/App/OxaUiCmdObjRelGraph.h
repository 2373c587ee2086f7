// Diagnostic and repair commands over the drawings' relationship graphs: show the relations of
// picked objects, dump whole graphs, force updates of selected objects or of every drawing of
// the reference tree, and give dictionaries that a DXF import left ownerless their owners back.
#pragma once

#include "App/OxaCoreExport.h"
#include "Cmd/OxaUiCmd.h"
#include "KoStatus.h"
#include "db/KoDbObjectId.h"

// Forward declarations are enough here because the class uses these types only through pointers
// and references. A source that calls into them must include their full headers.
class KoDbDatabase;
class KoDbDictionary;
class KoDbObject;
class KoDbBlockTableRecord;
class KoDbXrefGraphNode;
class OxaRmCString;

// Apart from the destructor and the registration, the members are static and no data is declared,
// so nothing is remembered between commands. Results travel through arrays that the caller
// supplies.
class OXACORE_EXPORT OxaUiCmdObjRelGraph : public OxaUiCmd {
public:
    ~OxaUiCmdObjRelGraph() override;
    void registerCommandLineFunctions(KoEdCommandStack* stack, const wchar_t* group) override;

    static void show();
    static void showEnhancedReferences();
    static void dump();
    static void dumpEnhancedReferences();
    static void update();
    static void postDxfinFix();

    static void forceUpdateAll();
    // Returns nothing, so a caller sees only what the array holds afterwards and gets no status
    // for a node that yields nothing.
    static void traverseXrefTree(KoDbXrefGraphNode* node, KoDbObjectIdArray& blockIds);
    static void updateGeoEntities(const KoDbObjectIdArray& ids);
    static void getGeoEntsFromBlock(KoDbObjectId blockId, KoDbObjectIdArray& ids);

    // Both arrays have the same type, so swapping local and foreign still compiles. Keep this
    // order through the whole search family.
    static Kova::ErrorStatus searchNamedObjectDictionariesForOxaObjects(KoDbDatabase* db, KoDbObjectIdArray& local,
                                                                        KoDbObjectIdArray& foreign);
    static void searchOneDictionaryForOxaObjects(KoDbDatabase* db, KoDbDictionary* dict, KoDbObjectIdArray& local,
                                                 KoDbObjectIdArray& foreign);
    static Kova::ErrorStatus searchAllBlocksForOxaObjects(KoDbDatabase* db, KoDbObjectIdArray& local,
                                                          KoDbObjectIdArray& foreign);
    static Kova::ErrorStatus searchBlockForOxaObjects(KoDbDatabase* db, KoDbBlockTableRecord* block,
                                                      KoDbObjectIdArray& local, KoDbObjectIdArray& foreign);
    static bool isOxaObject(const KoDbObject* obj);

    static void fixDictionaryOwners(KoDbDatabase* db);
    // The collectors take objects first and owners second, again two arrays of one type that the
    // compiler cannot tell apart.
    static Kova::ErrorStatus collectAllDictsFromNOD(KoDbDatabase* db, KoDbObjectIdArray& objects,
                                                    KoDbObjectIdArray& owners);
    static Kova::ErrorStatus collectAllExtDictsFromBlkTable(KoDbDatabase* db, KoDbObjectIdArray& objects,
                                                            KoDbObjectIdArray& owners);
    static Kova::ErrorStatus collectAllExtDictsFromBlkEnts(KoDbBlockTableRecord* block, KoDbObjectIdArray& objects,
                                                           KoDbObjectIdArray& owners);
    static void searchOneDictionaryForDicts(KoDbDictionary* dict, KoDbObjectIdArray& objects,
                                            KoDbObjectIdArray& owners);
    // The owner's id comes before the object's, and swapped ids would compile. The name comes back
    // through the reference, so the status is free to report failure.
    static Kova::ErrorStatus getDictName(KoDbObjectId ownerId, KoDbObjectId objectId, OxaRmCString& name);

private:
    static void showLoop(bool enhanced);
    static void dumpAll(bool enhanced);
};
