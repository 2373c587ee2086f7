// One field list serves both filing directions of the product's objects: a class writes
// `template <class Io> void fileFields(Io& io)` once and files through OxaDbFieldIn/Out.
#pragma once

#include "db/KoDbFiler.h"
#include "db/KoDbMemoryFiler.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

#include <cstring>
#include <string>

namespace oxadb {

// Plain values go straight into the bytes of the host's memory filer, which every file, copy, undo
// and clone uses, as the host's own entities file theirs; any other filer, and a value the memory
// filer cannot give or take whole, goes through the filer's calls, which answer a value cut short
// as they always did.
struct FieldIn {
    KoDbDwgFiler* f;
    // Initialised from f, so f has to stay declared before it. Null when the filer has no memory
    // filer to offer; then take fails at once and each value goes through the filer's calls.
    kohost::KoDbMemoryFiler* mem = f->kohostMemory();
    void operator()(double& v)
    {
        // A failed take has neither moved the read position nor touched v, so the filer's own call
        // starts at the same place.
        if (!take(&v, sizeof v))
            f->readDouble(&v);
    }
    void operator()(bool& v)
    {
        // A bool is one byte in the data, and anything but 0 reads as true. It passes through an
        // int8 because copying an arbitrary byte straight into a bool could leave it with an
        // invalid value.
        if (std::int8_t b = 0; take(&b, 1))
            v = b != 0;
        else
            f->readBool(&v);
    }
    void operator()(std::int32_t& v)
    {
        if (!take(&v, sizeof v))
            f->readInt32(&v);
    }
    void operator()(std::int64_t& v)
    {
        if (!take(&v, sizeof v))
            f->readInt64(&v);
    }
    // A string has no fixed size to take in one piece, so it goes through the filer in both
    // directions.
    void operator()(std::wstring& v) { f->readString(v); }
    void operator()(KoGePoint3d& v)
    {
        // Read into a local array first, so v changes only when all three coordinates are there,
        // and the layout x, y, z does not hang on how the point class stores them.
        if (double d[3]; take(d, sizeof d))
            v.set(d[0], d[1], d[2]);
        else
            f->readPoint3d(&v);
    }
    void operator()(KoGeVector3d& v)
    {
        if (double d[3]; take(d, sizeof d))
            v.set(d[0], d[1], d[2]);
        else
            f->readVector3d(&v);
    }
    void operator()(KoGeMatrix3d& m)
    {
        if (take(m.entry, sizeof m.entry))
            return;
        // Row by row, which is also the order of the array in memory, so both branches keep the
        // same sequence of values.
        for (auto& row : m.entry)
            for (double& e : row)
                f->readDouble(&e);
    }
    // Ids do not take the byte path: the filer has to be told that this is a soft pointer, which
    // bare bytes would not say.
    void softPointer(KoDbObjectId& id) { f->readSoftPointerId(&id); }
    // The field operators return nothing. A failure stays in the filer's status, which is asked
    // once after the whole field list has run.
    Kova::ErrorStatus status() const { return f->filerStatus(); }

private:
    bool take(void* v, std::size_t n)
    {
        // peek leaves the position alone and gives null when the bytes cannot be had; skip moves
        // on only after the copy. That keeps a value either wholly taken or not begun.
        const std::uint8_t* p = mem ? mem->peek(n) : nullptr;
        if (!p)
            return false;
        // memcpy, because the bytes of a double in the buffer need not be aligned for one.
        std::memcpy(v, p, n);
        mem->skip(n);
        return true;
    }
};

// The counterpart of FieldIn: each operator here must write what the one for the same type there
// reads, a bool as one byte, a point as three doubles. When one side changes, the other must
// follow, or all fields after it are read from the wrong place. The operators take const
// references, so the const_cast in the filing of a class does not lead to a changed object.
struct FieldOut {
    KoDbDwgFiler* f;
    kohost::KoDbMemoryFiler* mem = f->kohostMemory();
    void operator()(const double& v)
    {
        if (!put(&v, sizeof v))
            f->writeDouble(v);
    }
    void operator()(const bool& v)
    {
        // Writes exactly 0 or 1, whatever a bool looks like in memory.
        if (const std::int8_t b = v ? 1 : 0; !put(&b, 1))
            f->writeBool(v);
    }
    void operator()(const std::int32_t& v)
    {
        if (!put(&v, sizeof v))
            f->writeInt32(v);
    }
    void operator()(const std::int64_t& v)
    {
        if (!put(&v, sizeof v))
            f->writeInt64(v);
    }
    void operator()(const std::wstring& v) { f->writeString(v); }
    void operator()(const KoGePoint3d& v)
    {
        // The array fixes the order x, y, z that FieldIn expects.
        if (const double d[] = {v.x, v.y, v.z}; !put(d, sizeof d))
            f->writePoint3d(v);
    }
    void operator()(const KoGeVector3d& v)
    {
        if (const double d[] = {v.x, v.y, v.z}; !put(d, sizeof d))
            f->writeVector3d(v);
    }
    void operator()(const KoGeMatrix3d& m)
    {
        if (put(m.entry, sizeof m.entry))
            return;
        for (const auto& row : m.entry)
            for (double e : row)
                f->writeDouble(e);
    }
    void softPointer(const KoDbObjectId& id) { f->writeSoftPointerId(id); }
    Kova::ErrorStatus status() const { return f->filerStatus(); }

private:
    bool put(const void* v, std::size_t n)
    {
        // append gives room for n bytes or null. On null nothing has been written yet, so the
        // caller can still file the value through the filer's call.
        std::uint8_t* p = mem ? mem->append(n) : nullptr;
        if (!p)
            return false;
        std::memcpy(p, v, n);
        return true;
    }
};

// The version every product object files first: newer layouts than the reader knows are refused.
inline Kova::ErrorStatus readVersion(KoDbDwgFiler* f, std::int16_t known, std::int16_t& version)
{
    f->readInt16(&version);
    // Asked before the range check, so a failed read reports its own error and is not mistaken for
    // a bad version.
    if (Kova::ErrorStatus es = f->filerStatus())
        return es;
    // With known = 1 only version 1 passes; 0 and 2 give eInvalidInput. The version read is handed
    // back, so a class that has several layouts can choose between them.
    return version < 1 || version > known ? Kova::eInvalidInput : Kova::eOk;
}

// An id list: its count, then the ids as soft pointers. ids changes only when it all reads.
inline Kova::ErrorStatus readIds(KoDbDwgFiler* f, KoDbObjectIdArray& ids)
{
    std::uint32_t n = 0;
    if (Kova::ErrorStatus es = f->readCount(&n))
        return es;
    KoDbObjectIdArray read;
    // The status is part of the condition so that a damaged count cannot keep the loop going: if a
    // million ids are announced and the filer fails at the fourth, the loop ends there.
    for (std::uint32_t i = 0; i < n && f->filerStatus() == Kova::eOk; ++i) {
        KoDbObjectId id;
        f->readSoftPointerId(&id);
        read.append(id);
    }
    // Catches a failure in the loop; the id appended in the failing round is dropped with the
    // local list.
    if (Kova::ErrorStatus es = f->filerStatus())
        return es;
    ids = read;
    return Kova::eOk;
}

inline Kova::ErrorStatus writeIds(KoDbDwgFiler* f, const KoDbObjectIdArray& ids)
{
    // The count goes first because readIds must know how many ids follow.
    f->writeUInt32(static_cast<std::uint32_t>(ids.length()));
    for (const KoDbObjectId& id : ids)
        f->writeSoftPointerId(id);
    return f->filerStatus();
}

} // namespace oxadb

// dwgInFields/dwgOutFields of a class over its fileFields, after its base's, with a version.
#define OXADB_FILING(ClassName, BaseName, Version)                                                           \
    Kova::ErrorStatus ClassName::dwgInFields(KoDbDwgFiler* filer)                                            \
    {                                                                                                        \
        if (Kova::ErrorStatus es = BaseName::dwgInFields(filer))                                             \
            return es;                                                                                       \
        std::int16_t version = 0;                                                                            \
        if (Kova::ErrorStatus es = oxadb::readVersion(filer, Version, version))                              \
            return es;                                                                                       \
        oxadb::FieldIn io{filer};                                                                            \
        fileFields(io);                                                                                      \
        return io.status();                                                                                  \
    }                                                                                                        \
    Kova::ErrorStatus ClassName::dwgOutFields(KoDbDwgFiler* filer) const                                     \
    {                                                                                                        \
        if (Kova::ErrorStatus es = BaseName::dwgOutFields(filer))                                            \
            return es;                                                                                       \
        filer->writeInt16(Version);                                                                          \
        oxadb::FieldOut io{filer};                                                                           \
        const_cast<ClassName*>(this)->fileFields(io);                                                        \
        return io.status();                                                                                  \
    }

// The version alone after the base's fields: the product's root classes file nothing else.
#define OXADB_VERSION_FILING(ClassName, BaseName, Version)                                                   \
    Kova::ErrorStatus ClassName::dwgInFields(KoDbDwgFiler* filer)                                            \
    {                                                                                                        \
        if (Kova::ErrorStatus es = BaseName::dwgInFields(filer))                                             \
            return es;                                                                                       \
        std::int16_t version = 0;                                                                            \
        return oxadb::readVersion(filer, Version, version);                                                  \
    }                                                                                                        \
    Kova::ErrorStatus ClassName::dwgOutFields(KoDbDwgFiler* filer) const                                     \
    {                                                                                                        \
        if (Kova::ErrorStatus es = BaseName::dwgOutFields(filer))                                            \
            return es;                                                                                       \
        return filer->writeInt16(Version);                                                                   \
    }
