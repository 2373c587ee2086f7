// A filer that hears of the ids an object files, by kind, and drops everything else: what an
// object points to and owns, found by letting it file itself. Nothing can be read from it.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectId.h"

// Turns an object's own filing code into a list of its references: the four id writes go through
// heard to idFiled, which a derived class supplies, and the other writes discard their value. One
// status is shared by reads and writes, and each write returns it. Once set to an error it stays
// until resetFilerStatus, so reset it before using the filer again after a failure.
class OXABASE_EXPORT OxaIdFiler : public KoDbDwgFiler {
public:
    enum IdKind { kHardPointer, kSoftPointer, kHardOwnership, kSoftOwnership };

    Kova::ErrorStatus filerStatus() const override { return m_status; }
    KoDb::FilerType filerType() const override { return KoDb::kIdFiler; }
    // A failure set here does not mute the filer: ids written afterwards still reach idFiled.
    void setFilerStatus(Kova::ErrorStatus es) override { m_status = es; }
    void resetFilerStatus() override { m_status = Kova::eOk; }

    // The reads leave the caller's variable untouched, so its content means nothing after the
    // call.
    Kova::ErrorStatus readInt8(std::int8_t*) override { return refuseRead(); }
    Kova::ErrorStatus readInt16(std::int16_t*) override { return refuseRead(); }
    Kova::ErrorStatus readInt32(std::int32_t*) override { return refuseRead(); }
    Kova::ErrorStatus readInt64(std::int64_t*) override { return refuseRead(); }
    Kova::ErrorStatus readDouble(double*) override { return refuseRead(); }
    Kova::ErrorStatus readString(std::wstring&) override { return refuseRead(); }
    Kova::ErrorStatus readBytes(void*, std::uint32_t) override { return refuseRead(); }
    Kova::ErrorStatus readDbHandle(KoDbHandle*) override { return refuseRead(); }
    Kova::ErrorStatus readHardOwnershipId(KoDbObjectId*) override { return refuseRead(); }
    Kova::ErrorStatus readSoftOwnershipId(KoDbObjectId*) override { return refuseRead(); }
    Kova::ErrorStatus readHardPointerId(KoDbObjectId*) override { return refuseRead(); }
    Kova::ErrorStatus readSoftPointerId(KoDbObjectId*) override { return refuseRead(); }

    Kova::ErrorStatus writeInt8(std::int8_t) override { return m_status; }
    Kova::ErrorStatus writeInt16(std::int16_t) override { return m_status; }
    Kova::ErrorStatus writeInt32(std::int32_t) override { return m_status; }
    Kova::ErrorStatus writeInt64(std::int64_t) override { return m_status; }
    Kova::ErrorStatus writeDouble(double) override { return m_status; }
    Kova::ErrorStatus writeString(const std::wstring&) override { return m_status; }
    Kova::ErrorStatus writeBytes(const void*, std::uint32_t) override { return m_status; }
    // A handle is dropped like plain data, so an object named only by its handle is not reported.
    Kova::ErrorStatus writeDbHandle(const KoDbHandle&) override { return m_status; }
    Kova::ErrorStatus writeHardOwnershipId(const KoDbObjectId& id) override { return heard(id, kHardOwnership); }
    Kova::ErrorStatus writeSoftOwnershipId(const KoDbObjectId& id) override { return heard(id, kSoftOwnership); }
    Kova::ErrorStatus writeHardPointerId(const KoDbObjectId& id) override { return heard(id, kHardPointer); }
    Kova::ErrorStatus writeSoftPointerId(const KoDbObjectId& id) override { return heard(id, kSoftPointer); }

protected:
    // Every id that is not null, as filed.
    virtual void idFiled(const KoDbObjectId& id, IdKind kind) = 0;

private:
    // The error is stored as well as returned: after one read, later writes return eInvalidInput
    // too.
    Kova::ErrorStatus refuseRead() { return m_status = Kova::eInvalidInput; }
    Kova::ErrorStatus heard(const KoDbObjectId& id, IdKind kind)
    {
        // Repeats are not filtered: hard pointer A, a null id, then soft pointer A give two calls,
        // (A, kHardPointer) and (A, kSoftPointer).
        if (!id.isNull())
            idFiled(id, kind);
        // Read after idFiled, so a status set inside that call is returned by this same write.
        return m_status;
    }
    Kova::ErrorStatus m_status = Kova::eOk;
};
