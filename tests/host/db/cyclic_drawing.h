// Drawing files with the damage a foreign writer or a flipped bit behind a good checksum can leave,
// which the host itself never writes: a block that holds a reference to itself, two blocks that
// hold each other, and two dictionaries that own each other. Each file is what the host saves for
// a sound drawing, with one handle in one record changed and the trailer's checksum put right.
#pragma once

#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbLine.h"
#include "db/file/KoDwgStream.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace cyclic {

enum class Damage { kSelfBlock, kBlockPair, kOwnerPair };

inline const char* damageName(Damage d)
{
    switch (d) {
    case Damage::kSelfBlock: return "self";
    case Damage::kBlockPair: return "pair";
    case Damage::kOwnerPair: return "owner";
    }
    return "?";
}

namespace detail {

inline KoDbObjectId addBlock(KoDbDatabase& db, const wchar_t* name)
{
    KoDbObjectPointer<KoDbBlockTable> table(db.blockTableId(), KoDb::kForWrite);
    auto* btr = new KoDbBlockTableRecord();
    btr->setName(name);
    KoDbObjectId id;
    if (table->add(id, btr) == Kova::eOk)
        btr->close();
    else
        delete btr;
    return id;
}

inline KoDbObjectId append(KoDbObjectId block, KoDbEntity* e)
{
    KoDbObjectPointer<KoDbBlockTableRecord> btr(block, KoDb::kForWrite);
    KoDbObjectId id;
    if (btr.openStatus() == Kova::eOk && btr->appendKoDbEntity(id, e) == Kova::eOk)
        e->close();
    else
        delete e;
    return id;
}

inline std::uint64_t handleOf(KoDbObjectId id) { return static_cast<std::uint64_t>(id.handle()); }

template <class T> T load(const std::string& b, std::size_t at)
{
    T v{};
    if (at + sizeof v <= b.size())
        std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

// In the record of `handle`, the one filed reference to `from` made a reference to `to`; false
// when the record or that single reference is not found.
inline bool retarget(std::string& bytes, std::uint64_t handle, std::uint64_t from, std::uint64_t to)
{
    std::size_t at = 16; // preamble
    for (int section = 0; section < 2; ++section)
        at += 12 + load<std::uint64_t>(bytes, at + 4); // tag, size, payload
    const std::uint64_t count = load<std::uint64_t>(bytes, at + 4);
    at += 12;
    for (std::uint64_t i = 0; i < count && at + 20 <= bytes.size(); ++i) {
        const auto h = load<std::uint64_t>(bytes, at);
        const auto dataSize = load<std::uint32_t>(bytes, at + 12);
        const auto fieldsSize = load<std::uint32_t>(bytes, at + 16);
        const std::size_t data = at + 20;
        if (h == handle) {
            std::size_t found = std::string::npos, hits = 0;
            for (std::size_t p = data; p + 8 <= data + fieldsSize; ++p)
                if (load<std::uint64_t>(bytes, p) == from) {
                    found = p;
                    ++hits;
                }
            if (hits != 1)
                return false;
            std::memcpy(bytes.data() + found, &to, 8);
            return true;
        }
        at = data + dataSize;
        at += 4 + load<std::uint32_t>(bytes, at); // graphics
    }
    return false;
}

} // namespace detail

// Writes the damaged drawing to path; false when it could not be made. Model space holds a line
// and a reference to block "A" (the damage is reached from the drawing's own content); blocks
// "A" and "B" hold a line each.
inline bool writeDrawing(Damage damage, const std::wstring& path)
{
    using namespace detail;
    KoDbDatabase db(true, true);
    const KoDbObjectId a = addBlock(db, L"A"), b = addBlock(db, L"B"), c = addBlock(db, L"C");
    append(a, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    append(b, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(0, 2, 0)));
    append(db.modelSpaceId(), new KoDbLine(KoGePoint3d(5, 5, 0), KoGePoint3d(6, 6, 0)));
    append(db.modelSpaceId(), new KoDbBlockReference(KoGePoint3d(10, 0, 0), a));
    std::uint64_t record = 0, from = 0, to = 0;
    switch (damage) {
    case Damage::kSelfBlock: // A holds a reference to C, turned into one to A
        record = handleOf(append(a, new KoDbBlockReference(KoGePoint3d(3, 0, 0), c)));
        from = handleOf(c);
        to = handleOf(a);
        break;
    case Damage::kBlockPair: // A holds B, B holds C, turned into A
        append(a, new KoDbBlockReference(KoGePoint3d(3, 0, 0), b));
        record = handleOf(append(b, new KoDbBlockReference(KoGePoint3d(0, 3, 0), c)));
        from = handleOf(c);
        to = handleOf(a);
        break;
    case Damage::kOwnerPair: { // the drawing's dictionary "OUTER" owns "INNER", which comes to own it
        KoDbObjectPointer<KoDbDictionary> nod(db.namedObjectsDictionaryId(), KoDb::kForWrite);
        auto* outer = new KoDbDictionary();
        KoDbObjectId outerId, innerId;
        if (nod->setAt(L"OUTER", outer, outerId) != Kova::eOk)
            return false;
        auto* inner = new KoDbDictionary();
        if (outer->setAt(L"INNER", inner, innerId) != Kova::eOk)
            return false;
        inner->close();
        outer->close();
        record = handleOf(outerId);
        from = handleOf(db.namedObjectsDictionaryId());
        to = handleOf(innerId);
        break;
    }
    }
    const std::wstring sound = path + L".sound";
    if (db.saveAs(sound.c_str()) != Kova::eOk)
        return false;
    std::string narrow(sound.begin(), sound.end());
    std::string bytes;
    {
        std::ifstream in(narrow, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(narrow.c_str());
    if (bytes.size() < 16 || !retarget(bytes, record, from, to))
        return false;
    const std::uint32_t crc = kohost::dwgChecksum(bytes.data(), bytes.size() - 4);
    std::memcpy(bytes.data() + bytes.size() - 4, &crc, 4);
    std::ofstream out(std::string(path.begin(), path.end()), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace cyclic
