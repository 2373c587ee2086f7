// Helpers of the product for blocks, layers, symbols and object texts.
#pragma once

#include "OxaBaseExport.h"
#include "OxaRmCString.h"
#include "db/KoDbIdIndex.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeMatrix3d.h"

#include <string>
#include <unordered_set>
#include <vector>

class KoDbBlockTableRecord;
class KoDbCurve;
class KoGeCurve3d;
class KoDbDatabase;
class KoDbDictionary;
class KoDbEntity;
class KoDbBlockTable;
class KoDbObject;
class KoRxClass;
class OxaStrObjIdList;

namespace Oxa {

// A new anonymous block ("*U") of the drawing, returned open for write (the caller closes it).
OXABASE_EXPORT Kova::ErrorStatus defineNewAnonymousBlock(KoDbDatabase* db, KoDbBlockTableRecord*& block,
                                                         KoDbObjectId& blockId);
// The same in a block table open for write, which stays open: for blocks made one after another.
OXABASE_EXPORT Kova::ErrorStatus defineNewAnonymousBlock(KoDbBlockTable* table, KoDbBlockTableRecord*& block,
                                                         KoDbObjectId& blockId);
// Appends the entity to the block (open for write); with the id variant the block is opened
// and closed here.
OXABASE_EXPORT Kova::ErrorStatus addToBlockRec(KoDbBlockTableRecord* block, KoDbEntity* entity);
OXABASE_EXPORT Kova::ErrorStatus addToBlockRec(KoDbObjectId blockId, KoDbEntity* entity);
// Appends the entity to the block and closes the entity; on failure the entity is left to the
// caller.
OXABASE_EXPORT Kova::ErrorStatus addToBlockRecAndClose(KoDbObjectId blockId, KoDbEntity* entity);
// The block's live entities; with onlyWithExtDict only those that have an extension
// dictionary.
OXABASE_EXPORT Kova::ErrorStatus collectBlkEnts(KoDbObjectId blockId, KoDbObjectIdArray& ids,
                                                bool onlyWithExtDict);
// Names and ids of the drawing's blocks, in table order, chosen by kind.
OXABASE_EXPORT Kova::ErrorStatus collectBlockIds(KoDbDatabase* db, OxaStrObjIdList& list, bool includeXrefs,
                                                 bool includeLayouts, bool includeAnonymous,
                                                 bool includeErased);

// Makes a layer of that name (an existing one is kept and found); status 3 for a name that
// is not a valid symbol name.
OXABASE_EXPORT Kova::ErrorStatus addNewLayer(const wchar_t* name, KoDbDatabase* db, KoDbObjectId& layerId);
// Null when the drawing has no such layer.
OXABASE_EXPORT KoDbObjectId getLayerId(const wchar_t* name, const KoDbDatabase* db);
// The layer, or the linetype, of that name in the drawing (the working drawing for null):
// status 6 (key not found), id left as it was, when there is none.
OXABASE_EXPORT Kova::ErrorStatus getVerifiedLayertype(const wchar_t* name, KoDbDatabase* db, KoDbObjectId& id);
OXABASE_EXPORT Kova::ErrorStatus getVerifiedLineType(const wchar_t* name, KoDbDatabase* db, KoDbObjectId& id);
// A new database curve outside any drawing for a line segment or a circular arc (a circle
// when it is closed); null for other curves. The caller owns it.
OXABASE_EXPORT KoDbCurve* geCurveToDbCurve(const KoGeCurve3d& curve);
// Names and ids of the records of a symbol table, named by its record class.
OXABASE_EXPORT Kova::ErrorStatus collectSymbolIds(const KoRxClass* recordClass, OxaStrObjIdList& list,
                                                  bool includeErased, KoDbDatabase* db = nullptr);
// The record of that name in the table of the record class; null when absent.
OXABASE_EXPORT KoDbObjectId nameToSymbolId(const KoRxClass* recordClass, const wchar_t* name,
                                           const KoDbDatabase* db);
// The name of a symbol table record; the open status.
OXABASE_EXPORT Kova::ErrorStatus symbolIdToName(const KoDbObjectId& id, OxaRmCString& name);
// Makes the layer the drawing's current one (CLAYER).
OXABASE_EXPORT Kova::ErrorStatus setCurrentLayer(const KoDbObjectId& layerId, KoDbDatabase* db);
OXABASE_EXPORT bool symbolExists(const KoRxClass* recordClass, const wchar_t* name, const KoDbDatabase* db);

// The dictionary of that name in the drawing's named-object dictionary (an erased one counts
// as none); with create one is made when missing, of the dictionary class given (a plain
// dictionary for null). Null when there is none or it cannot be made.
OXABASE_EXPORT KoDbObjectId namedDictionaryId(KoDbDatabase* db, const wchar_t* name, bool create,
                                              const KoRxClass* dictionaryClass = nullptr);
// The same with the status of finding or making it: 22 when missing and not to be made, else
// the status of the class's making, the named-object dictionary's open or the add.
OXABASE_EXPORT Kova::ErrorStatus namedDictionaryId(KoDbObjectId& id, KoDbDatabase* db, const wchar_t* name,
                                                   bool create, const KoRxClass* dictionaryClass = nullptr);

OXABASE_EXPORT OxaRmCString intToStr(int value);
// Opens the object's extension dictionary for read (the caller closes it); status 2 when the
// object has none.
OXABASE_EXPORT Kova::ErrorStatus openExtDictForRead(const KoDbObject* obj, KoDbDictionary*& dict);
// The file the drawing was read from, without the temporary names of a save in progress; empty
// for a new drawing.
OXABASE_EXPORT OxaRmCString originalFileName(const KoDbDatabase* db);
// The product of the block transforms of a chain of block references, outermost first: from
// the innermost block to world coordinates. Status 3 when a reference cannot be opened.
OXABASE_EXPORT Kova::ErrorStatus modelToWorldTransform(const KoDbObjectIdArray& refPath, KoGeMatrix3d& xform);
// Erases the proxy objects held in the drawing's dictionaries (the named-object dictionary,
// its nested dictionaries and extension dictionaries); the number erased.
OXABASE_EXPORT int eraseProxiesFromDictionaries(KoDbDatabase* db);
// "ClassName(Handle)" of the object, and its handle as text; "<null>" for a null id and
// "<erased>"-marked text for an erased object.
OXABASE_EXPORT OxaRmCString objToClassAndHandleStr(KoDbObjectId id);
OXABASE_EXPORT OxaRmCString objToHandleStr(KoDbObjectId id);

// The explode type of the application that set one (0 when no module tells).
OXABASE_EXPORT int activeExplodeType();

// Entities placed next to others of their block in its draw order, many at once: applied, the
// order is the one that one move above (or below) per placement, in the placements' order, gives,
// at the cost of one pass over each block (and one more each time a placement moves what an
// earlier one moved or placed at). Moving entities one by one costs a pass each.
class OXABASE_EXPORT DrawOrderPlacements {
public:
    DrawOrderPlacements() = default;
    DrawOrderPlacements(const DrawOrderPlacements&) = delete;
    DrawOrderPlacements& operator=(const DrawOrderPlacements&) = delete;
    // Applies what is still pending.
    ~DrawOrderPlacements();
    // The moved entities go just above (or below) the target, keeping their own order; placements
    // that the block's order cannot take (an entity not in it, the target among the moved) are
    // left out, as a single move refuses them.
    void place(KoDbObjectId block, const KoDbObjectIdArray& moved, KoDbObjectId target, bool above);
    void place(KoDbObjectId block, KoDbObjectId moved, KoDbObjectId target, bool above);
    void apply();

private:
    void place(KoDbObjectId block, const KoDbObjectId* moved, int count, KoDbObjectId target, bool above);
    // The moved entities of a placement are a range of its block's list.
    struct Placement {
        int first, count;
        KoDbObjectId target;
        bool above;
    };
    struct Block {
        KoDbObjectId id;
        std::vector<Placement> placements;
        std::vector<KoDbObjectId> moved;
    };
    static void applyTo(const Block& block);
    std::vector<Block> m_blocks;
};

} // namespace Oxa
