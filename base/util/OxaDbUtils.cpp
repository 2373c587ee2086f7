/*
 * Helpers over a drawing database: they look up and create symbol table records and named
 * dictionaries, fill blocks, turn geometric curves into entities, erase proxies and rearrange draw
 * order. Symbol lookups go through one path, in which the record class picks the table and the
 * name is then sought in it, so the layer, linetype and existence helpers differ only in how they
 * report the result. Most functions return a status and hand results back through reference
 * parameters, while those returning an id signal failure with a null one. Draw order changes work
 * differently: place() only queues them per block, and apply(), called directly or by the
 * destructor, carries them out in one pass over each block.
 */
#include "OxaDbUtils.h"

#include "OxaBaseUtils.h"
#include "OxaStrObjIdList.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbDimStyleTable.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"
#include "db/KoDbSortentsTable.h"
#include "db/KoDbSymbolUtilities.h"
#include "db/KoDbTextStyleTable.h"
#include "db/KoDbUCSTable.h"
#include "db/KoDbViewTable.h"
#include "db/KoDbViewportTable.h"
#include "db/entities/KoDbArc.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbLine.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeLinearEnt3d.h"
#include "db/file/KoDbProxyObject.h"
#include "rx/KoRxDynamicLinker.h"

#include <cmath>
#include <cwchar>
#include <filesystem>
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// The symbol table of the drawing whose records are of the class; null when none. Known from
// the class alone: looked up for every entity an explosion makes, opening the tables to ask
// them would cost more than the lookup itself.
KoDbObjectId tableOfRecordClass(const KoRxClass* recordClass, const KoDbDatabase* db)
{
    // A null class or database gives a null id, so callers pass both in unchecked and let the
    // table open that follows report the failure.
    if (!recordClass || !db)
        return KoDbObjectId();
    const std::pair<const KoRxClass*, KoDbObjectId> tables[] = {
        {KoDbBlockTableRecord::desc(), db->blockTableId()},
        {KoDbLayerTableRecord::desc(), db->layerTableId()},
        {KoDbLinetypeTableRecord::desc(), db->linetypeTableId()},
        {KoDbTextStyleTableRecord::desc(), db->textStyleTableId()},
        {KoDbDimStyleTableRecord::desc(), db->dimStyleTableId()},
        {KoDbUCSTableRecord::desc(), db->UCSTableId()},
        {KoDbViewTableRecord::desc(), db->viewTableId()},
        {KoDbViewportTableRecord::desc(), db->viewportTableId()},
        {KoDbRegAppTableRecord::desc(), db->regAppTableId()}};
    // The match is on the exact class: a class derived from a record class, or the common base of
    // the records, finds no table.
    for (const auto& [cls, table] : tables)
        if (cls == recordClass)
            return table;
    return KoDbObjectId();
}

} // namespace

namespace Oxa {

// Opens the block table for write and leaves the work to the overload below. Both outputs are
// nulled on failure here because that overload, which otherwise does so, is not reached. The table
// pointer is local, so the table is held only for the duration of the call.
Kova::ErrorStatus defineNewAnonymousBlock(KoDbDatabase* db, KoDbBlockTableRecord*& block,
                                          KoDbObjectId& blockId)
{
    KoDbObjectPointer<KoDbBlockTable> table;
    if (const Kova::ErrorStatus es =
            db ? table.open(db->blockTableId(), KoDb::kForWrite) : Kova::eNullObjectPointer) {
        block = nullptr;
        blockId = KoDbObjectId();
        return es;
    }
    return defineNewAnonymousBlock(table, block, blockId);
}

// On success the new record is handed out through block without being closed here, so the caller
// has to close it. On failure block is null.
Kova::ErrorStatus defineNewAnonymousBlock(KoDbBlockTable* table, KoDbBlockTableRecord*& block,
                                          KoDbObjectId& blockId)
{
    block = nullptr;
    blockId = KoDbObjectId();
    if (!table)
        return Kova::eNullObjectPointer;
    auto rec = std::make_unique<KoDbBlockTableRecord>();
    rec->setName(L"*U");
    // The unique_ptr keeps ownership until the add succeeds, so a refused record is freed on the
    // early return. Releasing it any sooner would leak it, and not releasing it after success
    // would delete a record the table now holds.
    if (Kova::ErrorStatus es = table->add(blockId, rec.get()); es != Kova::eOk)
        return es;
    block = rec.release();
    return Kova::eOk;
}

Kova::ErrorStatus addToBlockRec(KoDbBlockTableRecord* block, KoDbEntity* entity)
{
    if (!block || !entity)
        return Kova::eNullObjectPointer;
    return block->appendKoDbEntity(entity);
}

// Opens the block for write only for this call. The entity stays open after a successful append
// and is still the caller's to close; addToBlockRecAndClose does that as well.
Kova::ErrorStatus addToBlockRec(KoDbObjectId blockId, KoDbEntity* entity)
{
    if (!entity)
        return Kova::eNullObjectPointer;
    KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForWrite);
    if (Kova::ErrorStatus es = block.openStatus())
        return es;
    return block->appendKoDbEntity(entity);
}

// The entity is closed only when the append succeeded. After a failure it belongs to no block, so
// the caller still holds it and decides whether to delete it or try another block.
Kova::ErrorStatus addToBlockRecAndClose(KoDbObjectId blockId, KoDbEntity* entity)
{
    Kova::ErrorStatus es = addToBlockRec(blockId, entity);
    if (es == Kova::eOk)
        entity->close();
    return es;
}

// Appends to ids without clearing it, so results of several blocks can be gathered in one array.
// Erased entities are left out.
Kova::ErrorStatus collectBlkEnts(KoDbObjectId blockId, KoDbObjectIdArray& ids, bool onlyWithExtDict)
{
    KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForRead);
    if (Kova::ErrorStatus es = block.openStatus())
        return es;
    for (KoDbObjectId id : block->entityIds()) {
        if (id.isErased())
            continue;
        // The entity is opened only when the filter is on, as its extension dictionary can't be
        // read from the id. An entity that won't open is skipped rather than failing the whole
        // collection.
        if (onlyWithExtDict) {
            KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForRead);
            if (obj.openStatus() != Kova::eOk || obj->extensionDictionary().isNull())
                continue;
        }
        ids.append(id);
    }
    return Kova::eOk;
}

// Adds name and id pairs to the end of list, keeping what it already holds. Records that fail to
// open are skipped, and the result is still eOk.
Kova::ErrorStatus collectBlockIds(KoDbDatabase* db, OxaStrObjIdList& list, bool includeXrefs,
                                  bool includeLayouts, bool includeAnonymous, bool includeErased)
{
    if (!db)
        return Kova::eNullObjectPointer;
    KoDbObjectPointer<KoDbBlockTable> table(db->blockTableId(), KoDb::kForRead);
    if (Kova::ErrorStatus es = table.openStatus())
        return es;
    for (KoDbObjectId id : table->recordIds()) {
        if (id.isErased() && !includeErased)
            continue;
        // The last argument lets erased records be opened; without it includeErased would have no
        // effect, since those records would fail here.
        KoDbObjectPointer<KoDbBlockTableRecord> rec(id, KoDb::kForRead, true);
        if (rec.openStatus() != Kova::eOk)
            continue;
        // A layout block is judged by includeLayouts alone: the anonymous test excludes layouts,
        // so asking for layouts but not anonymous blocks still returns a layout that also counts
        // as anonymous.
        if ((!includeXrefs && rec->isFromExternalReference()) || (!includeLayouts && rec->isLayout()) ||
            (!includeAnonymous && rec->isAnonymous() && !rec->isLayout()))
            continue;
        list.addTail(rec->name().c_str(), id);
    }
    return Kova::eOk;
}

// Succeeds with the existing id when the layer is already there, so callers can use it as "find or
// create". A name that isn't a valid symbol name is rejected before the table is opened.
Kova::ErrorStatus addNewLayer(const wchar_t* name, KoDbDatabase* db, KoDbObjectId& layerId)
{
    layerId = KoDbObjectId();
    if (!db)
        return Kova::eNullObjectPointer;
    if (!name || kodbSNValid(name, 0) != KoRes::kNorm)
        return Kova::eInvalidInput;
    KoDbObjectPointer<KoDbLayerTable> table(db->layerTableId(), KoDb::kForRead);
    if (Kova::ErrorStatus es = table.openStatus())
        return es;
    if (table->getAt(name, layerId) == Kova::eOk)
        return Kova::eOk;
    // The table is opened for read first and raised to write only when a layer really has to be
    // added, so finding an existing one needs no write access.
    if (Kova::ErrorStatus es = table->upgradeOpen())
        return es;
    // The layer is the drawing's once the add succeeds: one refused, by a status or a reactor's
    // throw, is freed with the pointer.
    KoDbObjectPointer<KoDbLayerTableRecord> rec(new KoDbLayerTableRecord());
    rec->setName(name);
    return table->add(layerId, rec);
}

KoDbObjectId getLayerId(const wchar_t* name, const KoDbDatabase* db)
{
    return nameToSymbolId(KoDbLayerTableRecord::desc(), name, db);
}

namespace {

// Writes id only on success, so a caller can preset a fallback and keep it when the name is
// missing or its record is erased.
Kova::ErrorStatus verifiedRecord(const KoRxClass* recordClass, const wchar_t* name, KoDbDatabase* db,
                                 KoDbObjectId& id)
{
    const KoDbObjectId found = nameToSymbolId(recordClass, name, db);
    if (found.isNull() || found.isErased())
        return Kova::eKeyNotFound;
    id = found;
    return Kova::eOk;
}

} // namespace

Kova::ErrorStatus getVerifiedLayertype(const wchar_t* name, KoDbDatabase* db, KoDbObjectId& id)
{
    return verifiedRecord(KoDbLayerTableRecord::desc(), name, db, id);
}

Kova::ErrorStatus getVerifiedLineType(const wchar_t* name, KoDbDatabase* db, KoDbObjectId& id)
{
    return verifiedRecord(KoDbLinetypeTableRecord::desc(), name, db, id);
}

// Returns a new entity that is in no database and is owned by the caller, or null for curve types
// other than line segments and circular arcs.
KoDbCurve* geCurveToDbCurve(const KoGeCurve3d& curve)
{
    if (curve.type() == KoGe::kLineSeg3d) {
        const auto& seg = static_cast<const KoGeLineSeg3d&>(curve);
        return new KoDbLine(seg.startPoint(), seg.endPoint());
    }
    if (curve.type() == KoGe::kCircArc3d) {
        const auto& arc = static_cast<const KoGeCircArc3d&>(curve);
        // Written as a negated comparison so that a NaN radius is refused along with zero and
        // negative ones.
        if (!(arc.radius() > 0))
            return nullptr;
        if (arc.isClosed())
            return new KoDbCircle(arc.center(), arc.normal(), arc.radius());
        // The database arc measures its angles from the X axis of its plane's own system.
        auto* out = new KoDbArc(arc.center(), arc.normal(), arc.radius(), 0, 0);
        // The arc is built with zero angles first because its coordinate system is needed to work
        // out the real ones. The start angle comes from the start point, as the geometric arc may
        // measure from another reference vector; only the sweep is taken from its angles. With
        // angles 0.5 to 2.0 and a start point at 1.0 in the entity's system, the result runs from
        // 1.0 to 2.5.
        KoGeMatrix3d ecs;
        out->getEcs(ecs);
        const KoGeVector3d s = ecs.inverse() * (arc.startPoint() - arc.center());
        const double start = std::atan2(s.y, s.x);
        out->setStartAngle(start);
        out->setEndAngle(start + (arc.endAng() - arc.startAng()));
        return out;
    }
    return nullptr;
}

// A null database means the host's working database. Entries are appended to list, and records
// that can't be opened are skipped.
Kova::ErrorStatus collectSymbolIds(const KoRxClass* recordClass, OxaStrObjIdList& list, bool includeErased,
                                   KoDbDatabase* db)
{
    if (!db)
        db = kodbHostApplicationServices() ? kodbHostApplicationServices()->workingDatabase() : nullptr;
    KoDbObjectPointer<KoDbSymbolTable> table(tableOfRecordClass(recordClass, db), KoDb::kForRead);
    // When the open leaves no object behind, as with a class that has no table, the caller gets
    // eInvalidInput whatever the open itself reported.
    if (Kova::ErrorStatus es = table.openStatus())
        return table.object() ? es : Kova::eInvalidInput;
    for (KoDbObjectId id : table->recordIds()) {
        if (id.isErased() && !includeErased)
            continue;
        KoDbObjectPointer<KoDbSymbolTableRecord> rec(id, KoDb::kForRead, true);
        if (rec.openStatus() == Kova::eOk)
            list.addTail(rec->name().c_str(), id);
    }
    return Kova::eOk;
}

// Works for a record of any symbol table, since it opens the id as the common base class. On
// failure name keeps its previous value.
Kova::ErrorStatus symbolIdToName(const KoDbObjectId& id, OxaRmCString& name)
{
    KoDbObjectPointer<KoDbSymbolTableRecord> rec(id, KoDb::kForRead);
    if (Kova::ErrorStatus es = rec.openStatus())
        return es;
    name = rec->name();
    return Kova::eOk;
}

Kova::ErrorStatus setCurrentLayer(const KoDbObjectId& layerId, KoDbDatabase* db)
{
    if (!db || layerId.isNull())
        return Kova::eNullObjectId;
    return db->setClayer(layerId);
}

// The shared lookup behind getLayerId, symbolExists and the verified getters. An empty name, a
// class without a table, a failed open and an unknown name all give the same null id, so the cause
// can't be told apart.
KoDbObjectId nameToSymbolId(const KoRxClass* recordClass, const wchar_t* name, const KoDbDatabase* db)
{
    if (!name || !*name)
        return KoDbObjectId();
    KoDbObjectPointer<KoDbSymbolTable> table(tableOfRecordClass(recordClass, db), KoDb::kForRead);
    KoDbObjectId id;
    if (table.openStatus() != Kova::eOk || table->getAt(name, id) != Kova::eOk)
        return KoDbObjectId();
    return id;
}

bool symbolExists(const KoRxClass* recordClass, const wchar_t* name, const KoDbDatabase* db)
{
    return !nameToSymbolId(recordClass, name, db).isNull();
}

// Finds a dictionary by name or, with create set, adds one to the named objects dictionary. An
// erased dictionary counts as missing. The class, when given, must create a KoDbDictionary or
// something derived from it; null makes a plain one.
Kova::ErrorStatus namedDictionaryId(KoDbObjectId& id, KoDbDatabase* db, const wchar_t* name, bool create,
                                    const KoRxClass* dictionaryClass)
{
    id = getRegularDictionaryId(db, name);
    if (!id.isNull() && !id.isErased())
        return Kova::eOk;
    id = KoDbObjectId();
    if (!db || !name)
        return Kova::eNullObjectPointer;
    if (!create)
        return Kova::eKeyNotFound;
    KoRxObject* made = dictionaryClass ? dictionaryClass->create() : new KoDbDictionary();
    KoDbObjectPointer<KoDbDictionary> dict(KoDbDictionary::cast(made));
    // If the cast fails, the smart pointer holds nothing and would not free the object, so it is
    // deleted by hand. Deleting null is harmless when the class created nothing.
    if (!dict) {
        delete made;
        return Kova::eNotThatKindOfClass;
    }
    KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
    Kova::ErrorStatus es = nod.openStatus();
    if (es == Kova::eOk)
        es = nod->setAt(name, dict, id);
    // The id is cleared again so that a refused setAt can't leave a value that looks like a usable
    // dictionary.
    if (es != Kova::eOk) {
        id = KoDbObjectId();
        return es;
    }
    return dict.close();
}

// Drops the status, so a null id is the only sign that the dictionary is missing or couldn't be
// made.
KoDbObjectId namedDictionaryId(KoDbDatabase* db, const wchar_t* name, bool create,
                               const KoRxClass* dictionaryClass)
{
    KoDbObjectId id;
    namedDictionaryId(id, db, name, create, dictionaryClass);
    return id;
}

OxaRmCString intToStr(int value)
{
    return OxaRmCString(std::to_wstring(value));
}

// On success dict is open for read and the caller must close it. An object without an extension
// dictionary, or with an erased one, gives eNotApplicable, which tells that ordinary case from a
// failed open.
Kova::ErrorStatus openExtDictForRead(const KoDbObject* obj, KoDbDictionary*& dict)
{
    dict = nullptr;
    if (!obj)
        return Kova::eNullObjectPointer;
    const KoDbObjectId id = obj->extensionDictionary();
    if (id.isNull() || id.isErased())
        return Kova::eNotApplicable;
    return kodbOpenObject(dict, id, KoDb::kForRead);
}

OxaRmCString originalFileName(const KoDbDatabase* db)
{
    if (!db)
        return OxaRmCString();
    return OxaRmCString(db->filename());
}

// refPath runs from the outermost block reference to the innermost. An empty path gives the
// identity, and so does a path with a reference that can't be opened, rather than a partial
// product.
Kova::ErrorStatus modelToWorldTransform(const KoDbObjectIdArray& refPath, KoGeMatrix3d& xform)
{
    xform = KoGeMatrix3d::kIdentity;
    for (KoDbObjectId id : refPath) {
        KoDbObjectPointer<KoDbBlockReference> ref(id, KoDb::kForRead);
        if (ref.openStatus() != Kova::eOk) {
            xform = KoGeMatrix3d::kIdentity;
            return Kova::eInvalidInput;
        }
        // Multiplying on the right makes the innermost transform act first. With an outer
        // reference that moves by 10 in X and an inner one that scales by 2, a point at X = 1 goes
        // to 2 and then to 12.
        xform = xform * ref->blockTransform();
    }
    return Kova::eOk;
}

namespace {

// Each dictionary once: a damaged drawing may list one under many keys or owners, or in a cycle.
int eraseProxiesIn(KoDbObjectId dictId, int depth, std::unordered_set<KoDbObjectId>& seen)
{
    // Nesting deeper than this is a damaged drawing, not a structure to follow.
    if (depth > 64 || !seen.insert(dictId).second)
        return 0;
    KoDbObjectPointer<KoDbDictionary> dict(dictId, KoDb::kForRead);
    if (dict.openStatus() != Kova::eOk)
        return 0;
    // The ids are copied and the dictionary closed before any entry is touched, so that no
    // dictionary stays open while its entries are erased or followed.
    std::vector<KoDbObjectId> entries;
    for (const auto& [key, entry] : dict->entries())
        if (!entry.id.isErased())
            entries.push_back(entry.id);
    dict.close();
    int erased = 0;
    for (KoDbObjectId id : entries) {
        KoDbObject* obj = nullptr;
        if (kodbOpenObject(obj, id, KoDb::kForRead) != Kova::eOk)
            continue;
        // Everything needed later is read now, since obj must not be used after it is closed.
        const KoDbObjectId ext = obj->extensionDictionary();
        const bool proxy = obj->isAProxy();
        const bool nested = KoDbDictionary::cast(obj) != nullptr;
        if (proxy && obj->upgradeOpen() == Kova::eOk && obj->erase() == Kova::eOk)
            ++erased;
        obj->close();
        // A proxy is never followed further, even if it couldn't be erased; only real objects lead
        // on to nested and extension dictionaries.
        if (proxy)
            continue;
        if (nested)
            erased += eraseProxiesIn(id, depth + 1, seen);
        if (!ext.isNull())
            erased += eraseProxiesIn(ext, depth + 1, seen);
    }
    return erased;
}

} // namespace

// Returns the number of proxies erased. The named objects dictionary is walked first, and the
// shared seen set keeps the second pass from entering the same dictionaries again.
int eraseProxiesFromDictionaries(KoDbDatabase* db)
{
    if (!db)
        return 0;
    std::unordered_set<KoDbObjectId> seen;
    int erased = eraseProxiesIn(db->namedObjectsDictionaryId(), 0, seen);
    // The extension dictionaries of the drawing's other objects.
    std::vector<KoDbObjectId> exts;
    // The ids are only collected here and processed afterwards, so that nothing is erased while
    // the database is being iterated. Dictionaries are left out, because eraseProxiesIn follows
    // the extension dictionaries of the entries it visits.
    db->kohostForEachObject([&](KoDbObject* obj) {
        if (!obj->isAProxy() && !KoDbDictionary::cast(obj) && !obj->extensionDictionary().isNull())
            exts.push_back(obj->extensionDictionary());
    });
    for (KoDbObjectId ext : exts)
        erased += eraseProxiesIn(ext, 1, seen);
    return erased;
}

OxaRmCString objToHandleStr(KoDbObjectId id)
{
    if (id.isNull())
        return OxaRmCString(L"<null>");
    return OxaRmCString(id.handle().ascii());
}

// Gives text such as "Name(1F) <erased>", with "?" in place of the name when the id has no class.
// Only the id is consulted, so the object needn't be opened.
OxaRmCString objToClassAndHandleStr(KoDbObjectId id)
{
    if (id.isNull())
        return OxaRmCString(L"<null>");
    const KoRxClass* cls = id.objectClass();
    std::wstring text = cls ? cls->name() : L"?";
    text += L"(" + id.handle().ascii() + L")";
    if (id.isErased())
        text += L" <erased>";
    return OxaRmCString(text);
}

// Asks each loaded module that exports activeExplodeType, and the first nonzero answer wins; 0
// means that no module reports one. The cast is unchecked, so an export of that name must take no
// arguments and return int.
int activeExplodeType()
{
    KoRxDynamicLinker* linker = korxDynamicLinker();
    if (!linker)
        return 0;
    using Fn = int (*)();
    for (const std::wstring& module : linker->loadedModules())
        if (auto fn = reinterpret_cast<Fn>(linker->getSymbolAddress(module.c_str(), L"activeExplodeType")))
            if (int type = fn())
                return type;
    return 0;
}

// Applies whatever is still queued, so the object must not outlive the database its ids belong to.
DrawOrderPlacements::~DrawOrderPlacements()
{
    // Left by an exception, the order stays as it was rather than end the program.
    try {
        apply();
    } catch (...) {
    }
}

void DrawOrderPlacements::place(KoDbObjectId block, const KoDbObjectIdArray& moved, KoDbObjectId target,
                                bool above)
{
    // The address of the first element is taken only when there is one; an empty array passes null
    // with a count of 0, which the overload below ignores.
    place(block, moved.isEmpty() ? nullptr : &moved[0], moved.length(), target, above);
}

void DrawOrderPlacements::place(KoDbObjectId block, KoDbObjectId moved, KoDbObjectId target, bool above)
{
    place(block, &moved, 1, target, above);
}

// Queues a placement without touching the drawing. The ids are copied, so the caller's array may
// go away, and the order of calls counts: later placements act on the result of earlier ones.
void DrawOrderPlacements::place(KoDbObjectId block, const KoDbObjectId* moved, int count, KoDbObjectId target,
                                bool above)
{
    if (block.isNull() || count <= 0 || target.isNull())
        return;
    // Mostly the block of the placement before.
    Block* b = !m_blocks.empty() && m_blocks.back().id == block ? &m_blocks.back() : nullptr;
    if (!b) {
        auto it =
            std::find_if(m_blocks.begin(), m_blocks.end(), [&](const Block& x) { return x.id == block; });
        b = it != m_blocks.end() ? &*it : &m_blocks.emplace_back(Block{block, {}, {}});
    }
    // All moved ids of a block share one vector, and a placement records its slice of it. A first
    // placement of 3 entities is stored as start 0, count 3, and a following one of 1 entity as
    // start 3, count 1. The start must be read before the ids are appended.
    b->placements.push_back(Placement{static_cast<int>(b->moved.size()), count, target, above});
    b->moved.insert(b->moved.end(), moved, moved + count);
}

void DrawOrderPlacements::apply()
{
    // The queue is emptied before the work starts, so a second call or the destructor finds
    // nothing to repeat, even if this run ends in an exception.
    std::vector<Block> blocks;
    blocks.swap(m_blocks);
    for (const Block& b : blocks)
        applyTo(b);
}

// Rebuilds the block's order, where index 0 is drawn first. Take A B C D with "A above C", then "D
// below A". The second placement targets the moved A, so the first round ends with B C A D, and
// the next gives B C D A. If the sort table or the order can't be read, the block is left
// unchanged.
void DrawOrderPlacements::applyTo(const Block& block)
{
    KoDbSortentsTable* table = nullptr;
    if (kodbGetSortentsTable(block.id, table, KoDb::kForWrite, true) != Kova::eOk)
        return;
    KoDbObjectIdArray full;
    if (table->getFullDrawOrder(full) != Kova::eOk) {
        table->close();
        return;
    }
    // Each round takes the placements in turn until one moves an entity that an earlier one of the
    // round moved or placed at, or places at one it moved: those need the round's order first.
    // Within a round no target moves and no entity moves twice, so each placement only fixes where
    // its entities stand next to a target that keeps its place among the others. The placements
    // at a target are chained by the target's place in the order.
    const std::size_t n = static_cast<std::size_t>(full.length());
    constexpr int kNone = -1;
    constexpr char kMoved = 1, kTarget = 2;
    std::vector<int> belowFirst, belowLast, aboveFirst;
    // Links are stored per placement and needn't be reset between rounds, because each placement
    // is accepted at most once.
    std::vector<int> next(block.placements.size(), kNone);
    std::vector<char> marks;
    std::vector<int> places;
    const auto movedAt = [&](int i) { return block.moved[static_cast<std::size_t>(i)]; };
    bool changed = false;
    // k has no increment here: a round that stops at a dependent placement leaves k on it for the
    // next. This can't loop forever, because marks start at zero and so the first usable placement
    // of a round is never dependent.
    for (std::size_t k = 0; k < block.placements.size();) {
        // Maps each id to its position in full. It has to be rebuilt each round because the
        // positions change, and full must stay untouched until the round's new order is complete.
        kohost::KoDbIdIndex at(n);
        for (int i = 0; i < full.length(); ++i)
            at.insert(full[i], i);
        belowFirst.assign(n, kNone);
        belowLast.assign(n, kNone);
        aboveFirst.assign(n, kNone);
        marks.assign(n, 0);
        bool any = false;
        for (; k < block.placements.size(); ++k) {
            const Placement& p = block.placements[k];
            const int* target = at.find(p.target);
            bool known = target != nullptr;
            bool dependent = known && (marks[static_cast<std::size_t>(*target)] & kMoved);
            for (int i = p.first; known && i < p.first + p.count; ++i) {
                const int* m = at.find(movedAt(i));
                // One entity missing from the order, or equal to the target, rejects the whole
                // placement.
                known = m && movedAt(i) != p.target;
                dependent = dependent || (known && marks[static_cast<std::size_t>(*m)]);
            }
            if (!known)
                continue;
            if (dependent)
                break;
            const std::size_t t = static_cast<std::size_t>(*target);
            if (p.above) {
                // The later of two placements above a target is nearer to it: drawn first after it.
                next[k] = aboveFirst[t];
                aboveFirst[t] = static_cast<int>(k);
            } else {
                // The later of two below is nearer to it too: drawn last before it.
                if (belowLast[t] == kNone)
                    belowFirst[t] = static_cast<int>(k);
                else
                    next[static_cast<std::size_t>(belowLast[t])] = static_cast<int>(k);
                belowLast[t] = static_cast<int>(k);
            }
            // Marks are set only after the whole placement has been checked, so an entity listed
            // twice in it doesn't make it depend on itself.
            for (int i = p.first; i < p.first + p.count; ++i)
                marks[static_cast<std::size_t>(*at.find(movedAt(i)))] |= kMoved;
            marks[t] |= kTarget;
            any = true;
        }
        if (!any)
            continue;
        KoDbObjectIdArray order;
        order.setPhysicalLength(full.length());
        const auto emit = [&](int q) {
            const Placement& p = block.placements[static_cast<std::size_t>(q)];
            if (p.count == 1) {
                order.append(movedAt(p.first));
                return;
            }
            // Its entities in the order they had, each once.
            places.clear();
            for (int i = p.first; i < p.first + p.count; ++i)
                places.push_back(*at.find(movedAt(i)));
            std::sort(places.begin(), places.end());
            places.erase(std::unique(places.begin(), places.end()), places.end());
            for (int i : places)
                order.append(full[i]);
        };
        // Entities that stay put are copied in order, with the placements chained to them around
        // them; moved ones are skipped here and written by emit. No target is itself moved within
        // a round, so every accepted placement is reached and each entity appears exactly once.
        for (std::size_t i = 0; i < n; ++i) {
            if (marks[i] & kMoved)
                continue;
            for (int q = belowFirst[i]; q != kNone; q = next[static_cast<std::size_t>(q)])
                emit(q);
            order.append(full[static_cast<int>(i)]);
            for (int q = aboveFirst[i]; q != kNone; q = next[static_cast<std::size_t>(q)])
                emit(q);
        }
        full = std::move(order);
        changed = true;
    }
    // The table is written once, after the last round, and not at all when every placement was
    // rejected.
    if (changed)
        table->setRelativeDrawOrder(full);
    table->close();
}

} // namespace Oxa
