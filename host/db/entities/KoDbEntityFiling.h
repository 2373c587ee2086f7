// One list of fields per entity class serves reading and writing: a class
// names its fields once in a template, and a reader or a writer walks them.
// That keeps the two directions of the filing in step by construction.
#pragma once

#include "db/KoDbFiler.h"
#include "db/KoDbMemoryFiler.h"
#include "ge/KoGePoint2d.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeScale3d.h"
#include "ge/KoGeVector3d.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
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

// How many bytes a plain field takes in a filer, and moving it in and out of them.
template <class T>
constexpr std::size_t filedSize()
{
    if constexpr (std::is_same_v<T, KoGePoint2d>)
        return 16;
    else if constexpr (std::is_same_v<T, KoGePoint3d> || std::is_same_v<T, KoGeVector3d> ||
                       std::is_same_v<T, KoGeScale3d>)
        return 24;
    else {
        static_assert(std::is_arithmetic_v<T>, "a plain field is a number or a geometry value");
        return sizeof(T);
    }
}
template <class T>
inline void loadField(const std::uint8_t*& p, T& v)
{
    if constexpr (std::is_same_v<T, bool>) {
        v = *p != 0;
    } else if constexpr (std::is_arithmetic_v<T>) {
        std::memcpy(&v, p, sizeof v);
    } else {
        double d[filedSize<T>() / 8];
        std::memcpy(d, p, sizeof d);
        if constexpr (std::is_same_v<T, KoGePoint2d>) {
            v.x = d[0];
            v.y = d[1];
        } else if constexpr (std::is_same_v<T, KoGeScale3d>) {
            v.sx = d[0];
            v.sy = d[1];
            v.sz = d[2];
        } else {
            v.x = d[0];
            v.y = d[1];
            v.z = d[2];
        }
    }
    p += filedSize<T>();
}
template <class T>
inline void storeField(std::uint8_t*& p, const T& v)
{
    if constexpr (std::is_same_v<T, bool>) {
        *p = v ? 1 : 0;
    } else if constexpr (std::is_arithmetic_v<T>) {
        std::memcpy(p, &v, sizeof v);
    } else if constexpr (std::is_same_v<T, KoGePoint2d>) {
        const double d[] = {v.x, v.y};
        std::memcpy(p, d, sizeof d);
    } else if constexpr (std::is_same_v<T, KoGeScale3d>) {
        const double d[] = {v.sx, v.sy, v.sz};
        std::memcpy(p, d, sizeof d);
    } else {
        const double d[] = {v.x, v.y, v.z};
        std::memcpy(p, d, sizeof d);
    }
    p += filedSize<T>();
}

// Plain fields that lie next in a memory filer, read without taking them: the bytes they take
// (for skip), or 0, with nothing read, when fewer are left or the filer failed.
template <class... T>
std::size_t peekFields(KoDbMemoryFiler& m, T&... v)
{
    constexpr std::size_t n = (filedSize<T>() + ...);
    const std::uint8_t* p = m.peek(n);
    if (!p)
        return 0;
    (loadField(p, v), ...);
    return n;
}

// Plain fields go straight into the bytes of the host's memory filer, which every file, copy,
// undo and clone uses; any other filer is called field by field.
class KoDwgReader {
public:
    explicit KoDwgReader(KoDbDwgFiler* f) : m_f(f), m_mem(f->kohostMemory()) {}
    static constexpr bool reading = true;
    void operator()(bool& v)
    {
        std::int8_t b = 0;
        (*this)(b);
        v = b != 0;
    }
    void operator()(std::int8_t& v) { plain(v, &KoDbDwgFiler::readInt8); }
    void operator()(std::uint8_t& v) { plain(v, &KoDbDwgFiler::readUInt8); }
    void operator()(std::int16_t& v) { plain(v, &KoDbDwgFiler::readInt16); }
    void operator()(std::int32_t& v) { plain(v, &KoDbDwgFiler::readInt32); }
    void operator()(std::uint32_t& v) { plain(v, &KoDbDwgFiler::readUInt32); }
    void operator()(double& v) { plain(v, &KoDbDwgFiler::readDouble); }
    void operator()(KoGePoint2d& v) { geometry<2>(v, &KoDbDwgFiler::readPoint2d); }
    void operator()(KoGePoint3d& v) { geometry<3>(v, &KoDbDwgFiler::readPoint3d); }
    void operator()(KoGeVector3d& v) { geometry<3>(v, &KoDbDwgFiler::readVector3d); }
    void operator()(KoGeScale3d& v) { geometry<3>(v, &KoDbDwgFiler::readScale3d); }
    void operator()(std::wstring& v) { m_f->readString(v); }
    // Plain fields that follow each other, read as one piece. A piece cut short reads as zeros,
    // as each field would alone.
    template <class... T>
    void fields(T&... v)
    {
        if (!m_mem) {
            ((*this)(v), ...);
            return;
        }
        static constexpr std::size_t n = (filedSize<T>() + ...);
        static constexpr std::uint8_t zeros[n] = {};
        const std::uint8_t* p = m_mem->take(n);
        if (!p)
            p = zeros;
        (loadField(p, v), ...);
    }
    void operator()(KoHardPointer v) { id(v.id, KoDbMemoryFiler::kHardPointer, &KoDbDwgFiler::readHardPointerId); }
    void operator()(KoSoftPointer v) { id(v.id, KoDbMemoryFiler::kSoftPointer, &KoDbDwgFiler::readSoftPointerId); }
    void operator()(KoHardOwner v) { id(v.id, KoDbMemoryFiler::kHardOwner, &KoDbDwgFiler::readHardOwnershipId); }
    // A count read back is checked against what the rest of the filer can
    // still hold, so a damaged count cannot ask for a huge allocation.
    KoDbDwgFiler* filer() const { return m_f; }
    bool count(std::uint32_t& n, std::size_t minBytesEach, std::uint32_t maxCount = 0x10000000u)
    {
        if (!m_mem)
            return countThrough(n, maxCount);
        std::uint32_t v = 0;
        if (m_mem->get(&v, 4) != Kova::eOk)
            return false;
        // In memory the rest of the data is known: a count it cannot hold is damage, found
        // before anything is allocated for it.
        if (v > maxCount || static_cast<std::uint64_t>(v) * std::max<std::size_t>(1, minBytesEach) > m_mem->remaining()) {
            m_f->setFilerStatus(Kova::eDwgObjectImproperlyRead);
            return false;
        }
        n = v;
        return true;
    }
    // A value read back that the class cannot hold: the object is damaged.
    void check(bool valid);
    Kova::ErrorStatus status() const { return m_f->filerStatus(); }

private:
    // A value the memory filer cannot give reads as zero, as through the filer.
    template <class T, class P>
    void plain(T& v, Kova::ErrorStatus (KoDbDwgFiler::*read)(P*))
    {
        if (m_mem)
            m_mem->get(&v, sizeof v);
        else
            (m_f->*read)(&v);
    }
    void id(KoDbObjectId& v, KoDbMemoryFiler::IdKind kind, Kova::ErrorStatus (KoDbDwgFiler::*read)(KoDbObjectId*))
    {
        if (m_mem)
            m_mem->readId(&v, kind);
        else
            (m_f->*read)(&v);
    }
    bool countThrough(std::uint32_t& n, std::uint32_t maxCount);
    template <int N, class T>
    void geometry(T& v, Kova::ErrorStatus (KoDbDwgFiler::*read)(T*))
    {
        if (!m_mem) {
            (m_f->*read)(&v);
            return;
        }
        double d[N];
        m_mem->get(d, sizeof d);
        if constexpr (N == 2)
            v.set(d[0], d[1]);
        else
            v.set(d[0], d[1], d[2]);
    }

    KoDbDwgFiler* m_f;
    KoDbMemoryFiler* m_mem;
};

class KoDwgWriter {
public:
    explicit KoDwgWriter(KoDbDwgFiler* f) : m_f(f), m_mem(f->kohostMemory()) {}
    static constexpr bool reading = false;
    void operator()(const bool& v) { (*this)(static_cast<std::int8_t>(v ? 1 : 0)); }
    void operator()(const std::int8_t& v) { plain(v, &KoDbDwgFiler::writeInt8); }
    void operator()(const std::uint8_t& v) { plain(v, &KoDbDwgFiler::writeUInt8); }
    void operator()(const std::int16_t& v) { plain(v, &KoDbDwgFiler::writeInt16); }
    void operator()(const std::int32_t& v) { plain(v, &KoDbDwgFiler::writeInt32); }
    void operator()(const std::uint32_t& v) { plain(v, &KoDbDwgFiler::writeUInt32); }
    void operator()(const std::uint64_t& v) { plain(v, &KoDbDwgFiler::writeUInt64); }
    void operator()(const double& v) { plain(v, &KoDbDwgFiler::writeDouble); }
    void operator()(const KoGePoint2d& v) { geometry(v, {v.x, v.y}, &KoDbDwgFiler::writePoint2d); }
    void operator()(const KoGePoint3d& v) { geometry(v, {v.x, v.y, v.z}, &KoDbDwgFiler::writePoint3d); }
    void operator()(const KoGeVector3d& v) { geometry(v, {v.x, v.y, v.z}, &KoDbDwgFiler::writeVector3d); }
    void operator()(const KoGeScale3d& v) { geometry(v, {v.sx, v.sy, v.sz}, &KoDbDwgFiler::writeScale3d); }
    void operator()(const std::wstring& v) { m_f->writeString(v); }
    template <class... T>
    void fields(const T&... v)
    {
        if (!m_mem) {
            ((*this)(v), ...);
            return;
        }
        if (std::uint8_t* p = m_mem->append((filedSize<T>() + ...)))
            (storeField(p, v), ...);
    }
    void operator()(KoHardPointer v) { id(v.id, KoDbMemoryFiler::kHardPointer, &KoDbDwgFiler::writeHardPointerId); }
    void operator()(KoSoftPointer v) { id(v.id, KoDbMemoryFiler::kSoftPointer, &KoDbDwgFiler::writeSoftPointerId); }
    void operator()(KoHardOwner v) { id(v.id, KoDbMemoryFiler::kHardOwner, &KoDbDwgFiler::writeHardOwnershipId); }
    bool count(std::uint32_t& n, std::size_t)
    {
        (*this)(n);
        return true;
    }
    void check(bool) {}
    KoDbDwgFiler* filer() const { return m_f; }
    Kova::ErrorStatus status() const { return m_f->filerStatus(); }

private:
    template <class T, class P>
    void plain(const T& v, Kova::ErrorStatus (KoDbDwgFiler::*write)(P))
    {
        if (m_mem)
            m_mem->put(&v, sizeof v);
        else
            (m_f->*write)(v);
    }
    void id(const KoDbObjectId& v, KoDbMemoryFiler::IdKind kind,
            Kova::ErrorStatus (KoDbDwgFiler::*write)(const KoDbObjectId&))
    {
        if (m_mem)
            m_mem->writeId(v, kind);
        else
            (m_f->*write)(v);
    }
    template <class T, std::size_t N>
    void geometry(const T& v, const double (&d)[N], Kova::ErrorStatus (KoDbDwgFiler::*write)(const T&))
    {
        if (m_mem)
            m_mem->put(d, sizeof d);
        else
            (m_f->*write)(v);
    }

    KoDbDwgFiler* m_f;
    KoDbMemoryFiler* m_mem;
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

// dwgInFields of a class through its one field list, a private member template fileFields(Io&),
// after its base class.
#define KOHOST_DWG_IN_FILING(Class, Base)                                                                    \
    Kova::ErrorStatus Class::dwgInFields(KoDbDwgFiler* filer)                                                \
    {                                                                                                        \
        if (Kova::ErrorStatus es = Base::dwgInFields(filer); es != Kova::eOk)                                \
            return es;                                                                                       \
        kohost::ent::KoDwgReader io(filer);                                                                  \
        fileFields(io);                                                                                      \
        return io.status();                                                                                  \
    }

// The body of dwgOutFields field by field.
#define KOHOST_DWG_OUT_FIELDS(Class, Base)                                                                   \
    if (Kova::ErrorStatus es = Base::dwgOutFields(filer); es != Kova::eOk)                                   \
        return es;                                                                                           \
    kohost::ent::KoDwgWriter io(filer);                                                                      \
    const_cast<Class*>(this)->fileFields(io);                                                                \
    return io.status();

// Defines dwgInFields and dwgOutFields of a class through its one field list.
#define KOHOST_DWG_FILING(Class, Base)                                                                       \
    KOHOST_DWG_IN_FILING(Class, Base)                                                                        \
    Kova::ErrorStatus Class::dwgOutFields(KoDbDwgFiler* filer) const                                         \
    {                                                                                                        \
        KOHOST_DWG_OUT_FIELDS(Class, Base)                                                                   \
    }

// The fields of a class whose own are all plain, walked by its one field list: once to count
// their bytes, once to store them in room made for them all (KoDbEntity::kohostFileHead).
class KoDwgPlainSize {
public:
    static constexpr bool reading = false;
    template <class T>
    void operator()(const T&)
    {
        bytes += filedSize<T>();
    }
    template <class... T>
    void fields(const T&...)
    {
        bytes += (filedSize<T>() + ...);
    }
    void check(bool) {}
    std::size_t bytes = 0;
};
class KoDwgPlainStore {
public:
    static constexpr bool reading = false;
    explicit KoDwgPlainStore(std::uint8_t* p) : m_p(p) {}
    template <class T>
    void operator()(const T& v)
    {
        storeField(m_p, v);
    }
    template <class... T>
    void fields(const T&... v)
    {
        (storeField(m_p, v), ...);
    }
    void check(bool) {}

private:
    std::uint8_t* m_p;
};

// KOHOST_DWG_FILING for an entity class whose own fields are all plain, below a class that files
// nothing past the entity's fields: nearly every one is filed into the host's memory filer as one
// piece, the same bytes as field by field.
#define KOHOST_DWG_FILING_PLAIN(Class, Base)                                                                 \
    static_assert(std::is_same_v<decltype(&Base::dwgOutFields), decltype(&KoDbEntity::dwgOutFields)>,        \
                  "the base files fields of its own, which the one piece would leave out");                  \
    KOHOST_DWG_IN_FILING(Class, Base)                                                                        \
    Kova::ErrorStatus Class::dwgOutFields(KoDbDwgFiler* filer) const                                         \
    {                                                                                                        \
        kohost::ent::KoDwgPlainSize size;                                                                    \
        const_cast<Class*>(this)->fileFields(size);                                                          \
        if (std::uint8_t* room = kohostFileHead(filer, size.bytes)) {                                        \
            kohost::ent::KoDwgPlainStore store(room);                                                        \
            const_cast<Class*>(this)->fileFields(store);                                                     \
            return Kova::eOk;                                                                                \
        }                                                                                                    \
        KOHOST_DWG_OUT_FIELDS(Class, Base)                                                                   \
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
