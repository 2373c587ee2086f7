// The block table, its records (blocks with their entity lists; model and paper space are blocks)
// and the iterator over a block's entities.
#pragma once

namespace kohost {
struct KoDbContainerAccess;
}

#include "koge.h"
#include "db/KoDbSymbolTable.h"

#include <algorithm>

class KoDbEntity;
class KoDbBlockTableRecordIterator;

KODB_SYMBOL_TABLE_TYPES(KoDbBlockTable, KoDbBlockTableRecord, KoDbBlockTableIterator);

// Names the host gives the two spaces.
inline constexpr const wchar_t* KOVA_MODEL_SPACE = L"*Model_Space";
inline constexpr const wchar_t* KOVA_PAPER_SPACE = L"*Paper_Space";

class KoDbBlockTableRecord : public KoDbSymbolTableRecord {
public:
    KORX_DECLARE(KoDbBlockTableRecord);
    KoDbBlockTableRecord();
    ~KoDbBlockTableRecord() override;

    // The entity joins the block's database; needs the block open for write. An entity already in
    // a database gives 26.
    Kova::ErrorStatus appendKoDbEntity(KoDbObjectId& id, KoDbEntity* entity);
    Kova::ErrorStatus appendKoDbEntity(KoDbEntity* entity);
    Kova::ErrorStatus newIterator(KoDbBlockTableRecordIterator*& it, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    // Every entity, erased ones included, in drawing order.
    const KoDbObjectIdArray& entityIds() const { return m_entities; }
    // Room for n more entities, for a caller about to append that many: a new block takes just
    // that room at once; a fuller one grows as its appends would grow it.
    void kohostReserveEntities(int n)
    {
        const int need = m_entities.length() + n;
        if (n > 0 && m_entities.physicalLength() < need)
            m_entities.setPhysicalLength(std::max(need, 2 * m_entities.physicalLength()));
    }
    bool hasEntities() const;
    // Whether the block may hold a reference among its entities: false when every entity of its
    // list was appended one by one as something other than a reference (a block's list is only
    // ever added to, or read whole), so that a walk through references passes it without a look.
    bool kohostMayHoldReferences() const { return m_plainAppends != m_entities.length(); }

    const KoGePoint3d& origin() const { return m_origin; }
    Kova::ErrorStatus setOrigin(const KoGePoint3d& p);
    std::wstring comments() const { return m_comments; }
    Kova::ErrorStatus setComments(const wchar_t* text);

    // Anonymous blocks are named "*U<n>"; a block named "*U" when added gets the next free number.
    bool isAnonymous() const;
    bool isLayout() const { return !m_layoutId.isNull(); }
    KoDbObjectId getLayoutId() const { return m_layoutId; }
    Kova::ErrorStatus setLayoutId(KoDbObjectId layout);

    // External references: a block whose entities live in another drawing file.
    bool isFromExternalReference() const { return !m_pathName.empty(); }
    bool isFromOverlayReference() const { return isFromExternalReference() && m_overlaid; }
    Kova::ErrorStatus setIsFromOverlayReference(bool overlaid);
    std::wstring pathName() const { return m_pathName; }
    Kova::ErrorStatus setPathName(const wchar_t* path);
    // The loaded drawing of the reference (not owned: the drawing that resolved it keeps it; null
    // when not loaded). Neither is filed: a drawing read back resolves its references anew.
    KoDbDatabase* xrefDatabase(bool includeUnresolved = false) const;
    void setXrefDatabase(KoDbDatabase* db) { m_xrefDb = db; }
    // 0 not a reference, 1 resolved, 2 unloaded, 3 not resolved yet, 4 its file not found, 5 its
    // file could not be read (KoDb::XrefStatus).
    int xrefStatus() const;
    // What the last resolving found; a loaded drawing always counts as resolved.
    void kohostSetXrefStatus(int status) { m_xrefStatus = static_cast<std::int8_t>(status); }

    // Units of the block when inserted into another drawing (INSUNITS codes).
    std::int16_t blockInsertUnits() const { return m_insertUnits; }
    Kova::ErrorStatus setBlockInsertUnits(std::int16_t units);

    // Block references of this block in its database; nested references too unless directOnly.
    Kova::ErrorStatus getBlockReferenceIds(KoDbObjectIdArray& ids, bool directOnly = true,
                                           bool forceValidity = false) const;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

protected:
    Kova::ErrorStatus subErase(bool erasing) override;

private:
    friend class KoDbBlockTableRecordIterator;
    friend struct kohost::KoDbContainerAccess;
    KoDbObjectIdArray m_entities;
    // How many entities of the list came by appendKoDbEntity as no reference since the list was
    // last read; any other way an entity joins the list leaves the count behind it for good.
    int m_plainAppends = 0;
    KoGePoint3d m_origin;
    std::wstring m_comments;
    std::wstring m_pathName;
    KoDbObjectId m_layoutId;
    KoDbDatabase* m_xrefDb = nullptr;
    std::int16_t m_insertUnits = 0;
    bool m_overlaid = false;
    std::int8_t m_xrefStatus = 0;
};

class KoDbBlockTableRecordIterator {
public:
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    Kova::ErrorStatus getEntityId(KoDbObjectId& id) const;
    Kova::ErrorStatus getEntity(KoDbEntity*& ent, KoDb::OpenMode mode, bool openErasedEntity = false) const;
    Kova::ErrorStatus seek(KoDbObjectId id);
    KoDbBlockTableRecord* blockTableRecord() const;

private:
    friend class KoDbBlockTableRecord;
    explicit KoDbBlockTableRecordIterator(const KoDbBlockTableRecord* btr) : m_btr(btr) {}
    void skip(bool forward, bool skipDeleted);
    const KoDbBlockTableRecord* m_btr;
    long m_pos = 0;
};
