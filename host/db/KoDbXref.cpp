#include "db/KoDbXref.h"

#include "KoDbInternal.h"
#include "KoText.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDimStyleTable.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbTextStyleTable.h"
#include "db/KoDbXrefGraph.h"
#include "db/entities/KoDbBlockReference.h"
#include "ed/KoEdFindFile.h"
#include "ed/KoEdIo.h"
#include "ed/KoEditor.h"
#include "win/KoWinFile.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

using kohost::peek;

namespace {

// The folder a drawing's references are taken from: that of its own file, else the current one.
fs::path folderOf(const KoDbDatabase* db)
{
    std::error_code ec;
    if (!db->filename().empty())
        return fs::path(kohost::nativePathUtf8(db->filename().c_str())).parent_path();
    return fs::current_path(ec);
}

std::string fileKey(const fs::path& p)
{
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return (ec ? p : c).string();
}

// The file a reference path names, tried as given, beside the referencing drawing, then by name
// in the search folders.
bool locate(const std::wstring& refPath, const fs::path& folder, fs::path& found)
{
    const fs::path given(kohost::nativePathUtf8(refPath.c_str()));
    std::vector<fs::path> tries;
    if (given.is_absolute())
        tries.push_back(given);
    else
        tries.push_back(folder / given);
    tries.push_back(folder / given.filename());
    for (const std::wstring& dir : kohost::supportFolders()) {
        const fs::path searched(kohost::nativePathUtf8(dir.c_str()));
        if (!given.is_absolute())
            tries.push_back(searched / given);
        tries.push_back(searched / given.filename());
    }
    for (const fs::path& p : tries) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) {
            found = p;
            return true;
        }
    }
    return false;
}

std::vector<KoDbObjectId> xrefBlocks(const KoDbDatabase* db)
{
    std::vector<KoDbObjectId> ids;
    if (const auto* bt = peek<KoDbBlockTable>(db->blockTableId()))
        for (const KoDbObjectId& id : bt->recordIds())
            if (const auto* btr = peek<KoDbBlockTableRecord>(id); btr && !id.isErased() && btr->isFromExternalReference())
                ids.push_back(id);
    return ids;
}

// The drawings on the way from the drawing being resolved down to the one at hand.
struct ResolvePath {
    KoDbDatabase* root;
    std::vector<std::pair<std::string, KoDbDatabase*>> chain;
};

Kova::ErrorStatus resolveIn(KoDbDatabase* db, ResolvePath& path)
{
    Kova::ErrorStatus first = Kova::eOk;
    auto note = [&first](Kova::ErrorStatus es) {
        if (first == Kova::eOk)
            first = es;
    };
    auto& loaded = path.root->kohostState().xrefs;
    for (const KoDbObjectId& id : xrefBlocks(db)) {
        auto* btr = peek<KoDbBlockTableRecord>(id);
        // An unloaded reference waits for its reload.
        if (btr->xrefDatabase() || btr->xrefStatus() == KoDb::kXrfUnloaded)
            continue;
        fs::path file;
        if (!locate(btr->pathName(), folderOf(db), file)) {
            btr->kohostSetXrefStatus(KoDb::kXrfFileNotFound);
            note(Kova::eFileNotFound);
            continue;
        }
        const std::string key = fileKey(file);
        auto onPath = std::find_if(path.chain.begin(), path.chain.end(), [&](const auto& c) { return c.first == key; });
        if (onPath != path.chain.end()) {
            btr->setXrefDatabase(onPath->second);
            continue;
        }
        auto known = std::find_if(loaded.begin(), loaded.end(), [&](const auto& x) { return x.file == key; });
        if (known != loaded.end()) {
            btr->setXrefDatabase(known->db.get());
            continue;
        }
        auto xdb = std::make_unique<KoDbDatabase>(false, true);
        const std::wstring fileName = kohost::fromUtf8(file.string());
        const Kova::ErrorStatus es = xdb->readDwgFile(fileName.c_str());
        if (es != Kova::eOk) {
            btr->kohostSetXrefStatus(KoDb::kXrfUnresolved);
            kohost::fireEditor([&](KoEditorReactor* r) { r->abortAttach(xdb.get()); });
            note(es);
            continue;
        }
        KoDbDatabase* x = xdb.get();
        x->kohostState().loadedFrom = key;
        x->kohostState().xrefBlock = id;
        loaded.push_back({key, std::move(xdb)});
        btr->setXrefDatabase(x);
        // The drawing the resolve is for hears of each drawing that comes in, its own
        // references' drawings too; the first level brackets what it brings.
        const bool firstLevel = db == path.root;
        if (firstLevel)
            kohost::fireEditor([&](KoEditorReactor* r) { r->beginAttach(path.root, fileName.c_str(), x); });
        // The drawing is in however what it brings goes: a throw still has the end told.
        struct EndOnThrow {
            KoDbDatabase* root;
            bool armed;
            ~EndOnThrow()
            {
                if (!armed)
                    return;
                try {
                    kohost::fireEditor([this](KoEditorReactor* r) { r->endAttach(root); });
                } catch (...) {
                    // Already leaving by an exception: the first one stands.
                }
            }
        } ending{path.root, firstLevel};
        kohost::fireEditor([&](KoEditorReactor* r) { r->otherAttach(path.root, x); });
        path.chain.emplace_back(key, x);
        note(resolveIn(x, path));
        path.chain.pop_back();
        ending.armed = false;
        if (firstLevel)
            kohost::fireEditor([&](KoEditorReactor* r) { r->endAttach(path.root); });
    }
    return first;
}

bool isDependent(int slot, const KoDbDatabase* db, KoDbObjectId id)
{
    if (slot == kohost::kLayerSlot)
        return id != db->layerZero();
    if (slot == kohost::kLinetypeSlot)
        return id != db->byLayerLinetype() && id != db->byBlockLinetype() && id != db->continuousLinetype();
    if (slot == kohost::kBlockSlot) {
        const auto* btr = peek<KoDbBlockTableRecord>(id);
        return btr && !btr->isLayout() && !btr->isAnonymous();
    }
    return true;
}

bool nameTaken(const KoDbDatabase* db, int slot, const std::wstring& name)
{
    const auto* t = peek<KoDbSymbolTable>(db->kohostState().tables[slot]);
    return t && t->has(name.c_str());
}

// Bound symbols are named after the reference, numbered past what either drawing already has.
void renameDependents(KoDbDatabase* copy, const std::wstring& xrefName, const KoDbDatabase* host)
{
    for (int slot : {kohost::kBlockSlot, kohost::kLayerSlot, kohost::kLinetypeSlot, kohost::kTextStyleSlot,
                     kohost::kDimStyleSlot}) {
        const auto* t = peek<KoDbSymbolTable>(copy->kohostState().tables[slot]);
        if (!t)
            continue;
        const KoDbObjectIdArray ids = t->recordIds();
        for (const KoDbObjectId& id : ids) {
            if (id.isErased() || !isDependent(slot, copy, id))
                continue;
            KoDbObjectPointer<KoDbSymbolTableRecord> rec(id, KoDb::kForWrite);
            if (rec.openStatus() != Kova::eOk)
                continue;
            std::wstring name;
            for (int n = 0;; ++n) {
                name = xrefName + L"$" + std::to_wstring(n) + L"$" + rec->name();
                if (!nameTaken(host, slot, name) && !nameTaken(copy, slot, name))
                    break;
            }
            rec->setName(name.c_str());
        }
    }
}

// Erases a reference block of a copy being bound, and the references to it.
void leaveOut(const KoDbObjectId& blockId, const std::wstring& boundName)
{
    KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForWrite);
    if (block.openStatus() != Kova::eOk)
        return;
    KoDbObjectIdArray refs;
    block->getBlockReferenceIds(refs, true);
    for (int i = 0; i < refs.length(); ++i) {
        KoDbObjectPointer<KoDbEntity> ref(refs[i], KoDb::kForWrite);
        if (ref.openStatus() == Kova::eOk)
            ref->erase();
    }
    const std::wstring name = block->name();
    block->setXrefDatabase(nullptr);
    block->erase();
    kohost::hostWrite(L"\nReference " + name + L" of " + boundName +
              L" leads back to this drawing: it is left out of the bind.\n");
}

Kova::ErrorStatus bindInto(KoDbDatabase* db, KoDbObjectId blockId, bool insert, std::vector<const KoDbDatabase*>& path)
{
    auto* btr = peek<KoDbBlockTableRecord>(blockId);
    KoDbDatabase* xdb = btr ? btr->xrefDatabase() : nullptr;
    if (!xdb)
        return Kova::eFileNotFound;
    // A reference back to a drawing being bound cannot become a part of itself.
    if (std::find(path.begin(), path.end(), xdb) != path.end())
        return Kova::eOk;
    const std::wstring xrefName = btr->name();
    // The referenced drawing itself stays as it is; a copy is what joins db.
    KoDbDatabase* raw = nullptr;
    if (Kova::ErrorStatus es = xdb->wblock(raw))
        return es;
    std::unique_ptr<KoDbDatabase> copy(raw);
    // The copy keeps handles: its reference blocks lead where the original's do.
    for (const KoDbObjectId& id : xrefBlocks(copy.get())) {
        KoDbObjectId orig;
        if (xdb->getObjectId(orig, false, id.handle()) == Kova::eOk)
            if (const auto* o = peek<KoDbBlockTableRecord>(orig))
                peek<KoDbBlockTableRecord>(id)->setXrefDatabase(o->xrefDatabase());
    }
    // A reference of the bound drawing that leads back to the drawing it all ends in would make
    // that drawing a part of itself: it is left out, with its references, and the user is told.
    for (const KoDbObjectId& id : xrefBlocks(copy.get()))
        if (peek<KoDbBlockTableRecord>(id)->xrefDatabase() == path.front())
            leaveOut(id, xrefName);
    if (!insert)
        renameDependents(copy.get(), xrefName, db);
    path.push_back(xdb);
    for (const KoDbObjectId& id : xrefBlocks(copy.get()))
        if (Kova::ErrorStatus es = bindInto(copy.get(), id, insert, path)) {
            path.pop_back();
            return es;
        }
    path.pop_back();
    {
        KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForWrite);
        if (block.openStatus() != Kova::eOk)
            return block.openStatus();
        block->setPathName(L"");
        block->setXrefDatabase(nullptr);
        block->kohostSetXrefStatus(KoDb::kXrfNotAnXref);
        block->setOrigin(copy->headerVars().getPoint(L"INSBASE"));
    }
    return kohost::insertIntoBlock(db, blockId, copy.get(), insert ? KoDb::kDcXrefInsert : KoDb::kDcXrefBind);
}

// The reference block record by id, checked to be one of db's references.
Kova::ErrorStatus xrefBlockOf(KoDbDatabase* db, const KoDbObjectId& blockId, KoDbBlockTableRecord*& btr)
{
    btr = nullptr;
    if (!db)
        return Kova::eNoDatabase;
    if (blockId.isNull() || blockId.isErased() || blockId.database() != db)
        return Kova::eKeyNotFound;
    btr = peek<KoDbBlockTableRecord>(blockId);
    if (!btr)
        return Kova::eKeyNotFound;
    return btr->isFromExternalReference() ? Kova::eOk : Kova::eInvalidInput;
}

// Forgets the loaded drawing of the block's file: the next resolve reads the file again. The
// drawing itself stays (retired) since other drawings' ids may lead into it.
void forgetLoaded(KoDbDatabase* db, KoDbBlockTableRecord* btr)
{
    KoDbDatabase* old = btr->xrefDatabase();
    btr->setXrefDatabase(nullptr);
    btr->kohostSetXrefStatus(KoDb::kXrfUnreferenced);
    if (!old)
        return;
    auto& state = db->kohostState();
    auto it = std::find_if(state.xrefs.begin(), state.xrefs.end(), [&](const auto& x) { return x.db.get() == old; });
    if (it == state.xrefs.end())
        return;
    // Other reference blocks of the same file load it again with this one.
    if (const auto* bt = peek<KoDbBlockTable>(db->blockTableId()))
        for (const KoDbObjectId& id : bt->recordIds())
            if (auto* other = peek<KoDbBlockTableRecord>(id); other && other->xrefDatabase() == old)
                other->setXrefDatabase(nullptr);
    state.retiredXrefs.push_back(std::move(*it));
    state.xrefs.erase(it);
}

} // namespace

Kova::ErrorStatus kodbAttachXref(KoDbDatabase* db, const wchar_t* path, const wchar_t* name, KoDbObjectId& blockId)
{
    blockId.setNull();
    if (!db || !path || !*path)
        return Kova::eInvalidInput;
    if (!kohost::validSymbolName(name))
        return Kova::eInvalidBlockName;
    if (nameTaken(db, kohost::kBlockSlot, name))
        return Kova::eDuplicateRecordName;
    // A drawing cannot be a reference of its own: it would draw, and bind, itself.
    if (fs::path file; !db->filename().empty() && locate(path, folderOf(db), file) &&
                       fileKey(file) == fileKey(kohost::nativePathUtf8(db->filename().c_str())))
        return Kova::eSelfReference;
    auto* btr = new KoDbBlockTableRecord();
    btr->setName(name);
    btr->setPathName(path);
    if (Kova::ErrorStatus es = kohost::addRecord(db, kohost::kBlockSlot, btr, blockId))
        return es;
    const Kova::ErrorStatus es = kodbResolveXrefs(db);
    // What other references of db lack is not this one's failure.
    const auto* added = peek<KoDbBlockTableRecord>(blockId);
    if (added && added->xrefDatabase())
        return Kova::eOk;
    if (added && added->xrefStatus() == KoDb::kXrfFileNotFound)
        return Kova::eFileNotFound;
    return es != Kova::eOk ? es : Kova::eDwgNotRecoverable;
}

Kova::ErrorStatus kodbResolveXrefs(KoDbDatabase* db)
{
    if (!db)
        return Kova::eNoDatabase;
    ResolvePath path{db, {}};
    if (!db->filename().empty())
        path.chain.emplace_back(fileKey(kohost::nativePathUtf8(db->filename().c_str())), db);
    return resolveIn(db, path);
}

Kova::ErrorStatus kodbBindXref(KoDbDatabase* db, const wchar_t* name, bool insert)
{
    if (!db)
        return Kova::eNoDatabase;
    if (!name)
        return Kova::eInvalidInput;
    const auto* bt = peek<KoDbBlockTable>(db->blockTableId());
    KoDbObjectId id;
    if (!bt || bt->getAt(name, id) != Kova::eOk)
        return Kova::eKeyNotFound;
    const auto* btr = peek<KoDbBlockTableRecord>(id);
    if (!btr || !btr->isFromExternalReference())
        return Kova::eInvalidInput;
    if (!btr->xrefDatabase())
        kodbResolveXrefs(db);
    // One that leads back to the drawing itself (a file saved over the drawing it was attached
    // to) has nothing to bring in.
    if (btr->xrefDatabase() == db)
        return Kova::eSelfReference;
    std::vector<const KoDbDatabase*> path{db};
    return bindInto(db, id, insert, path);
}

Kova::ErrorStatus kodbUnloadXref(KoDbDatabase* db, const KoDbObjectId& blockId)
{
    KoDbBlockTableRecord* btr = nullptr;
    if (Kova::ErrorStatus es = xrefBlockOf(db, blockId, btr))
        return es;
    forgetLoaded(db, btr);
    btr->kohostSetXrefStatus(KoDb::kXrfUnloaded);
    return Kova::eOk;
}

Kova::ErrorStatus kodbReloadXref(KoDbDatabase* db, const KoDbObjectId& blockId)
{
    KoDbBlockTableRecord* btr = nullptr;
    if (Kova::ErrorStatus es = xrefBlockOf(db, blockId, btr))
        return es;
    forgetLoaded(db, btr);
    const Kova::ErrorStatus es = kodbResolveXrefs(db);
    if (btr->xrefDatabase())
        return Kova::eOk;
    return es != Kova::eOk ? es : Kova::eFileNotFound;
}

Kova::ErrorStatus kodbSetXrefPath(KoDbDatabase* db, const KoDbObjectId& blockId, const wchar_t* newPath)
{
    KoDbBlockTableRecord* btr = nullptr;
    if (Kova::ErrorStatus es = xrefBlockOf(db, blockId, btr))
        return es;
    if (!newPath || !*newPath)
        return Kova::eInvalidInput;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForWrite);
        if (block.openStatus() != Kova::eOk)
            return block.openStatus();
        block->setPathName(newPath);
    }
    return kodbReloadXref(db, blockId);
}

Kova::ErrorStatus kodbDetachXref(KoDbDatabase* db, const KoDbObjectId& blockId)
{
    KoDbBlockTableRecord* btr = nullptr;
    if (Kova::ErrorStatus es = xrefBlockOf(db, blockId, btr))
        return es;
    KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForWrite);
    if (block.openStatus() != Kova::eOk)
        return block.openStatus();
    // Every reference goes with the block, those on locked layers too; all are opened before any
    // is erased, so that one that cannot be keeps them all and the block: a reference left to an
    // erased block would break the drawing.
    KoDbObjectIdArray refs;
    if (Kova::ErrorStatus es = block->getBlockReferenceIds(refs, true))
        return es;
    std::vector<KoDbObject*> opened;
    Kova::ErrorStatus es = Kova::eOk;
    for (int i = 0; i < refs.length() && es == Kova::eOk; ++i) {
        if (refs[i].isErased())
            continue;
        KoDbObject* ref = nullptr;
        if ((es = kodbOpenObjectOnLockedLayerForWrite(ref, refs[i])) == Kova::eOk)
            opened.push_back(ref);
    }
    for (KoDbObject* ref : opened) {
        if (es == Kova::eOk)
            es = ref->erase();
        ref->close();
    }
    if (es != Kova::eOk)
        return es;
    block->setXrefDatabase(nullptr);
    return block->erase();
}

std::wstring kodbOriginalXrefFullPathFor(const KoDbDatabase* xrefDb)
{
    return xrefDb ? kohost::fromUtf8(xrefDb->kohostState().loadedFrom) : std::wstring();
}
