// Filers: how objects write and read their fields. One filing of each object serves files,
// copies, undo and cloning; the filer's type says which.
#pragma once

#include "korx.h"
#include "KoStatus.h"
#include "db/KoDb.h"
#include "db/KoDbHandle.h"
#include "db/KoDbObjectId.h"

#include <cstdint>
#include <string>

class KoDbDatabase;
class KoGePoint2d;
class KoGePoint3d;
class KoGeVector2d;
class KoGeVector3d;
class KoGeScale3d;
namespace kohost {
class KoDbMemoryFiler;
}

// Binary filer. Reads fail with the filer's status once anything went wrong, so callers may read a
// whole record and check once.
class KoDbDwgFiler : public KoRxObject {
public:
    KORX_DECLARE(KoDbDwgFiler);
    ~KoDbDwgFiler() override = default;

    virtual Kova::ErrorStatus filerStatus() const = 0;
    virtual KoDb::FilerType filerType() const = 0;
    virtual void setFilerStatus(Kova::ErrorStatus es) = 0;
    virtual void resetFilerStatus() = 0;
    // The database being read or written, if any.
    virtual KoDbDatabase* database() const { return nullptr; }

    virtual Kova::ErrorStatus readInt8(std::int8_t* v) = 0;
    virtual Kova::ErrorStatus readInt16(std::int16_t* v) = 0;
    virtual Kova::ErrorStatus readInt32(std::int32_t* v) = 0;
    virtual Kova::ErrorStatus readInt64(std::int64_t* v) = 0;
    virtual Kova::ErrorStatus readDouble(double* v) = 0;
    // Wide text; the filer decides the encoding.
    virtual Kova::ErrorStatus readString(std::wstring& s) = 0;
    // Exactly n bytes.
    virtual Kova::ErrorStatus readBytes(void* buf, std::uint32_t n) = 0;
    virtual Kova::ErrorStatus readDbHandle(KoDbHandle* h) = 0;
    virtual Kova::ErrorStatus readHardOwnershipId(KoDbObjectId* id) = 0;
    virtual Kova::ErrorStatus readSoftOwnershipId(KoDbObjectId* id) = 0;
    virtual Kova::ErrorStatus readHardPointerId(KoDbObjectId* id) = 0;
    virtual Kova::ErrorStatus readSoftPointerId(KoDbObjectId* id) = 0;

    virtual Kova::ErrorStatus writeInt8(std::int8_t v) = 0;
    virtual Kova::ErrorStatus writeInt16(std::int16_t v) = 0;
    virtual Kova::ErrorStatus writeInt32(std::int32_t v) = 0;
    virtual Kova::ErrorStatus writeInt64(std::int64_t v) = 0;
    virtual Kova::ErrorStatus writeDouble(double v) = 0;
    virtual Kova::ErrorStatus writeString(const std::wstring& s) = 0;
    virtual Kova::ErrorStatus writeBytes(const void* buf, std::uint32_t n) = 0;
    virtual Kova::ErrorStatus writeDbHandle(const KoDbHandle& h) = 0;
    virtual Kova::ErrorStatus writeHardOwnershipId(const KoDbObjectId& id) = 0;
    virtual Kova::ErrorStatus writeSoftOwnershipId(const KoDbObjectId& id) = 0;
    virtual Kova::ErrorStatus writeHardPointerId(const KoDbObjectId& id) = 0;
    virtual Kova::ErrorStatus writeSoftPointerId(const KoDbObjectId& id) = 0;

    // Composite values, filed through the primitives above.
    virtual Kova::ErrorStatus readBool(bool* v);
    virtual Kova::ErrorStatus readBoolean(bool* v) { return readBool(v); }
    virtual Kova::ErrorStatus readUInt8(std::uint8_t* v);
    virtual Kova::ErrorStatus readUInt16(std::uint16_t* v);
    virtual Kova::ErrorStatus readUInt32(std::uint32_t* v);
    virtual Kova::ErrorStatus readUInt64(std::uint64_t* v);
    virtual Kova::ErrorStatus readPoint2d(KoGePoint2d* p);
    virtual Kova::ErrorStatus readPoint3d(KoGePoint3d* p);
    virtual Kova::ErrorStatus readVector2d(KoGeVector2d* v);
    virtual Kova::ErrorStatus readVector3d(KoGeVector3d* v);
    virtual Kova::ErrorStatus readScale3d(KoGeScale3d* s);
    // A heap string the caller frees with koutDelBuffer.
    virtual Kova::ErrorStatus readString(wchar_t** s);
    // Length-prefixed bytes into chunk->buf (std::malloc, as result buffers hold them; null when empty).
    virtual Kova::ErrorStatus readBinaryChunk(KoBinaryChunk* chunk);

    virtual Kova::ErrorStatus writeBool(bool v);
    virtual Kova::ErrorStatus writeBoolean(bool v) { return writeBool(v); }
    virtual Kova::ErrorStatus writeUInt8(std::uint8_t v);
    virtual Kova::ErrorStatus writeUInt16(std::uint16_t v);
    virtual Kova::ErrorStatus writeUInt32(std::uint32_t v);
    virtual Kova::ErrorStatus writeUInt64(std::uint64_t v);
    virtual Kova::ErrorStatus writePoint2d(const KoGePoint2d& p);
    virtual Kova::ErrorStatus writePoint3d(const KoGePoint3d& p);
    virtual Kova::ErrorStatus writeVector2d(const KoGeVector2d& v);
    virtual Kova::ErrorStatus writeVector3d(const KoGeVector3d& v);
    virtual Kova::ErrorStatus writeScale3d(const KoGeScale3d& s);
    virtual Kova::ErrorStatus writeString(const wchar_t* s);
    virtual Kova::ErrorStatus writeBinaryChunk(const char* buf, std::uint32_t n);

    // A count read from a filer, checked against what the remaining data could hold, so a
    // damaged count never makes a reader allocate without bound.
    Kova::ErrorStatus readCount(std::uint32_t* n, std::uint32_t maxCount = 0x10000000u);

    // The host's memory filer when this is one: objects file their plain fields straight into its
    // bytes instead of through a call each. Null for any other filer.
    kohost::KoDbMemoryFiler* kohostMemory() const { return m_kohostMemory; }

protected:
    kohost::KoDbMemoryFiler* m_kohostMemory = nullptr;
};

// DXF filer: one item per group code; the writer formats each value by the code's kind.
class KoDbDxfFiler : public KoRxObject {
public:
    KORX_DECLARE(KoDbDxfFiler);
    ~KoDbDxfFiler() override = default;

    virtual Kova::ErrorStatus filerStatus() const = 0;
    virtual KoDb::FilerType filerType() const { return KoDb::kFileFiler; }
    virtual KoDbDatabase* database() const { return nullptr; }
    // Decimal places for reals (the precision the output was asked for).
    virtual int precision() const { return 16; }

    virtual Kova::ErrorStatus writeString(int code, const std::wstring& s) = 0;
    virtual Kova::ErrorStatus writeInt16(int code, std::int16_t v) = 0;
    virtual Kova::ErrorStatus writeInt32(int code, std::int32_t v) = 0;
    virtual Kova::ErrorStatus writeInt64(int code, std::int64_t v) = 0;
    virtual Kova::ErrorStatus writeDouble(int code, double v, int precision = -1) = 0;
    // A point writes code, code+10 and code+20 (x, y, z).
    virtual Kova::ErrorStatus writePoint3d(int code, const KoGePoint3d& p, int precision = -1) = 0;
    virtual Kova::ErrorStatus writePoint2d(int code, const KoGePoint2d& p, int precision = -1) = 0;
    virtual Kova::ErrorStatus writeObjectId(int code, const KoDbObjectId& id) = 0;
    virtual Kova::ErrorStatus writeBinaryChunk(int code, const char* buf, std::uint32_t n) = 0;

    virtual Kova::ErrorStatus writeVector3d(int code, const KoGeVector3d& v, int precision = -1);
    virtual Kova::ErrorStatus writeDbHandle(int code, const KoDbHandle& h) { return writeString(code, h.ascii()); }
    virtual Kova::ErrorStatus writeBool(int code, bool v) { return writeInt16(code, v ? 1 : 0); }
    virtual Kova::ErrorStatus writeUInt16(int code, std::uint16_t v) { return writeInt16(code, static_cast<std::int16_t>(v)); }
    virtual Kova::ErrorStatus writeUInt32(int code, std::uint32_t v) { return writeInt32(code, static_cast<std::int32_t>(v)); }
    // A resbuf item (xdata, xrecord data) written by its group code's kind.
    virtual Kova::ErrorStatus writeResBuf(const resbuf& rb);

    Kova::ErrorStatus writeItem(int code, const wchar_t* s) { return writeString(code, s ? s : L""); }
    Kova::ErrorStatus writeItem(int code, const std::wstring& s) { return writeString(code, s); }
    Kova::ErrorStatus writeItem(int code, double v) { return writeDouble(code, v); }
    Kova::ErrorStatus writeItem(int code, std::int16_t v) { return writeInt16(code, v); }
    Kova::ErrorStatus writeItem(int code, std::int32_t v) { return writeInt32(code, v); }
    Kova::ErrorStatus writeItem(int code, std::int64_t v) { return writeInt64(code, v); }
    Kova::ErrorStatus writeItem(int code, bool v) { return writeBool(code, v); }
    Kova::ErrorStatus writeItem(int code, const KoGePoint3d& p) { return writePoint3d(code, p); }
    Kova::ErrorStatus writeItem(int code, const KoGePoint2d& p) { return writePoint2d(code, p); }
    Kova::ErrorStatus writeItem(int code, const KoGeVector3d& v) { return writeVector3d(code, v); }
    Kova::ErrorStatus writeItem(int code, const KoDbObjectId& id) { return writeObjectId(code, id); }
    Kova::ErrorStatus writeItem(int code, const KoDbHandle& h) { return writeDbHandle(code, h); }
};
