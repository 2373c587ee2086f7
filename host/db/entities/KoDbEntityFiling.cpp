/*
 * Holds the out-of-line parts of the filing helpers: the reader's count and validity handling, and
 * small functions that write DXF groups. Values that readers can do without, such as null ids,
 * unreadable names, zero thickness and the default normal, produce no group at all.
 */
#include "KoDbEntityFiling.h"

#include "../KoDbInternal.h"

#include "db/KoDbMemoryFiler.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbSymbolTable.h"

#include <algorithm>

namespace kohost::ent {

// The path for filers other than the memory one, where only maxCount limits the count. Reading
// into a local leaves n unchanged on failure.
bool KoDwgReader::countThrough(std::uint32_t& n, std::uint32_t maxCount)
{
    std::uint32_t v = 0;
    if (m_f->readCount(&v, maxCount) != Kova::eOk)
        return false;
    n = v;
    return true;
}

// An earlier error is kept, since bad values after a failed read are only its consequence.
void KoDwgReader::check(bool valid)
{
    if (!valid && m_f->filerStatus() == Kova::eOk)
        m_f->setFilerStatus(Kova::eDwgObjectImproperlyRead);
}

void dxfText(KoDbDxfFiler* f, int code, const std::wstring& s)
{
    f->writeString(code, s);
}
void dxfReal(KoDbDxfFiler* f, int code, double v)
{
    f->writeDouble(code, v);
}
// Callers must pass a value that fits 16 bits; the cast drops the higher ones.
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
    // Read where it is kept: a record someone holds open for write still has its name, and the
    // entity that names it must not come out without it.
    const auto* rec = id.isErased() ? nullptr : kohost::peek<KoDbSymbolTableRecord>(id);
    if (rec)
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
