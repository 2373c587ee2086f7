// The draw order of a block's entities, kept in the block's extension dictionary under
// "KOVA_SORTENTS". Entities the table does not name yet draw in the block's own order, after it.
#pragma once

#include "db/KoDbObject.h"

class KoDbSortentsTable : public KoDbObject {
public:
    KORX_DECLARE(KoDbSortentsTable);
    KoDbSortentsTable();
    ~KoDbSortentsTable() override;

    KoDbObjectId blockId() const { return m_block; }
    Kova::ErrorStatus setBlockId(KoDbObjectId block);

    // Every live entity of the block in the order it is drawn (first drawn first).
    Kova::ErrorStatus getFullDrawOrder(KoDbObjectIdArray& ids, std::uint8_t honorSortentsMask = 0) const;
    // The given entities keep their relative order; 3 for an entity not in the block.
    Kova::ErrorStatus moveToTop(const KoDbObjectIdArray& ids);
    Kova::ErrorStatus moveToBottom(const KoDbObjectIdArray& ids);
    Kova::ErrorStatus moveAbove(const KoDbObjectIdArray& ids, KoDbObjectId target);
    Kova::ErrorStatus moveBelow(const KoDbObjectIdArray& ids, KoDbObjectId target);
    Kova::ErrorStatus swapOrder(KoDbObjectId a, KoDbObjectId b);
    // The given entities sorted by draw order.
    Kova::ErrorStatus getRelativeDrawOrder(KoDbObjectIdArray& ids, std::uint8_t honorSortentsMask = 0) const;
    // The given entities take the places they hold among themselves, in the given order (all of
    // the block's entities set its whole order at once); 3 for one not in the block or given twice.
    Kova::ErrorStatus setRelativeDrawOrder(const KoDbObjectIdArray& ids);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

private:
    Kova::ErrorStatus place(const KoDbObjectIdArray& ids, KoDbObjectId target, bool above, bool end);
    KoDbObjectId m_block;
    KoDbObjectIdArray m_order;
};

// The draw-order table of a block, opened in the mode; with create one is made when missing
// (the block must then be writable or closed). 22 when there is none and create is false.
Kova::ErrorStatus kodbGetSortentsTable(KoDbObjectId blockId, KoDbSortentsTable*& table, KoDb::OpenMode mode,
                                       bool create = false);
