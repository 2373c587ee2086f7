#include "KoDbEntityFiling.h"

#include "db/KoDbMemoryFiler.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbSymbolTable.h"

#include <algorithm>

namespace kohost::ent {

void KoDwgReader::operator()(bool& v)
{
    m_f->readBool(&v);
}
void KoDwgReader::operator()(std::int16_t& v)
{
    m_f->readInt16(&v);
}
void KoDwgReader::operator()(std::int32_t& v)
{
    m_f->readInt32(&v);
}
void KoDwgReader::operator()(double& v)
{
    m_f->readDouble(&v);
}
void KoDwgReader::operator()(KoGePoint2d& v)
{
    m_f->readPoint2d(&v);
}
void KoDwgReader::operator()(KoGePoint3d& v)
{
    m_f->readPoint3d(&v);
}
void KoDwgReader::operator()(KoGeVector3d& v)
{
    m_f->readVector3d(&v);
}
void KoDwgReader::operator()(KoGeScale3d& v)
{
    m_f->readScale3d(&v);
}
void KoDwgReader::operator()(std::wstring& v)
{
    m_f->readString(v);
}
void KoDwgReader::operator()(KoHardPointer v)
{
    m_f->readHardPointerId(&v.id);
}
void KoDwgReader::operator()(KoSoftPointer v)
{
    m_f->readSoftPointerId(&v.id);
}
void KoDwgReader::operator()(KoHardOwner v)
{
    m_f->readHardOwnershipId(&v.id);
}

bool KoDwgReader::count(std::uint32_t& n, std::size_t minBytesEach)
{
    std::uint32_t v = 0;
    if (m_f->readCount(&v) != Kova::eOk)
        return false;
    // In memory the rest of the data is known: a count it cannot hold is
    // damage, found before anything is allocated for it.
    auto* mem = dynamic_cast<KoDbMemoryFiler*>(m_f);
    if (mem && static_cast<std::uint64_t>(v) * std::max<std::size_t>(1, minBytesEach) > mem->remaining()) {
        m_f->setFilerStatus(Kova::eDwgObjectImproperlyRead);
        return false;
    }
    n = v;
    return true;
}

void KoDwgReader::check(bool valid)
{
    if (!valid && m_f->filerStatus() == Kova::eOk)
        m_f->setFilerStatus(Kova::eDwgObjectImproperlyRead);
}

Kova::ErrorStatus KoDwgReader::status() const
{
    return m_f->filerStatus();
}

void KoDwgWriter::operator()(const bool& v)
{
    m_f->writeBool(v);
}
void KoDwgWriter::operator()(const std::int16_t& v)
{
    m_f->writeInt16(v);
}
void KoDwgWriter::operator()(const std::int32_t& v)
{
    m_f->writeInt32(v);
}
void KoDwgWriter::operator()(const double& v)
{
    m_f->writeDouble(v);
}
void KoDwgWriter::operator()(const KoGePoint2d& v)
{
    m_f->writePoint2d(v);
}
void KoDwgWriter::operator()(const KoGePoint3d& v)
{
    m_f->writePoint3d(v);
}
void KoDwgWriter::operator()(const KoGeVector3d& v)
{
    m_f->writeVector3d(v);
}
void KoDwgWriter::operator()(const KoGeScale3d& v)
{
    m_f->writeScale3d(v);
}
void KoDwgWriter::operator()(const std::wstring& v)
{
    m_f->writeString(v);
}
void KoDwgWriter::operator()(KoHardPointer v)
{
    m_f->writeHardPointerId(v.id);
}
void KoDwgWriter::operator()(KoSoftPointer v)
{
    m_f->writeSoftPointerId(v.id);
}
void KoDwgWriter::operator()(KoHardOwner v)
{
    m_f->writeHardOwnershipId(v.id);
}
Kova::ErrorStatus KoDwgWriter::status() const
{
    return m_f->filerStatus();
}

void dxfText(KoDbDxfFiler* f, int code, const std::wstring& s)
{
    f->writeString(code, s);
}
void dxfReal(KoDbDxfFiler* f, int code, double v)
{
    f->writeDouble(code, v);
}
void dxfInt16(KoDbDxfFiler* f, int code, int v)
{
    f->writeInt16(code, static_cast<std::int16_t>(v));
}
void dxfInt32(KoDbDxfFiler* f, int code, int v)
{
    f->writeInt32(code, v);
}

void dxfPoint(KoDbDxfFiler* f, int code, const KoGePoint3d& p)
{
    f->writeDouble(code, p.x);
    f->writeDouble(code + 10, p.y);
    f->writeDouble(code + 20, p.z);
}

void dxfPoint2d(KoDbDxfFiler* f, int code, const KoGePoint2d& p)
{
    f->writeDouble(code, p.x);
    f->writeDouble(code + 10, p.y);
}

void dxfVector(KoDbDxfFiler* f, int code, const KoGeVector3d& v)
{
    dxfPoint(f, code, KoGePoint3d(v.x, v.y, v.z));
}

void dxfHandle(KoDbDxfFiler* f, int code, const KoDbObjectId& id)
{
    if (!id.isNull())
        f->writeObjectId(code, id);
}

void dxfSymbolName(KoDbDxfFiler* f, int code, const KoDbObjectId& id)
{
    KoDbObjectPointer<KoDbSymbolTableRecord> rec(id, KoDb::kForRead);
    if (rec.openStatus() == Kova::eOk)
        f->writeString(code, rec->name());
}

void dxfNormalAndThickness(KoDbDxfFiler* f, const KoGeVector3d& normal, double thickness)
{
    if (thickness != 0)
        dxfReal(f, 39, thickness);
    if (!normal.isEqualTo(KoGeVector3d(0, 0, 1)))
        dxfVector(f, 210, normal);
}

} // namespace kohost::ent
