// Reading the host's drawing file format (host/db/README.md). Everything is read into a new
// database; the caller's database gets its contents only when the whole file was read.
#include "KoDwgFormat.h"
#include "../KoDbInternal.h"

#include "db/KoDbBlockTable.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbDimStyleTable.h"
#include "db/KoDbFileHooks.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbMemoryFiler.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"
#include "db/KoDbTextStyleTable.h"
#include "db/KoDbUCSTable.h"
#include "db/KoDbViewTable.h"
#include "db/KoDbViewportTable.h"
#include "db/file/KoDbProxyEntity.h"
#include "db/file/KoDbProxyObject.h"
#include "db/file/KoDwgStream.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <unordered_set>

namespace kohost {

namespace {

// How the objects of one filed class are made.
struct ClassPlan {
    KoDbFiledClass filed;
    const KoRxClass* cls = nullptr; // null: its objects become proxies
};

class KoDwgReader {
public:
    explicit KoDwgReader(KoDbDatabase& fresh) : m_db(fresh), m_filer(&fresh, KoDb::kFileFiler) {}

    Kova::ErrorStatus read(const wchar_t* path)
    {
        if (Kova::ErrorStatus es = m_in.open(path))
            return es;
        if (m_in.size() < dwgformat::kPreambleSize + dwgformat::kTrailerSize)
            return Kova::eDwgNotRecoverable;
        if (Kova::ErrorStatus es = readPreamble())
            return es;
        if (Kova::ErrorStatus es = readHeader())
            return es;
        if (Kova::ErrorStatus es = readClasses())
            return es;
        if (Kova::ErrorStatus es = readObjects())
            return es;
        if (Kova::ErrorStatus es = readTrailer())
            return es;
        return finish();
    }

    KoDb::KoDbDwgVersion version() const { return m_version; }

private:
    Kova::ErrorStatus readPreamble()
    {
        unsigned char magic[8];
        std::uint16_t layout = 0;
        std::int16_t version = 0;
        std::uint32_t reserved = 0;
        if (!m_in.read(magic, sizeof magic) || std::memcmp(magic, dwgformat::kMagic, sizeof magic) != 0 ||
            !m_in.readValue(layout) || !m_in.readValue(version) || !m_in.readValue(reserved) ||
            layout != dwgformat::kLayout)
            return Kova::eDwgNotRecoverable;
        if (!isKnownDwgVersion(version))
            return Kova::eInvalidDwgVersion;
        m_version = static_cast<KoDb::KoDbDwgVersion>(version);
        return Kova::eOk;
    }

    // A section read whole, for a filer to parse.
    bool readBlock(const char (&tag)[4], std::vector<std::uint8_t>& payload)
    {
        char t[4];
        std::uint64_t size = 0;
        if (!m_in.read(t, 4) || !dwgformat::sameTag(t, tag) || !m_in.readValue(size) || size > m_in.remaining())
            return false;
        payload.resize(size);
        return m_in.read(payload.data(), payload.size());
    }

    Kova::ErrorStatus readHeader()
    {
        std::vector<std::uint8_t> payload;
        if (!readBlock(dwgformat::kHeaderTag, payload))
            return Kova::eDwgNotRecoverable;
        KoDbMemoryFiler f(&m_db, KoDb::kFileFiler, payload.data(), payload.size());
        f.readUInt64(&m_handseed);
        for (KoDbObjectId& id : m_roots)
            f.readHardOwnershipId(&id);
        std::uint32_t n = 0;
        f.readCount(&n, dwgformat::kMaxHeaderVars);
        KoDbHeaderVars& vars = m_db.headerVars();
        for (std::uint32_t i = 0; i < n && f.filerStatus() == Kova::eOk; ++i) {
            std::wstring name;
            std::uint8_t kind = 0;
            f.readString(name);
            f.readUInt8(&kind);
            KoDbHeaderValue v;
            switch (kind) {
            case 0: { std::int16_t x = 0; f.readInt16(&x); v = x; break; }
            case 1: { std::int32_t x = 0; f.readInt32(&x); v = x; break; }
            case 2: { double x = 0; f.readDouble(&x); v = x; break; }
            case 3: { KoGePoint3d x; f.readPoint3d(&x); v = x; break; }
            case 4: { std::wstring x; f.readString(x); v = std::move(x); break; }
            case 5: { KoDbObjectId x; f.readSoftPointerId(&x); v = x; break; }
            default: f.setFilerStatus(Kova::eDwgNotRecoverable);
            }
            // A variable this host does not have, or of another type, is left at its default.
            if (f.filerStatus() == Kova::eOk)
                vars.set(name, v);
        }
        if (f.filerStatus() != Kova::eOk || f.remaining() != 0)
            return Kova::eDwgNotRecoverable;
        return Kova::eOk;
    }

    Kova::ErrorStatus readClasses()
    {
        std::vector<std::uint8_t> payload;
        if (!readBlock(dwgformat::kClassesTag, payload))
            return Kova::eDwgNotRecoverable;
        KoDbMemoryFiler f(&m_db, KoDb::kFileFiler, payload.data(), payload.size());
        std::uint32_t n = 0;
        f.readCount(&n, dwgformat::kMaxClasses);
        for (std::uint32_t i = 0; i < n && f.filerStatus() == Kova::eOk; ++i) {
            ClassPlan plan;
            if (fileInClass(&f, plan.filed) != Kova::eOk)
                break;
            const KoRxClass* cls = KoRxClass::cast(korxClassDictionary()->at(plan.filed.name.c_str()));
            // A class the file says is an entity must be one here too, or its objects would land
            // where entities are expected.
            if (cls && cls->isDerivedFrom(KoDbObject::desc()) && cls->constructor() &&
                cls->isDerivedFrom(KoDbEntity::desc()) == plan.filed.entity)
                plan.cls = cls;
            m_classes.push_back(std::move(plan));
        }
        if (f.filerStatus() != Kova::eOk || f.remaining() != 0)
            return Kova::eDwgNotRecoverable;
        return Kova::eOk;
    }

    // The object for a record: the one a new database already has under that handle (its tables and
    // named-object dictionary), or a new one of the record's class, or a proxy.
    KoDbObject* objectFor(std::uint64_t handle, const ClassPlan& plan, KoDbProxyData*& proxy, bool& made)
    {
        proxy = nullptr;
        made = false;
        if (handle <= m_prebuiltMax && m_prebuilt.count(handle)) {
            KoDbObjectId id;
            m_db.getObjectId(id, false, KoDbHandle(handle));
            KoDbObject* o = id.isValid() ? id.stub()->object : nullptr;
            return o && plan.cls && o->isA() == plan.cls && m_prebuilt.erase(handle) ? o : nullptr;
        }
        made = true;
        if (plan.cls) {
            // readClasses took only classes derived from KoDbObject.
            KoRxObject* o = plan.cls->create();
            if (o && o->isA() == plan.cls)
                return static_cast<KoDbObject*>(o);
            delete o;
            return nullptr;
        }
        if (plan.filed.entity) {
            auto* p = new KoDbProxyEntity();
            proxy = &p->kohostData();
            return p;
        }
        auto* p = new KoDbProxyObject();
        proxy = &p->kohostData();
        return p;
    }

    Kova::ErrorStatus readObjects()
    {
        char tag[4];
        std::uint64_t count = 0;
        if (!m_in.read(tag, 4) || !dwgformat::sameTag(tag, dwgformat::kObjectsTag) || !m_in.readValue(count) ||
            count > m_in.remaining() / (dwgformat::kRecordHeadSize + 4))
            return Kova::eDwgNotRecoverable;
        m_db.kohostForEachObject([this](KoDbObject* o) {
            m_prebuilt.insert(o->handle().value());
            m_prebuiltMax = std::max(m_prebuiltMax, o->handle().value());
        });
        std::vector<std::uint8_t> big, graphics;
        std::uint64_t lastHandle = 0;
        for (std::uint64_t i = 0; i < count; ++i) {
            unsigned char bytes[dwgformat::kRecordHeadSize];
            dwgformat::RecordHead head;
            std::uint32_t graphicsSize = 0;
            if (!m_in.read(bytes, sizeof bytes))
                return Kova::eDwgNotRecoverable;
            head.load(bytes);
            const std::uint64_t handle = head.handle;
            const std::uint32_t cls = head.cls, dataSize = head.dataSize, fieldsSize = head.fieldsSize;
            if (handle <= lastHandle || cls >= m_classes.size() || fieldsSize > dataSize || dataSize > m_in.remaining())
                return Kova::eDwgNotRecoverable;
            lastHandle = handle;
            // The object reads its data where it lies in the file's buffer; only a record larger
            // than the buffer is copied out first.
            if (m_in.fitsBuffer(dataSize)) {
                const unsigned char* data = m_in.view(dataSize);
                if (!data)
                    return Kova::eDwgNotRecoverable;
                m_filer.setView(data, dataSize);
            } else {
                big.resize(dataSize);
                if (!m_in.read(big.data(), dataSize))
                    return Kova::eDwgNotRecoverable;
                m_filer.setBuffer(std::move(big));
            }

            const ClassPlan& plan = m_classes[cls];
            KoDbProxyData* proxy = nullptr;
            bool made = false;
            KoDbObject* obj = objectFor(handle, plan, proxy, made);
            if (!obj)
                return Kova::eDwgObjectImproperlyRead;
            if (made) {
                std::unique_ptr<KoDbObject> owned(obj);
                if (m_db.kohostAddObjectAt(obj, KoDbHandle(handle)) != Kova::eOk)
                    return Kova::eDwgNotRecoverable;
                owned.release(); // the database owns it now
            }
            if (proxy) {
                proxy->cls = plan.filed;
                proxy->fileFieldsEnd = fieldsSize;
            }
            const Kova::ErrorStatus es = obj->dwgIn(&m_filer);
            const bool exact = m_filer.remaining() == 0;
            // The viewed bytes are gone with the next read: the filer lets go of them first.
            m_filer.clearBuffer();
            m_filer.releaseRoom(kKeptRoom);
            if (es != Kova::eOk || !exact)
                return Kova::eDwgObjectImproperlyRead;

            if (!m_in.readValue(graphicsSize) || graphicsSize > m_in.remaining())
                return Kova::eDwgNotRecoverable;
            graphics.resize(graphicsSize);
            if (!m_in.read(graphics.data(), graphicsSize))
                return Kova::eDwgNotRecoverable;
            if (proxy)
                proxy->graphics = graphics;
            // The room one large piece needed is not kept for the small ones after it.
            if (graphics.capacity() > kKeptRoom)
                graphics = {};
        }
        return Kova::eOk;
    }

    static constexpr std::size_t kKeptRoom = 1 << 16;

    Kova::ErrorStatus readTrailer()
    {
        char tag[4];
        std::uint64_t length = 0;
        std::uint32_t crc = 0;
        if (!m_in.read(tag, 4) || !dwgformat::sameTag(tag, dwgformat::kTrailerTag) || !m_in.readValue(length))
            return Kova::eDwgNotRecoverable;
        const std::uint32_t computed = m_in.checksum();
        if (!m_in.readValue(crc) || length != m_in.size() || m_in.remaining() != 0)
            return Kova::eDwgNotRecoverable;
        return crc == computed ? Kova::eOk : Kova::eDwgCRCDoesNotMatch;
    }

    Kova::ErrorStatus finish()
    {
        const KoRxClass* classes[] = {KoDbBlockTable::desc(),     KoDbLayerTable::desc(),    KoDbLinetypeTable::desc(),
                                      KoDbTextStyleTable::desc(), KoDbDimStyleTable::desc(), KoDbUCSTable::desc(),
                                      KoDbViewTable::desc(),      KoDbViewportTable::desc(), KoDbRegAppTable::desc()};
        std::vector<std::pair<const KoRxClass*, KoDbObjectId>> tables;
        for (std::size_t i = 0; i < std::size(classes); ++i)
            tables.emplace_back(classes[i], m_roots[i]);
        if (m_db.kohostSetRootIds(tables, m_roots[9]) != Kova::eOk)
            return Kova::eDwgNotRecoverable;
        // What the new database made for itself and the file did not replace is not part of the drawing.
        for (std::uint64_t h : m_prebuilt) {
            KoDbObjectId id;
            KoDbObject* o = nullptr;
            if (m_db.getObjectId(id, false, KoDbHandle(h)) == Kova::eOk &&
                kodbOpenObject(o, id, KoDb::kForWrite) == Kova::eOk) {
                o->erase();
                o->close();
            }
        }
        // References to objects the file does not hold (they were erased when it was saved) read as
        // erased, so that walks which skip erased objects pass them by.
        m_db.kohostState().stubs.forEach([](KoDbStub& stub) {
            if (!stub.object)
                stub.erased = true;
        });
        m_db.kohostSetHandseed(KoDbHandle(m_handseed));
        m_db.setOriginalFileVersion(m_version);
        return Kova::eOk;
    }

    KoDbDatabase& m_db;
    KoDbMemoryFiler m_filer;
    KoDwgInFile m_in;
    KoDb::KoDbDwgVersion m_version = KoDb::kDwgVersionCurrent;
    std::uint64_t m_handseed = 0;
    KoDbObjectId m_roots[10];
    std::vector<ClassPlan> m_classes;
    std::unordered_set<std::uint64_t> m_prebuilt;
    std::uint64_t m_prebuiltMax = 0; // past it, a handle needs no look in m_prebuilt
};

} // namespace

Kova::ErrorStatus dwgReadFile(KoDbDatabase* db, const wchar_t* path)
{
    if (!db || !path)
        return Kova::eNullObjectPointer;
    try {
        Kova::ErrorStatus es;
        {
            auto fresh = std::make_unique<KoDbDatabase>(false, true);
            fresh->disableUndoRecording(true);
            es = KoDwgReader(*fresh).read(path);
            if (es == Kova::eOk) {
                fresh->disableUndoRecording(false);
                db->kohostTakeContents(*fresh);
            }
        }
        return es;
    } catch (const std::bad_alloc&) {
        return Kova::eOutOfMemory;
    } catch (const std::length_error&) {
        // A damaged count that some class's reader took at its word.
        return Kova::eDwgObjectImproperlyRead;
    }
}

} // namespace kohost
