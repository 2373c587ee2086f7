#include "OxaObjReferenceMap.h"

#include "db/KoDbEntity.h"
#include "db/KoDbFiler.h"
#include "db/KoDbObjectPointer.h"

namespace {

// Keeps the ids an object files; everything else is dropped and nothing can be read.
class IdCollector : public KoDbDwgFiler {
public:
    KoDbObjectIdArray ids;

    Kova::ErrorStatus filerStatus() const override { return m_status; }
    KoDb::FilerType filerType() const override { return KoDb::kIdFiler; }
    void setFilerStatus(Kova::ErrorStatus es) override { m_status = es; }
    void resetFilerStatus() override { m_status = Kova::eOk; }

    Kova::ErrorStatus readInt8(std::int8_t*) override { return refuse(); }
    Kova::ErrorStatus readInt16(std::int16_t*) override { return refuse(); }
    Kova::ErrorStatus readInt32(std::int32_t*) override { return refuse(); }
    Kova::ErrorStatus readInt64(std::int64_t*) override { return refuse(); }
    Kova::ErrorStatus readDouble(double*) override { return refuse(); }
    Kova::ErrorStatus readString(std::wstring&) override { return refuse(); }
    Kova::ErrorStatus readBytes(void*, std::uint32_t) override { return refuse(); }
    Kova::ErrorStatus readDbHandle(KoDbHandle*) override { return refuse(); }
    Kova::ErrorStatus readHardOwnershipId(KoDbObjectId*) override { return refuse(); }
    Kova::ErrorStatus readSoftOwnershipId(KoDbObjectId*) override { return refuse(); }
    Kova::ErrorStatus readHardPointerId(KoDbObjectId*) override { return refuse(); }
    Kova::ErrorStatus readSoftPointerId(KoDbObjectId*) override { return refuse(); }

    Kova::ErrorStatus writeInt8(std::int8_t) override { return m_status; }
    Kova::ErrorStatus writeInt16(std::int16_t) override { return m_status; }
    Kova::ErrorStatus writeInt32(std::int32_t) override { return m_status; }
    Kova::ErrorStatus writeInt64(std::int64_t) override { return m_status; }
    Kova::ErrorStatus writeDouble(double) override { return m_status; }
    Kova::ErrorStatus writeString(const std::wstring&) override { return m_status; }
    Kova::ErrorStatus writeBytes(const void*, std::uint32_t) override { return m_status; }
    Kova::ErrorStatus writeDbHandle(const KoDbHandle&) override { return m_status; }
    Kova::ErrorStatus writeHardOwnershipId(const KoDbObjectId& id) override { return keep(id); }
    Kova::ErrorStatus writeSoftOwnershipId(const KoDbObjectId& id) override { return keep(id); }
    Kova::ErrorStatus writeHardPointerId(const KoDbObjectId& id) override { return keep(id); }
    Kova::ErrorStatus writeSoftPointerId(const KoDbObjectId& id) override { return keep(id); }

private:
    Kova::ErrorStatus refuse() { return m_status = Kova::eInvalidInput; }
    Kova::ErrorStatus keep(const KoDbObjectId& id)
    {
        if (!id.isNull() && !ids.contains(id))
            ids.append(id);
        return m_status;
    }
    Kova::ErrorStatus m_status = Kova::eOk;
};

Kova::ErrorStatus filedIds(const KoDbObject* obj, KoDbObjectIdArray& ids)
{
    IdCollector filer;
    const Kova::ErrorStatus es = obj->dwgOutFields(&filer);
    ids = filer.ids;
    return es;
}

} // namespace

Kova::ErrorStatus OxaObjReferenceMap::getReferencesFor(const KoDbObjectId& id, std::vector<Reference>& refs) const
{
    refs.clear();
    KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForRead);
    if (Kova::ErrorStatus es = obj.openStatus())
        return es;
    const KoDbObjectId block = obj->ownerId();
    KoDbObjectIdArray pending;
    if (Kova::ErrorStatus es = filedIds(obj.object(), pending))
        return es;
    obj.close();
    // Owned non-graphical objects (anchors and the like) are part of the object: their
    // references are its own. Looked at once each, so a filing loop cannot run forever.
    KoDbObjectIdArray seen{id};
    for (int i = 0; i < pending.length(); ++i) {
        const KoDbObjectId target = pending[i];
        if (seen.contains(target))
            continue;
        seen.append(target);
        KoDbObjectPointer<KoDbObject> ref(target, KoDb::kForRead);
        if (ref.openStatus() != Kova::eOk) {
            refs.push_back({target, kShared});
            continue;
        }
        const bool entity = ref->isKindOf(KoDbEntity::desc());
        if (!entity && ref->ownerId() == id) {
            KoDbObjectIdArray inner;
            if (filedIds(ref.object(), inner) == Kova::eOk)
                for (const KoDbObjectId& more : inner)
                    if (!pending.contains(more))
                        pending.append(more);
            continue;
        }
        refs.push_back({target, entity && ref->ownerId() == block ? kTravelsWith : kShared});
    }
    return Kova::eOk;
}
