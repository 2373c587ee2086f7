// A filer that files field by field, for tests that hold the host's memory filer, which objects
// file several fields at a time into, to the bytes and reads of a filer without it.
#pragma once

#include "db/KoDbFiler.h"
#include "db/KoDbMemoryFiler.h"
#include "db/KoDbObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// Every call goes through the filer's virtual primitives, to a memory filer behind it that holds
// the bytes: objects see no memory filer and file field by field.
class OneByOne : public KoDbDwgFiler {
public:
    OneByOne(KoDbDatabase* db, KoDb::FilerType type) : m(db, type) {}
    OneByOne(KoDbDatabase* db, KoDb::FilerType type, const std::vector<std::uint8_t>& bytes)
        : m(db, type, bytes.data(), bytes.size())
    {
    }
    KoRxClass* isA() const override { return KoDbDwgFiler::desc(); }
    Kova::ErrorStatus filerStatus() const override { return m.filerStatus(); }
    KoDb::FilerType filerType() const override { return m.filerType(); }
    void setFilerStatus(Kova::ErrorStatus es) override { m.setFilerStatus(es); }
    void resetFilerStatus() override { m.resetFilerStatus(); }
    KoDbDatabase* database() const override { return m.database(); }
    Kova::ErrorStatus readInt8(std::int8_t* v) override { return m.readInt8(v); }
    Kova::ErrorStatus readInt16(std::int16_t* v) override { return m.readInt16(v); }
    Kova::ErrorStatus readInt32(std::int32_t* v) override { return m.readInt32(v); }
    Kova::ErrorStatus readInt64(std::int64_t* v) override { return m.readInt64(v); }
    Kova::ErrorStatus readDouble(double* v) override { return m.readDouble(v); }
    Kova::ErrorStatus readString(std::wstring& s) override { return m.readString(s); }
    using KoDbDwgFiler::readString;
    Kova::ErrorStatus readBytes(void* buf, std::uint32_t n) override { return m.readBytes(buf, n); }
    Kova::ErrorStatus readDbHandle(KoDbHandle* h) override { return m.readDbHandle(h); }
    Kova::ErrorStatus readHardOwnershipId(KoDbObjectId* id) override { return m.readHardOwnershipId(id); }
    Kova::ErrorStatus readSoftOwnershipId(KoDbObjectId* id) override { return m.readSoftOwnershipId(id); }
    Kova::ErrorStatus readHardPointerId(KoDbObjectId* id) override { return m.readHardPointerId(id); }
    Kova::ErrorStatus readSoftPointerId(KoDbObjectId* id) override { return m.readSoftPointerId(id); }
    Kova::ErrorStatus writeInt8(std::int8_t v) override { return m.writeInt8(v); }
    Kova::ErrorStatus writeInt16(std::int16_t v) override { return m.writeInt16(v); }
    Kova::ErrorStatus writeInt32(std::int32_t v) override { return m.writeInt32(v); }
    Kova::ErrorStatus writeInt64(std::int64_t v) override { return m.writeInt64(v); }
    Kova::ErrorStatus writeDouble(double v) override { return m.writeDouble(v); }
    Kova::ErrorStatus writeString(const std::wstring& s) override { return m.writeString(s); }
    using KoDbDwgFiler::writeString;
    Kova::ErrorStatus writeBytes(const void* buf, std::uint32_t n) override { return m.writeBytes(buf, n); }
    Kova::ErrorStatus writeDbHandle(const KoDbHandle& h) override { return m.writeDbHandle(h); }
    Kova::ErrorStatus writeHardOwnershipId(const KoDbObjectId& id) override { return m.writeHardOwnershipId(id); }
    Kova::ErrorStatus writeSoftOwnershipId(const KoDbObjectId& id) override { return m.writeSoftOwnershipId(id); }
    Kova::ErrorStatus writeHardPointerId(const KoDbObjectId& id) override { return m.writeHardPointerId(id); }
    Kova::ErrorStatus writeSoftPointerId(const KoDbObjectId& id) override { return m.writeSoftPointerId(id); }

    kohost::KoDbMemoryFiler m;
};

// A new object of the class of o, outside the drawing, that reads bytes through f.
inline std::unique_ptr<KoDbObject> readInto(const KoDbObject& o, KoDbDwgFiler& f)
{
    std::unique_ptr<KoDbObject> back(KoDbObject::cast(o.isA()->create()));
    EXPECT_TRUE(back);
    if (back) {
        EXPECT_EQ(back->dwgIn(&f), Kova::eOk);
    }
    return back;
}
