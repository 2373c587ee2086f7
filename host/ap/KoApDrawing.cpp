/*
 * Creates, reads, saves and deletes drawing databases, and gives access to their undo groups and
 * header variables. A new or read drawing is handed out as a raw pointer that the caller owns, or
 * as null with the reason in es. The three header variable functions look the variable up by name
 * and then go by the type it already holds, so a new value type has to be handled in all of them
 * alike.
 */
#include "KoApDrawing.h"

#include "KoText.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXref.h"
#include "db/KoDbXrefGraph.h"
#include "ed/KoEditor.h"
#include "ed/KoutPrintf.h"
#include "kodb.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kohost {

KoDbDatabase* newDrawingDatabase(const wchar_t* templateName, Kova::ErrorStatus& es)
{
    es = Kova::eOk;
    std::unique_ptr<KoDbDatabase> db;
    // A null name and an empty one mean the same: no file is read, and the database is constructed
    // with its first flag true instead of false.
    if (templateName && *templateName) {
        // A template is a drawing whose contents the new drawing starts from, but not its name.
        db = std::make_unique<KoDbDatabase>(false, false);
        es = db->readDwgFile(templateName);
        if (es != Kova::eOk)
            return nullptr;
        db->setFilename(L"");
    } else {
        db = std::make_unique<KoDbDatabase>(true, false);
    }
    KoDbDatabase* raw = db.release();
    fireEditor([&](KoEditorReactor* r) { r->databaseConstructed(raw); });
    return raw;
}

namespace {

// A drawing opens with its references loaded, so that they display, plot and select with it. A
// reference whose file cannot be had is named once, however many drawings refer to it, and the
// drawing opens without it.
void loadReferences(KoDbDatabase* db)
{
    // The graph is built and walked only when resolving reports a failure.
    if (kodbResolveXrefs(db) == Kova::eOk)
        return;
    KoDbXrefGraph graph;
    kodbGetHostDwgXrefGraph(db, graph, true);
    std::vector<std::wstring> named;
    for (int i = 1; i < graph.numNodes(); ++i) {
        const KoDbXrefGraphNode* node = graph.node(i);
        if (node->xrefStatus() == KoDb::kXrfResolved)
            continue;
        // The block record tells a reference that is deliberately unloaded, which gets no message,
        // from one that failed. If the record cannot be opened, the message still appears, with an
        // empty path.
        KoDbObjectPointer<KoDbBlockTableRecord> btr(node->btrId(), KoDb::kForRead);
        const bool open = btr.openStatus() == Kova::eOk;
        if (open && btr->xrefStatus() == KoDb::kXrfUnloaded)
            continue;
        const std::wstring name = node->name();
        // Names are compared without case, so "Site" and "SITE" give one message.
        if (std::any_of(named.begin(), named.end(), [&](const std::wstring& n) { return equalsNoCase(n, name); }))
            continue;
        named.push_back(name);
        koutPrintf(L"Reference \"%ls\" could not be loaded: \"%ls\" was not found.\n", name.c_str(),
                   open ? btr->pathName().c_str() : L"");
    }
}

} // namespace

KoDbDatabase* readDrawingDatabase(const wchar_t* path, Kova::ErrorStatus& es)
{
    auto db = std::make_unique<KoDbDatabase>(false, false);
    // On failure the unique_ptr frees the partly read database. Missing references, by contrast,
    // leave es at eOk, since loadReferences only prints about them.
    es = db->readDwgFile(path);
    if (es != Kova::eOk)
        return nullptr;
    // Held until it is handed out: a reactor that throws takes the drawing with it.
    fireEditor([&](KoEditorReactor* r) { r->databaseConstructed(db.get()); });
    // Once the drawing is known to the reactors, which hear each referenced drawing come in.
    loadReferences(db.get());
    return db.release();
}

Kova::ErrorStatus saveDrawingDatabase(KoDbDatabase* db, const wchar_t* path)
{
    if (!db || !path)
        return Kova::eInvalidInput;
    return db->saveAs(path);
}

// Deleting null does nothing, so a document constructed without a drawing can be destroyed through
// here too.
void deleteDrawingDatabase(KoDbDatabase* db) { delete db; }

void setWorkingDatabase(KoDbDatabase* db) { kodbHostApplicationServices()->setWorkingDatabase(db); }

KoDbDatabase* workingDatabase() { return kodbHostApplicationServices()->workingDatabase(); }

void touchDatabaseArea() { kodbHostApplicationServices(); }

void beginUndoGroup(KoDbDatabase* db, const wchar_t* name)
{
    if (db && db->undoController())
        db->undoController()->beginGroup(name);
}

void endUndoGroup(KoDbDatabase* db)
{
    // The isGroupOpen test lets an end without an open group pass as a no-op, as does a drawing
    // without an undo controller.
    if (db && db->undoController() && db->undoController()->isGroupOpen())
        db->undoController()->endGroup();
}

bool entityToken(const std::int64_t name[2], std::wstring& out)
{
    // A handle of 2F gives "#2F". On failure out is left as it was.
    KoDbObjectId id;
    if (kodbGetObjectId(id, name) != Kova::eOk || id.isNull())
        return false;
    out = L"#" + id.handle().ascii();
    return true;
}

namespace {

// The table a record-valued variable names its record in.
KoDbObjectId recordTableOf(KoDbDatabase* db, const std::wstring& name)
{
    // The match is exact, so "clayer" finds no table. The null id returned for other names makes
    // headerVarWrite refuse the value.
    if (name == L"CLAYER")
        return db->layerTableId();
    if (name == L"CELTYPE")
        return db->linetypeTableId();
    if (name == L"TEXTSTYLE")
        return db->textStyleTableId();
    if (name == L"DIMSTYLE")
        return db->dimStyleTableId();
    return KoDbObjectId();
}

} // namespace

bool headerVarType(KoDbDatabase* db, const std::wstring& name, KoSysVarType& type)
{
    const KoDbHeaderValue* v = db ? db->headerVars().find(name) : nullptr;
    if (!v)
        return false;
    // The numbers are positions in the KoDbHeaderValue variant, and headerVarWrite uses the same
    // ones; reordering its alternatives breaks both. The default takes in strings and record ids
    // alike, because a record is shown by its name.
    switch (v->index()) {
    case 0:
        type = KoSysVarType::kShort;
        return true;
    case 1:
        type = KoSysVarType::kLong;
        return true;
    case 2:
        type = KoSysVarType::kReal;
        return true;
    case 3:
        type = KoSysVarType::kPoint3d;
        return true;
    default:
        type = KoSysVarType::kString;
        return true;
    }
}

bool headerVarRead(KoDbDatabase* db, const std::wstring& name, KoSysVarValue& out)
{
    const KoDbHeaderValue* v = db ? db->headerVars().find(name) : nullptr;
    if (!v)
        return false;
    // Only the field that fits the stored type is set; the others in out keep what they held, so a
    // caller needs headerVarType to know which one to read.
    if (auto* i = std::get_if<std::int16_t>(v)) {
        out.i = *i;
    } else if (auto* l = std::get_if<std::int32_t>(v)) {
        out.l = *l;
    } else if (auto* r = std::get_if<double>(v)) {
        out.r = *r;
    } else if (auto* p = std::get_if<KoGePoint3d>(v)) {
        out.pt[0] = p->x;
        out.pt[1] = p->y;
        out.pt[2] = p->z;
    } else if (auto* s = std::get_if<std::wstring>(v)) {
        out.s = *s;
    } else if (auto* id = std::get_if<KoDbObjectId>(v)) {
        // Cleared first, so a null id or a record that cannot be opened reads as an empty name,
        // and the function still returns true.
        out.s.clear();
        KoDbSymbolTableRecord* rec = nullptr;
        if (!id->isNull() && kodbOpenObject(rec, *id, KoDb::kForRead) == Kova::eOk) {
            rec->getName(out.s);
            rec->close();
        }
    }
    return true;
}

bool headerVarWrite(KoDbDatabase* db, const std::wstring& name, const KoSysVarValue& in)
{
    const KoDbHeaderValue* v = db ? db->headerVars().find(name) : nullptr;
    if (!v)
        return false;
    KoDbHeaderValue nv;
    // The stored type, not the caller, decides which field of in is used, so a write cannot change
    // a variable's type. A real variable takes in.r even if the caller filled in.s.
    switch (v->index()) {
    case 0:
        nv = static_cast<std::int16_t>(in.i);
        break;
    case 1:
        nv = in.l;
        break;
    case 2:
        nv = in.r;
        break;
    case 3:
        nv = KoGePoint3d(in.pt[0], in.pt[1], in.pt[2]);
        break;
    case 4:
        nv = in.s;
        break;
    default: {
        KoDbSymbolTable* table = nullptr;
        // A record is written by name: "WALLS" for CLAYER is looked up in the layer table and its
        // id is stored. An unknown name returns false before the drawing is touched.
        KoDbObjectId tableId = recordTableOf(db, name);
        if (tableId.isNull() || kodbOpenObject(table, tableId, KoDb::kForRead) != Kova::eOk)
            return false;
        KoDbObjectId rec;
        Kova::ErrorStatus es = table->getAt(in.s.c_str(), rec);
        // Closed before the result is checked, so that a failed lookup does not leave the table
        // open.
        table->close();
        if (es != Kova::eOk)
            return false;
        nv = rec;
        break;
    }
    }
    // The drawing may still turn the value down, which the caller sees as false.
    return db->setHeaderVar(name.c_str(), nv) == Kova::eOk;
}

} // namespace kohost
