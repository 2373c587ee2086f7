// The legacy interface of entity names: walking the entities, their data lists, table lookups and
// display updates. Data lists are the DXF filing of the object, headed by (-1 . name) and (0 . type).
#pragma once

#include "KoResbuf.h"
#include "db/KoDbFiler.h"

#include <vector>

// The entity after ent in its block (the first of model space when ent is null or zero). An entity
// that owns sub-entities (vertices, attributes) leads into them, the last of which is the sequence
// end; after it the walk goes on behind the owner. 5100, or -5001 at the end or for a bad name.
int kodbEntNext(const kods_name ent, kods_name result);
// A new data list of the entity or object (the caller frees it), or null for a bad name. A sequence
// end carries its owner under -2.
resbuf* kodbEntGet(const kods_name ent);
// Asks the graphics system to show the entity again. 5100, or -5001 for a bad name.
int kodbEntUpd(const kods_name ent);
// The data list of a record of the working database's table ("LAYER", "LTYPE", "STYLE", "BLOCK",
// "DIMSTYLE", "UCS", "VIEW", "VPORT", "APPID"), or null; names ignore case.
resbuf* kodbTblSearch(const wchar_t* table, const wchar_t* name, int setNext = 0);
// Asks the graphics system to redraw the entities.
void kodbQueueForRegen(const KoDbObjectId* ids, int count);

namespace kohost {

// Collects DXF items as a resbuf chain, each value in the kind its group code has.
class KoDbResbufDxfFiler : public KoDbDxfFiler {
public:
    explicit KoDbResbufDxfFiler(KoDbDatabase* db) : m_db(db) {}
    ~KoDbResbufDxfFiler() override;
    KoRxClass* isA() const override { return KoDbDxfFiler::desc(); }

    Kova::ErrorStatus filerStatus() const override { return Kova::eOk; }
    KoDbDatabase* database() const override { return m_db; }
    Kova::ErrorStatus writeString(int code, const std::wstring& s) override;
    Kova::ErrorStatus writeInt16(int code, std::int16_t v) override;
    Kova::ErrorStatus writeInt32(int code, std::int32_t v) override;
    Kova::ErrorStatus writeInt64(int code, std::int64_t v) override;
    Kova::ErrorStatus writeDouble(int code, double v, int precision = -1) override;
    Kova::ErrorStatus writePoint3d(int code, const KoGePoint3d& p, int precision = -1) override;
    Kova::ErrorStatus writePoint2d(int code, const KoGePoint2d& p, int precision = -1) override;
    Kova::ErrorStatus writeObjectId(int code, const KoDbObjectId& id) override;
    Kova::ErrorStatus writeBinaryChunk(int code, const char* buf, std::uint32_t n) override;

    // Hands over the chain built so far.
    resbuf* release();

private:
    resbuf* add(int code);
    KoDbDatabase* m_db;
    resbuf* m_head = nullptr;
    resbuf* m_tail = nullptr;
};

} // namespace kohost
