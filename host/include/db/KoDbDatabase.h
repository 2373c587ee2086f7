// A drawing database: owns its objects in a table keyed by handle, its symbol tables, dictionaries
// and header variables. Several live at once, with or without a document.
#pragma once

#include "korx.h"
#include "KoStatus.h"
#include "db/KoDb.h"
#include "db/KoDbHeaderVars.h"
#include "db/KoDbObjectId.h"

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

class KoDbObject;
class KoDbDatabaseReactor;
class KoDbIdMapping;
class KoDbUndoController;
class KoDbTransactionManager;
class KoDbBlockTable;
class KoDbLayerTable;
class KoDbLinetypeTable;
class KoDbTextStyleTable;
class KoDbDimStyleTable;
class KoDbDimStyleTableRecord;
class KoDbUCSTable;
class KoDbViewTable;
class KoDbViewportTable;
class KoDbRegAppTable;
class KoDbDictionary;
class KoDbSymbolTable;
class KoGeMatrix3d;
class KoGsModel;
class KoDbAnnotationScale;
class KoDbObjectContextManager;

namespace kohost {
struct KoDbDatabaseState;
}

class KoDbDatabase : public KoRxObject {
public:
    KORX_DECLARE(KoDbDatabase);
    // A default drawing has model and paper space with their layouts, layer "0", the linetypes ByLayer,
    // ByBlock and Continuous, the "Standard" text and dimension styles, the "*Active" viewport and the
    // application "KOVA". Without it only the tables and the named-object dictionary exist, ready to read.
    explicit KoDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
    ~KoDbDatabase() override;
    KoDbDatabase(const KoDbDatabase&) = delete;
    KoDbDatabase& operator=(const KoDbDatabase&) = delete;

    // ---- objects ----
    // The object gets the next handle; 26 when it is in a database already.
    Kova::ErrorStatus addKoDbObject(KoDbObjectId& id, KoDbObject* obj);
    Kova::ErrorStatus addKoDbObject(KoDbObject* obj);
    // The id of a handle; with createIfNotFound an id is made for a handle not seen yet (its object may
    // come later, as when reading a file). 13 when not found.
    Kova::ErrorStatus getObjectId(KoDbObjectId& id, bool createIfNotFound, const KoDbHandle& h,
                                  std::uint32_t xRefId = 0);
    KoDbHandle handseed() const;
    std::size_t numObjects() const;
    // Objects of exactly this class that joined the database (made or read) since its count was
    // last cleared; erasing does not count down.
    std::uint32_t instanceCount(const KoRxClass* cls) const;
    void clearDbInstanceCount(const KoRxClass* cls);
    bool isNoDocument() const { return m_noDocument; }

    // ---- tables and dictionaries ----
    KoDbObjectId blockTableId() const;
    KoDbObjectId layerTableId() const;
    KoDbObjectId linetypeTableId() const;
    KoDbObjectId textStyleTableId() const;
    KoDbObjectId dimStyleTableId() const;
    KoDbObjectId UCSTableId() const;
    KoDbObjectId viewTableId() const;
    KoDbObjectId viewportTableId() const;
    KoDbObjectId regAppTableId() const;
    KoDbObjectId namedObjectsDictionaryId() const;
    // The "KOVA_LAYOUT" dictionary in the named-object dictionary.
    KoDbObjectId layoutDictionaryId() const;
    // The "KOVA_MATERIAL" dictionary of the drawing's materials; null while it has none.
    KoDbObjectId materialDictionaryId() const;
    // A reference's drawing keeps its records under their own names (the referencing drawing
    // shows them as "reference|name" without renaming them here), so there is nothing to
    // restore for a clone out of it or to forward again afterwards: both succeed as they are.
    Kova::ErrorStatus restoreOriginalXrefSymbols();
    Kova::ErrorStatus restoreForwardingXrefSymbols();

    Kova::ErrorStatus getBlockTable(KoDbBlockTable*& t, KoDb::OpenMode mode) const;
    Kova::ErrorStatus getLayerTable(KoDbLayerTable*& t, KoDb::OpenMode mode) const;
    Kova::ErrorStatus getLinetypeTable(KoDbLinetypeTable*& t, KoDb::OpenMode mode) const;
    Kova::ErrorStatus getTextStyleTable(KoDbTextStyleTable*& t, KoDb::OpenMode mode) const;
    Kova::ErrorStatus getDimStyleTable(KoDbDimStyleTable*& t, KoDb::OpenMode mode) const;
    Kova::ErrorStatus getUCSTable(KoDbUCSTable*& t, KoDb::OpenMode mode) const;
    Kova::ErrorStatus getViewTable(KoDbViewTable*& t, KoDb::OpenMode mode) const;
    Kova::ErrorStatus getViewportTable(KoDbViewportTable*& t, KoDb::OpenMode mode) const;
    Kova::ErrorStatus getRegAppTable(KoDbRegAppTable*& t, KoDb::OpenMode mode) const;
    Kova::ErrorStatus getNamedObjectsDictionary(KoDbDictionary*& d, KoDb::OpenMode mode) const;
    Kova::ErrorStatus getLayoutDictionary(KoDbDictionary*& d, KoDb::OpenMode mode) const;
    // getSymbolTable(KoDbLayerTable*&, mode) and the like for every table class.
    template <class T>
        requires std::is_base_of_v<KoDbSymbolTable, T>
    Kova::ErrorStatus getSymbolTable(T*& t, KoDb::OpenMode mode) const
    {
        KoDbObject* o = nullptr;
        Kova::ErrorStatus es = openTable(o, T::desc(), mode);
        t = static_cast<T*>(o);
        return es;
    }
    // The table of a table class, or the null id.
    KoDbObjectId symbolTableId(const KoRxClass* tableClass) const;

    KoDbObjectId modelSpaceId() const;
    KoDbObjectId paperSpaceId() const;
    // The block where new entities go: model space when TILEMODE is 1, else the active layout's block.
    KoDbObjectId currentSpaceId() const;
    Kova::ErrorStatus setCurrentSpace(KoDbObjectId blockId);
    KoDbObjectId layerZero() const;
    KoDbObjectId byLayerLinetype() const;
    KoDbObjectId byBlockLinetype() const;
    KoDbObjectId continuousLinetype() const;
    // The first viewport entity of the active paper-space layout (null when none).
    KoDbObjectId paperSpaceVportId() const;
    KoDbObjectId activeViewportId() const;
    // For a drawing loaded for an external reference, the block of the drawing that loaded it
    // (the first, when several refer to it); null for any other drawing.
    KoDbObjectId xrefBlockId() const;

    // ---- header variables ----
    kohost::KoDbHeaderVars& headerVars() { return m_header; }
    const kohost::KoDbHeaderVars& headerVars() const { return m_header; }
    // Sets a header variable, telling the database reactors before and after.
    Kova::ErrorStatus setHeaderVar(const wchar_t* name, const kohost::KoDbHeaderValue& value);

    KoDbObjectId clayer() const;
    Kova::ErrorStatus setClayer(KoDbObjectId layer);
    KoDbObjectId celtype() const;
    Kova::ErrorStatus setCeltype(KoDbObjectId linetype);
    std::int32_t cecolorPacked() const;
    Kova::ErrorStatus setCecolorPacked(std::int32_t packed);
    KoDb::LineWeight celweight() const;
    Kova::ErrorStatus setCelweight(KoDb::LineWeight w);
    double celtscale() const;
    Kova::ErrorStatus setCeltscale(double s);
    KoDbObjectId textstyle() const;
    Kova::ErrorStatus setTextstyle(KoDbObjectId style);
    KoDbObjectId dimstyle() const;
    Kova::ErrorStatus setDimstyle(KoDbObjectId style);
    // Fills the caller's record with the values of the current dimension style.
    Kova::ErrorStatus getDimstyleData(KoDbDimStyleTableRecord*& record) const;
    // The same, then the values of the current style's child for the dimension class ("<style>$0"
    // linear, "$2" angular, "$3" diameter, "$4" radius, "$6" ordinate) when the drawing has one;
    // style is the record whose values were taken last.
    Kova::ErrorStatus getDimstyleChildData(const KoRxClass* dimClass, KoDbDimStyleTableRecord*& record,
                                           KoDbObjectId& style) const;
    bool tilemode() const;
    Kova::ErrorStatus setTilemode(bool model);
    std::int16_t insunits() const;
    Kova::ErrorStatus setInsunits(std::int16_t units);
    KoDb::MeasurementValue measurement() const;
    Kova::ErrorStatus setMeasurement(KoDb::MeasurementValue m);
    std::int16_t lunits() const;
    Kova::ErrorStatus setLunits(std::int16_t u);
    std::int16_t luprec() const;
    Kova::ErrorStatus setLuprec(std::int16_t p);
    std::int16_t aunits() const;
    Kova::ErrorStatus setAunits(std::int16_t u);
    std::int16_t auprec() const;
    Kova::ErrorStatus setAuprec(std::int16_t p);
    double angbase() const;
    Kova::ErrorStatus setAngbase(double a);
    bool angdir() const;
    Kova::ErrorStatus setAngdir(bool clockwise);
    double dimscale() const;
    Kova::ErrorStatus setDimscale(double s);
    std::int16_t dimzin() const;
    Kova::ErrorStatus setDimzin(std::int16_t z);
    double ltscale() const;
    Kova::ErrorStatus setLtscale(double s);
    double elevation() const;
    Kova::ErrorStatus setElevation(double e);
    double pelevation() const;
    Kova::ErrorStatus setPelevation(double e);
    double textsize() const;
    Kova::ErrorStatus setTextsize(double h);
    bool extnames() const;
    // Named plot styles when false.
    bool plotStyleMode() const;
    // The current annotation scale; the caller deletes it.
    KoDbAnnotationScale* cannoscale() const;
    // The drawing's object contexts (annotation scales); owned by the database.
    KoDbObjectContextManager* objectContextManager() const;
    // Makes the scale current, adding it to the drawing's list when its name is new there.
    Kova::ErrorStatus setCannoscale(const KoDbAnnotationScale* scale);

    // ---- files (the drawing format and DXF writer) ----
    Kova::ErrorStatus readDwgFile(const wchar_t* path, int shareMode = 0x40, bool allowCPConversion = false,
                                  const wchar_t* password = nullptr);
    Kova::ErrorStatus saveAs(const wchar_t* path, KoDb::KoDbDwgVersion version = KoDb::kDwgVersionCurrent);
    // With bakAndRename an existing file is kept as "<name>.bak".
    Kova::ErrorStatus saveAs(const wchar_t* path, bool bakAndRename, KoDb::KoDbDwgVersion version,
                             const void* securityParams = nullptr);
    // Whether a save writes, for entities of classes another reader may not know, the graphics a
    // reader without their module shows in their place (on for every drawing; not filed). A
    // file only read back by the same session needs none. A proxy's own graphics are always kept.
    void setSavesProxyGraphics(bool on) { m_savesProxyGraphics = on; }
    bool savesProxyGraphics() const { return m_savesProxyGraphics; }
    Kova::ErrorStatus dxfOut(const wchar_t* path, int precision = 16,
                             KoDb::KoDbDwgVersion version = KoDb::kDwgVersionCurrent, bool saveThumbnail = false);
    // Reads are complete at once; there is nothing to close. Kept for callers that ask.
    Kova::ErrorStatus closeInput(bool closeFile = true);
    // The file the database was read from or last saved to ("" for a new drawing).
    Kova::ErrorStatus getFilename(const wchar_t*& name) const;
    const std::wstring& filename() const { return m_filename; }
    void setFilename(const std::wstring& name) { m_filename = name; }
    KoDb::KoDbDwgVersion originalFileVersion() const { return m_fileVersion; }
    void setOriginalFileVersion(KoDb::KoDbDwgVersion v) { m_fileVersion = v; }

    // ---- undo and transactions ----
    KoDbUndoController* undoController() const;
    // While disabled, opening for write records nothing.
    void disableUndoRecording(bool disable);
    bool undoRecording() const;
    KoDbTransactionManager* transactionManager() const;

    // The graphics system's model of this drawing (made on first request).
    KoGsModel* gsModel() const;

    // ---- reactors ----
    void addReactor(KoDbDatabaseReactor* reactor) const;
    void removeReactor(KoDbDatabaseReactor* reactor) const;

    // ---- cloning ----
    // Clones the objects into the owner (same database); owned objects come along. The mapping
    // gets every pair, marked cloned and primary for the objects asked for.
    Kova::ErrorStatus deepCloneObjects(const KoDbObjectIdArray& ids, const KoDbObjectId& owner,
                                       KoDbIdMapping& idMap, bool deferXlation = false);
    // Clones the objects into owner of another database; what they point to comes along, and symbol
    // table records whose name the target has follow the duplicate-record rule.
    Kova::ErrorStatus wblockCloneObjects(const KoDbObjectIdArray& ids, const KoDbObjectId& owner,
                                         KoDbIdMapping& idMap, KoDb::DuplicateRecordCloning drc,
                                         bool deferXlation = false);
    // A new database with everything, handles kept. The caller owns it.
    Kova::ErrorStatus wblock(KoDbDatabase*& output);
    // A new database whose model space holds copies of the entities, with base as its insertion base (INSBASE).
    Kova::ErrorStatus wblock(KoDbDatabase*& output, const KoDbObjectIdArray& ids, const KoGePoint3d& base,
                             KoDb::DuplicateRecordCloning drc = KoDb::kDrcIgnore);
    // A new database whose model space holds copies of the block's entities.
    Kova::ErrorStatus wblock(KoDbDatabase*& output, KoDbObjectId blockId);
    // Makes the source's model space a new block of this drawing (its tables merge in).
    Kova::ErrorStatus insert(KoDbObjectId& blockId, const wchar_t* blockName, KoDbDatabase* source,
                             bool preserveSourceDatabase = true);
    // Copies the source's model space, transformed, into this model space; tables and dictionaries merge.
    Kova::ErrorStatus insert(const KoGeMatrix3d& xform, KoDbDatabase* source, bool preserveSourceDatabase = true);
    // Keeps in ids only those objects nothing in the database refers to.
    Kova::ErrorStatus purge(KoDbObjectIdArray& ids) const;

    // ---- for the file reader and writer ----
    // Places an object read from a file under its handle (13 for a null handle, 14 when taken).
    Kova::ErrorStatus kohostAddObjectAt(KoDbObject* obj, const KoDbHandle& h);
    // Calls fn for every object in handle order; erased ones only when asked.
    void kohostForEachObject(const std::function<void(KoDbObject*)>& fn, bool includeErased = false) const;
    // The same for the objects of one class (with derived, of it or a class derived from it), told
    // by the class each object joined under: the others are not read.
    void kohostForEachObjectOfClass(const KoRxClass* cls, bool derived, const std::function<void(KoDbObject*)>& fn,
                                    bool includeErased = false) const;
    // The same for the objects of several classes in one walk: fn is told the index of the first
    // class of the list that the object is of.
    void kohostForEachObjectOfClasses(const std::vector<const KoRxClass*>& classes, bool derived,
                                      const std::function<void(std::size_t, KoDbObject*)>& fn,
                                      bool includeErased = false) const;
    // The same for the live objects that may have extended data, an extension dictionary or
    // reactors (KoDbObjectId::kohostMayHaveExtras): the others are not read.
    void kohostForEachObjectWithExtras(const std::function<void(KoDbObject*)>& fn) const;
    // Sets the ids of the tables and the named-object dictionary after a read.
    Kova::ErrorStatus kohostSetRootIds(const std::vector<std::pair<const KoRxClass*, KoDbObjectId>>& tables,
                                       KoDbObjectId namedObjectsDictionary);
    // Takes over all objects and state of other (left empty); ids of this database's old objects
    // stay safe to ask and report themselves invalid.
    void kohostTakeContents(KoDbDatabase& other);
    void kohostSetHandseed(const KoDbHandle& h);
    // Deletes every object (their ids stay safe to ask and report themselves invalid).
    void kohostClearContents();
    kohost::KoDbDatabaseState& kohostState() const { return *m_state; }

private:
    Kova::ErrorStatus openTable(KoDbObject*& t, const KoRxClass* cls, KoDb::OpenMode mode) const;
    void buildTables();
    void buildDefaultDrawing();

    std::unique_ptr<kohost::KoDbDatabaseState> m_state;
    kohost::KoDbHeaderVars m_header;
    std::wstring m_filename;
    KoDb::KoDbDwgVersion m_fileVersion = KoDb::kDwgVersionCurrent;
    bool m_noDocument = false;
    bool m_savesProxyGraphics = true;
};
