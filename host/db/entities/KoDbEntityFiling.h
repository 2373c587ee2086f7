// One list of fields per entity class serves reading and writing: a class
// names its fields once in a template, and a reader or a writer walks them.
// That keeps the two directions of the filing in step by construction.
#pragma once

#include "db/KoDbFiler.h"
#include "ge/KoGePoint2d.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeScale3d.h"
#include "ge/KoGeVector3d.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kohost::ent {

// Id fields tagged with how they refer to their object.
struct KoHardPointer {
    KoDbObjectId& id;
};
struct KoSoftPointer {
    KoDbObjectId& id;
};
struct KoHardOwner {
    KoDbObjectId& id;
};

class KoDwgReader {
public:
    explicit KoDwgReader(KoDbDwgFiler* f) : m_f(f) {}
    static constexpr bool reading = true;
    void operator()(bool& v);
    void operator()(std::int16_t& v);
    void operator()(std::int32_t& v);
    void operator()(double& v);
    void operator()(KoGePoint2d& v);
    void operator()(KoGePoint3d& v);
    void operator()(KoGeVector3d& v);
    void operator()(KoGeScale3d& v);
    void operator()(std::wstring& v);
    void operator()(KoHardPointer v);
    void operator()(KoSoftPointer v);
    void operator()(KoHardOwner v);
    // A count read back is checked against what the rest of the filer can
    // still hold, so a damaged count cannot ask for a huge allocation.
    KoDbDwgFiler* filer() const { return m_f; }
    bool count(std::uint32_t& n, std::size_t minBytesEach);
    // A value read back that the class cannot hold: the object is damaged.
    void check(bool valid);
    Kova::ErrorStatus status() const;

private:
    KoDbDwgFiler* m_f;
};

class KoDwgWriter {
public:
    explicit KoDwgWriter(KoDbDwgFiler* f) : m_f(f) {}
    static constexpr bool reading = false;
    void operator()(const bool& v);
    void operator()(const std::int16_t& v);
    void operator()(const std::int32_t& v);
    void operator()(const double& v);
    void operator()(const KoGePoint2d& v);
    void operator()(const KoGePoint3d& v);
    void operator()(const KoGeVector3d& v);
    void operator()(const KoGeScale3d& v);
    void operator()(const std::wstring& v);
    void operator()(KoHardPointer v);
    void operator()(KoSoftPointer v);
    void operator()(KoHardOwner v);
    bool count(std::uint32_t& n, std::size_t)
    {
        m_f->writeUInt32(n);
        return true;
    }
    void check(bool) {}
    KoDbDwgFiler* filer() const { return m_f; }
    Kova::ErrorStatus status() const;

private:
    KoDbDwgFiler* m_f;
};

// Files a vector: its count, then each element through fileOne(io, element).
template <class Io, class T, class Fn>
void fileVector(Io& io, std::vector<T>& v, std::size_t minBytesEach, Fn fileOne)
{
    std::uint32_t n = static_cast<std::uint32_t>(v.size());
    if (!io.count(n, minBytesEach))
        return;
    if constexpr (Io::reading)
        v.assign(n, T{});
    for (T& e : v)
        fileOne(io, e);
}

// Defines dwgInFields and dwgOutFields of a class through its one field
// list, a private member template fileFields(Io&), after its base class.
#define KOHOST_DWG_FILING(Class, Base)                                                                       \
    Kova::ErrorStatus Class::dwgInFields(KoDbDwgFiler* filer)                                                \
    {                                                                                                        \
        if (Kova::ErrorStatus es = Base::dwgInFields(filer); es != Kova::eOk)                                \
            return es;                                                                                       \
        kohost::ent::KoDwgReader io(filer);                                                                  \
        fileFields(io);                                                                                      \
        return io.status();                                                                                  \
    }                                                                                                        \
    Kova::ErrorStatus Class::dwgOutFields(KoDbDwgFiler* filer) const                                         \
    {                                                                                                        \
        if (Kova::ErrorStatus es = Base::dwgOutFields(filer); es != Kova::eOk)                               \
            return es;                                                                                       \
        kohost::ent::KoDwgWriter io(filer);                                                                  \
        const_cast<Class*>(this)->fileFields(io);                                                            \
        return io.status();                                                                                  \
    }

// DXF group codes of the classic form.
void dxfText(KoDbDxfFiler* f, int code, const std::wstring& s);
void dxfReal(KoDbDxfFiler* f, int code, double v);
void dxfInt16(KoDbDxfFiler* f, int code, int v);
void dxfInt32(KoDbDxfFiler* f, int code, int v);
// code, code + 10, code + 20.
void dxfPoint(KoDbDxfFiler* f, int code, const KoGePoint3d& p);
void dxfPoint2d(KoDbDxfFiler* f, int code, const KoGePoint2d& p);
void dxfVector(KoDbDxfFiler* f, int code, const KoGeVector3d& v);
void dxfHandle(KoDbDxfFiler* f, int code, const KoDbObjectId& id);
// The name of a symbol-table record (text style, layer, block).
void dxfSymbolName(KoDbDxfFiler* f, int code, const KoDbObjectId& id);
// The extrusion (210) only when it is not the Z axis, thickness (39) only
// when not zero: what readers assume when they are absent.
void dxfNormalAndThickness(KoDbDxfFiler* f, const KoGeVector3d& normal, double thickness);

} // namespace kohost::ent
