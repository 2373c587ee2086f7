// A filer that keeps the ids an object files out, by kind of reference, and drops everything
// else: what an object points to, found by letting it file itself.
#pragma once

#include "App/OxaCoreExport.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectId.h"

class OXACORE_EXPORT OxaReferenceFiler : public KoDbDwgFiler {
public:
    OxaReferenceFiler();
    ~OxaReferenceFiler() override;

    // In the order filed; an id filed twice is kept once.
    const KoDbObjectIdArray& hardPointerIds() const { return m_hardPointerIds; }
    const KoDbObjectIdArray& softPointerIds() const { return m_softPointerIds; }
    const KoDbObjectIdArray& hardOwnershipIds() const { return m_hardOwnershipIds; }
    const KoDbObjectIdArray& softOwnershipIds() const { return m_softOwnershipIds; }

    Kova::ErrorStatus filerStatus() const override { return m_status; }
    KoDb::FilerType filerType() const override { return KoDb::kIdFiler; }
    void setFilerStatus(Kova::ErrorStatus es) override { m_status = es; }
    void resetFilerStatus() override { m_status = Kova::eOk; }

    // Nothing can be read back from it.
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
    Kova::ErrorStatus writeDbHandle(const KoDbHandle&) override { return m_status; }
    Kova::ErrorStatus writeHardOwnershipId(const KoDbObjectId& id) override { return keep(m_hardOwnershipIds, id); }
    Kova::ErrorStatus writeSoftOwnershipId(const KoDbObjectId& id) override { return keep(m_softOwnershipIds, id); }
    Kova::ErrorStatus writeHardPointerId(const KoDbObjectId& id) override { return keep(m_hardPointerIds, id); }
    Kova::ErrorStatus writeSoftPointerId(const KoDbObjectId& id) override { return keep(m_softPointerIds, id); }

private:
    Kova::ErrorStatus refuseRead()
    {
        m_status = Kova::eInvalidInput;
        return m_status;
    }
    Kova::ErrorStatus keep(KoDbObjectIdArray& ids, const KoDbObjectId& id)
    {
        if (!id.isNull() && !ids.contains(id))
            ids.append(id);
        return m_status;
    }

    KoDbObjectIdArray m_hardPointerIds;
    KoDbObjectIdArray m_softPointerIds;
    KoDbObjectIdArray m_hardOwnershipIds;
    KoDbObjectIdArray m_softOwnershipIds;
    Kova::ErrorStatus m_status = Kova::eOk;
};
