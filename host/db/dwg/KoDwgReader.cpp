// Reading the host's drawing file format (host/db/README.md). Everything is read into a new
// database; the caller's database gets its contents only when the whole file was read.
#include "KoDwgFormat.h"
#include "KoDwgPipeline.h"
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
#include "db/entities/KoDbBlockReference.h"
#include "db/file/KoDbProxyEntity.h"
#include "db/file/KoDbProxyObject.h"
#include "db/file/KoDwgStream.h"

#include <algorithm>
#include <cwchar>
#include <memory>
#include <tuple>
#include <stdexcept>
#include <unordered_set>

namespace kohost {

namespace {

// How the objects of one filed class are made.
struct ClassPlan {
    KoDbFiledClass filed;
    const KoRxClass* cls = nullptr; // null: its objects become proxies
    KoDwgFilingPlace place = KoDwgFilingPlace::kAlone;
    std::uint16_t slot = 0; // in the stub table, once a record of a worker class asked for it
    bool reference = false; // its objects are block references
};

// What the checks for cycles after reading need to know of each object read, gathered while it
// is at hand: whose owner's handle is not below its own, and which blocks references point at.
struct CycleLinks {
    std::vector<KoDbStub*> ownedFromAbove;
    std::vector<KoDbObjectId> referencedBlocks;

    void note(KoDbObject* obj, bool reference)
    {
        KoDbStub* self = KoDbOpenAccess::stub(obj);
        if (const KoDbStub* owner = obj->ownerId().stub(); owner && self && owner->handle() >= self->handle())
            ownedFromAbove.push_back(self);
        // A space holds many references to few blocks, mostly one after another.
        if (reference)
            if (const auto* ref = KoDbBlockReference::cast(obj);
                ref && (referencedBlocks.empty() || referencedBlocks.back() != ref->kohostBlock()))
                referencedBlocks.push_back(ref->kohostBlock());
    }
    void take(CycleLinks& other)
    {
        ownedFromAbove.insert(ownedFromAbove.end(), other.ownedFromAbove.begin(), other.ownedFromAbove.end());
        referencedBlocks.insert(referencedBlocks.end(), other.referencedBlocks.begin(), other.referencedBlocks.end());
        other.clear();
    }
    void clear()
    {
        ownedFromAbove.clear();
        referencedBlocks.clear();
    }
};

// Where reading a record failed, to find the failure the record order puts first.
struct RecordFailure {
    enum Stage { kBeforeFields, kFields, kAfterFields };
    std::uint64_t index = ~std::uint64_t{0};
    Stage stage = kBeforeFields;
    Kova::ErrorStatus es = Kova::eOk;

    bool failed() const { return es != Kova::eOk; }
    void note(std::uint64_t i, Stage st, Kova::ErrorStatus e)
    {
        if (!failed() || i < index || (i == index && st < stage))
            *this = {i, st, e};
    }
    void note(const RecordFailure& o)
    {
        if (o.failed())
            note(o.index, o.stage, o.es);
    }
};

// A run of whole records the first pass framed, for a worker to read again, sum and parse.
struct Segment {
    std::uint64_t at = 0, end = 0;          // file offsets
    std::uint64_t first = 0, last = 0;      // record indexes, last excluded
    std::uint64_t afterHandle = 0;          // the handles of its records lie past this one
    std::uint64_t uptoHandle = 0;           // and up to this one
    std::uint32_t sumBefore = 0;            // of the bytes between the previous segment and this one
    bool checked = false;                   // false for the one cut at a failure of the first pass
    bool noGraphicsAtEnd = false;           // the last record is read up to its fields only
};

// What a worker makes of a segment (a line of its own, as workers fill their batches side by side).
struct alignas(64) ReadBatch {
    Segment seg;
    std::size_t index = 0; // of the segment
    std::uint32_t sum = 0; // of the segment's bytes
    RecordFailure failure;
    CycleLinks links;
    // Records that named a handle without a stub, with their bytes: read again at the end.
    std::vector<std::tuple<std::uint64_t, KoDbObject*, std::vector<std::uint8_t>>> again;
};

// Reads an object's fields from bytes that stay in place; the status a failure gives.
Kova::ErrorStatus readFields(KoDbObject* obj, KoDbMemoryFiler& f, const std::uint8_t* data, std::size_t size)
{
    f.setView(data, size);
    Kova::ErrorStatus es = obj->dwgIn(&f);
    const bool exact = f.remaining() == 0;
    f.clearBuffer();
    return es == Kova::eOk && exact ? Kova::eOk : Kova::eDwgObjectImproperlyRead;
}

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
        const unsigned threads = parallelThreads();
        dwgNoteThreads(false, threads);
        if (threads > 1)
            return readOnThreads(threads);
        if (Kova::ErrorStatus es = readObjects(false))
            return es;
        if (Kova::ErrorStatus es = readTrailer())
            return es;
        return finish();
    }

    KoDb::KoDbDwgVersion version() const { return m_version; }
    // A file whose reading needed much room for a while.
    bool large() const { return m_in.size() >= kLargeFile; }

private:
    Kova::ErrorStatus readPreamble()
    {
        unsigned char magic[8];
        std::uint16_t layout = 0;
        std::int16_t version = 0;
        std::uint32_t reserved = 0;
        if (!m_in.read(magic, sizeof magic) || std::memcmp(magic, dwgformat::kMagic, sizeof magic) != 0 ||
            !m_in.readValue(layout) || !m_in.readValue(version) || !m_in.readValue(reserved) ||
            layout < dwgformat::kOldestLayout || layout > dwgformat::kLayout)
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
            plan.place = dwgFilingPlace(plan.cls);
            plan.reference = plan.cls && plan.cls->isDerivedFrom(KoDbBlockReference::desc());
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

    // A class a module registered under its application, not one of the host's own.
    static bool isModuleClass(const KoRxClass* cls)
    {
        const wchar_t* app = cls ? cls->appName() : nullptr;
        return app && *app && std::wcscmp(app, L"Morvik") != 0;
    }

    // A proxy takes the place of an object that joined the database under its handle.
    static KoDbObject* proxyInPlaceOf(KoDbObject* obj, bool entity, KoDbProxyData*& proxy)
    {
        KoDbStub& stub = *KoDbOpenAccess::stub(obj);
        delete obj; // lets go of the stub
        KoDbObject* p = nullptr;
        if (entity) {
            auto* e = new KoDbProxyEntity();
            proxy = &e->kohostData();
            p = e;
        } else {
            auto* o = new KoDbProxyObject();
            proxy = &o->kohostData();
            p = o;
        }
        KoDbOpenAccess::joinStub(p, stub);
        stub.classSlot = 0; // a proxy files under the class it stands for
        return p;
    }

    // With `deferToWorkers`, the records of classes filed on workers are only framed here: each gets
    // its stub, and readOnThreads makes and reads their objects in a second pass, on workers. The
    // bytes of the segments are summed there too; only those between segments are summed here.
    Kova::ErrorStatus readObjects(bool deferToWorkers)
    {
        char tag[4];
        std::uint64_t count = 0;
        if (!m_in.read(tag, 4) || !dwgformat::sameTag(tag, dwgformat::kObjectsTag) || !m_in.readValue(count) ||
            count > m_in.remaining() / (dwgformat::kRecordHeadSize + 4))
            return Kova::eDwgNotRecoverable;
        m_count = count;
        m_objectsAt = m_in.position();
        // Before the dense chunks are made: the walk would visit every stub of them.
        m_db.kohostForEachObject([this](KoDbObject* o) {
            // Their owners were not read from the file: the owner cycle check starts from them too.
            m_links.ownedFromAbove.push_back(KoDbOpenAccess::stub(o));
            m_prebuilt.insert(o->handle().value());
            m_prebuiltMax = std::max(m_prebuiltMax, o->handle().value());
        });
        // Handles are given out densely: below the header's seed, nearly every one has a record.
        // A seed far above the records (a damaged header among them) leaves the stubs to be made
        // one chunk at a time as they come.
        if (deferToWorkers && m_handseed <= 2 * count + 4096)
            m_db.kohostState().stubs.makeDenseChunks(m_handseed, m_threads);
        KoDbDatabaseState& st = m_db.kohostState();
        std::vector<std::uint8_t> big, graphics;
        std::uint64_t lastHandle = 0;
        Segment seg;
        bool segOpen = false;
        const auto openSegment = [&](std::uint64_t i) {
            seg = {};
            seg.at = seg.end = m_in.position();
            seg.first = seg.last = i;
            seg.afterHandle = lastHandle;
            seg.sumBefore = m_in.takeChecksum();
            m_in.pauseChecksum();
            segOpen = true;
        };
        // Called where the segment ends (a failure aside, where the sums no longer matter). A
        // segment is opened for a record that goes into it, so none is empty.
        const auto closeSegment = [&](std::uint64_t end, std::uint64_t last, std::uint64_t uptoHandle, bool checked,
                                      bool noGraphicsAtEnd) {
            if (!segOpen)
                return;
            segOpen = false;
            m_in.resumeChecksum();
            seg.end = end;
            seg.last = last;
            seg.uptoHandle = uptoHandle;
            seg.checked = checked;
            seg.noGraphicsAtEnd = noGraphicsAtEnd;
            if (seg.last > seg.first) {
                m_segments.push_back(seg);
                submitSegment();
            }
        };
        for (std::uint64_t i = 0; i < count; ++i) {
            // Most records are framed a run at a time; the rest, and every one that is not as it
            // should be, take the steps below, which give the status.
            if (segOpen) {
                i = frameRun(i, count, lastHandle, seg.at);
                if (i == count)
                    break;
            }
            const std::uint64_t recordAt = m_in.position();
            const std::uint64_t previousHandle = lastHandle;
            std::uint64_t fieldsEnd = 0;
            const auto fail = [&](RecordFailure::Stage stage, Kova::ErrorStatus es) {
                m_failure.note(i, stage, es);
                // The workers read up to this record, and its fields when they came first.
                const bool withFields = stage == RecordFailure::kAfterFields;
                closeSegment(withFields ? fieldsEnd : recordAt, withFields ? i + 1 : i,
                             withFields ? lastHandle : previousHandle, false, withFields);
                return es;
            };
            // The head is looked at before it is read, so that a record left out of the segments
            // is left out whole.
            const unsigned char* raw = m_in.peek(dwgformat::kRecordHeadSize);
            if (!raw)
                return fail(RecordFailure::kBeforeFields, Kova::eDwgNotRecoverable);
            dwgformat::RecordHead head;
            {
                unsigned char bytes[dwgformat::kRecordHeadSize];
                std::memcpy(bytes, raw, sizeof bytes);
                head.load(bytes);
            }
            const std::uint64_t handle = head.handle;
            const std::uint32_t cls = head.cls, dataSize = head.dataSize, fieldsSize = head.fieldsSize;
            std::uint32_t graphicsSize = 0;
            if (handle <= lastHandle || cls >= m_classes.size() || fieldsSize > dataSize ||
                dataSize > m_in.remaining() - dwgformat::kRecordHeadSize)
                return fail(RecordFailure::kBeforeFields, Kova::eDwgNotRecoverable);
            ClassPlan& plan = m_classes[cls];
            const bool workerClass = deferToWorkers && plan.place == KoDwgFilingPlace::kWorkers;
            // A handle the new database has already made is read here, where its object is; so is
            // one far out, whose stub no worker may look for.
            const bool deferred = workerClass && handle < KoDbStubTable::kDenseHandles &&
                                  !(handle <= m_prebuiltMax && m_prebuilt.count(handle));
            // A record read here that a worker would take for one of its own, or a large one (no
            // worker need hold its bytes), is left out of the segments.
            const bool apart = deferToWorkers && !deferred && (workerClass || dataSize >= kSegmentBytes);
            if (apart) {
                closeSegment(recordAt, i, previousHandle, true, false);
            } else if (deferToWorkers) {
                if (segOpen && recordAt - seg.at >= kSegmentBytes)
                    closeSegment(recordAt, i, previousHandle, true, false);
                if (!segOpen)
                    openSegment(i);
            }
            m_in.skip(dwgformat::kRecordHeadSize);
            lastHandle = handle;
            if (deferred) {
                // Handles come densely: the stub a few records on is asked for soon.
                st.stubs.prefetch(handle + kStubsAhead);
                if (!m_in.skip(dataSize))
                    return fail(RecordFailure::kBeforeFields, Kova::eDwgNotRecoverable);
                KoDbStub& stub = st.stubFor(handle);
                if (stub.object)
                    return fail(RecordFailure::kBeforeFields, Kova::eDwgNotRecoverable);
                // Of the few classes a file read on threads can hold: never the list's end.
                if (!plan.slot)
                    plan.slot = st.stubs.classSlot(plan.cls);
                // The worker that reads the record makes its object: the objects of a large file
                // are most of what reading it costs.
                stub.erased = false;
                stub.classSlot = plan.slot;
                st.stubs.countInstance(plan.slot);
                fieldsEnd = m_in.position();
                if (!m_in.readValue(graphicsSize) || graphicsSize > m_in.remaining() || !m_in.skip(graphicsSize))
                    return fail(RecordFailure::kAfterFields, Kova::eDwgNotRecoverable);
                continue;
            }
            // The object reads its data where it lies in the file's buffer; only a record larger
            // than the buffer is copied out first.
            if (m_in.fitsBuffer(dataSize)) {
                const unsigned char* data = m_in.view(dataSize);
                if (!data)
                    return fail(RecordFailure::kBeforeFields, Kova::eDwgNotRecoverable);
                m_filer.setView(data, dataSize);
            } else {
                big.resize(dataSize);
                if (!m_in.read(big.data(), dataSize))
                    return fail(RecordFailure::kBeforeFields, Kova::eDwgNotRecoverable);
                m_filer.setBuffer(std::move(big));
            }

            KoDbProxyData* proxy = nullptr;
            bool made = false;
            KoDbObject* obj = objectFor(handle, plan, proxy, made);
            if (!obj)
                return fail(RecordFailure::kBeforeFields, Kova::eDwgObjectImproperlyRead);
            if (made) {
                std::unique_ptr<KoDbObject> owned(obj);
                if (m_db.kohostAddObjectAt(obj, KoDbHandle(handle)) != Kova::eOk)
                    return fail(RecordFailure::kBeforeFields, Kova::eDwgNotRecoverable);
                owned.release(); // the database owns it now
            }
            if (proxy) {
                proxy->cls = plan.filed;
                proxy->fileFieldsEnd = fieldsSize;
            }
            {
                Kova::ErrorStatus es = obj->dwgIn(&m_filer);
                bool exact = m_filer.remaining() == 0;
                // A module's class that refuses the record (a layout newer than it knows) leaves
                // the object a proxy of it: the drawing opens, and the data is kept as it was filed.
                if ((es != Kova::eOk || !exact) && m_filer.filerStatus() == Kova::eOk && made && !proxy &&
                    isModuleClass(plan.cls)) {
                    obj = proxyInPlaceOf(obj, plan.filed.entity, proxy);
                    proxy->cls = plan.filed;
                    proxy->fileFieldsEnd = fieldsSize;
                    m_filer.rewind();
                    es = obj->dwgIn(&m_filer);
                    exact = m_filer.remaining() == 0;
                }
                // The viewed bytes are gone with the next read: the filer lets go of them first.
                m_filer.clearBuffer();
                m_filer.releaseRoom(kKeptRoom);
                if (es != Kova::eOk || !exact)
                    return fail(RecordFailure::kFields, Kova::eDwgObjectImproperlyRead);
                m_links.note(obj, plan.reference && !proxy);
            }

            fieldsEnd = m_in.position();
            if (!m_in.readValue(graphicsSize) || graphicsSize > m_in.remaining())
                return fail(RecordFailure::kAfterFields, Kova::eDwgNotRecoverable);
            if (!proxy) {
                if (!m_in.skip(graphicsSize))
                    return fail(RecordFailure::kAfterFields, Kova::eDwgNotRecoverable);
                continue;
            }
            graphics.resize(graphicsSize);
            if (!m_in.read(graphics.data(), graphicsSize))
                return fail(RecordFailure::kAfterFields, Kova::eDwgNotRecoverable);
            proxy->graphics = graphics;
            // The room one large piece needed is not kept for the small ones after it.
            if (graphics.capacity() > kKeptRoom)
                graphics = {};
        }
        closeSegment(m_in.position(), count, lastHandle, true, false);
        return Kova::eOk;
    }

    // Records of the workers' classes from record i on, framed while they lie whole in the
    // buffer of the file, inside the open segment (which starts at segmentAt) and are as the
    // steps of readObjects would find them: each gets its stub, nothing else is read. Stops at
    // the first record those steps should look at, before consuming it; returns its index.
    std::uint64_t frameRun(std::uint64_t i, std::uint64_t count, std::uint64_t& lastHandle, std::uint64_t segmentAt)
    {
        KoDbStubTable& stubs = m_db.kohostState().stubs;
        std::uint64_t seed = m_db.kohostState().handseed;
        const std::size_t classes = m_classes.size();
        for (; i < count; ++i) {
            if (m_in.position() - segmentAt >= kSegmentBytes)
                break;
            std::size_t have = 0;
            const unsigned char* p = m_in.buffered(have);
            if (have < dwgformat::kRecordHeadSize + 4)
                break;
            dwgformat::RecordHead head;
            {
                unsigned char bytes[dwgformat::kRecordHeadSize];
                std::memcpy(bytes, p, sizeof bytes);
                head.load(bytes);
            }
            if (head.handle <= lastHandle || head.cls >= classes || head.fieldsSize > head.dataSize ||
                head.handle >= KoDbStubTable::kDenseHandles || head.handle <= m_prebuiltMax ||
                have - dwgformat::kRecordHeadSize - 4 < head.dataSize)
                break;
            const ClassPlan& plan = m_classes[head.cls];
            if (plan.place != KoDwgFilingPlace::kWorkers || !plan.slot)
                break;
            std::uint32_t graphicsSize = 0;
            std::memcpy(&graphicsSize, p + dwgformat::kRecordHeadSize + head.dataSize, 4);
            const std::size_t size = dwgformat::kRecordHeadSize + head.dataSize + 4 + std::size_t{graphicsSize};
            if (graphicsSize > have || size > have)
                break;
            KoDbStub* stub = stubs.slot(head.handle);
            if (!stub || stub->object)
                break;
            stubs.prefetch(head.handle + kStubsAhead);
            if (!stub->used) {
                stubs.markUsed(*stub);
                seed = std::max(seed, head.handle + 1);
            }
            stub->erased = false;
            stub->classSlot = plan.slot;
            stubs.countInstance(plan.slot);
            m_in.skip(size);
            lastHandle = head.handle;
        }
        m_db.kohostState().handseed = seed;
        return i;
    }

    // Threads for this file: one for a small file, or when a class of it might not file safely
    // beside others.
    unsigned parallelThreads() const
    {
        constexpr std::uint64_t kSmallFile = 1 << 20;
        if (m_in.size() < kSmallFile)
            return 1;
        for (const ClassPlan& plan : m_classes)
            if (plan.place == KoDwgFilingPlace::kAlone)
                return 1;
        return dwgFileThreads();
    }

    // Two passes over the file, side by side. The first (on this thread) frames every record, gives
    // the records of the workers' classes their stubs in file order, reads the records of the
    // caller's classes, checks the trailer's framing and cuts the records into segments, each handed
    // to a worker once framed. Workers read a segment again, sum its bytes, make the objects of its
    // records and parse them with filers that only look stubs up, and only those of handles up to the
    // segment's end, which this thread made before handing it over; should this thread have to make
    // a stub at or below a handle handed over, it first waits for the workers. A record that names a
    // handle the worker cannot find (a later object, or one erased before saving) is read again here
    // at the end, where every stub is made. The sums join into the file's checksum in file order.
    // The first failure in record order is the one reported, as on one thread.
    Kova::ErrorStatus readOnThreads(unsigned threads)
    {
        m_threads = threads;
        KoDbStubTable& stubs = m_db.kohostState().stubs;
        stubs.reserveDense();
        struct Worker {
            std::unique_ptr<KoDbMemoryFiler> filer;
            KoDwgBytes bytes;
        };
        // One per worker, and one for this thread, which reads segments while it waits.
        std::vector<Worker> workers(threads);
        for (Worker& w : workers) {
            w.filer = std::make_unique<KoDbMemoryFiler>(&m_db, KoDb::kFileFiler);
            w.filer->setFindOnly(true);
        }
        std::uint32_t stored = 0, lastGap = 0;
        Kova::ErrorStatus scanned, trailer = Kova::eOk;
        {
            KoDwgPipeline<ReadBatch> pipe(
                threads - 1, 2 * std::size_t{threads},
                [this, &workers](ReadBatch& b, unsigned i) {
                    try {
                        readSegment(b, *workers[i].filer, workers[i].bytes);
                    } catch (const std::bad_alloc&) {
                        b.failure.note(b.seg.first, RecordFailure::kBeforeFields, Kova::eOutOfMemory);
                    }
                },
                true);
            m_pipe = &pipe;
            m_filer.setBeforeMakingStub([this](std::uint64_t handle) {
                if (handle <= m_handedOver)
                    drainSegments();
            });
            scanned = readObjects(true);
            if (scanned == Kova::eOk)
                trailer = readTrailerFraming(stored, lastGap);
            drainSegments();
            m_filer.setBeforeMakingStub({});
            m_pipe = nullptr;
        }
        if (scanned != Kova::eOk && !m_failure.failed())
            return scanned; // the section itself is broken: no record was read
        RecordFailure failure = m_failure;
        failure.note(m_workerFailure);
        // In record order; no later record matters once one failed.
        for (const auto& [index, obj, bytes] : m_again) {
            if (index >= failure.index)
                break;
            if (readFields(obj, m_filer, bytes.data(), bytes.size()) != Kova::eOk)
                failure.note(index, RecordFailure::kFields, Kova::eDwgObjectImproperlyRead);
            else
                m_links.note(obj, true); // the cast tells
        }
        if (failure.failed())
            return failure.es;
        if (trailer != Kova::eOk)
            return trailer;
        // Every segment was read: the gaps and the segments' sums join into the file's.
        std::uint32_t crc = 0;
        std::uint64_t pos = 0;
        for (std::size_t k = 0; k < m_segments.size(); ++k) {
            const Segment& seg = m_segments[k];
            crc = dwgChecksumJoin(crc, seg.sumBefore, seg.at - pos);
            crc = dwgChecksumJoin(crc, m_segmentSums[k], seg.end - seg.at);
            pos = seg.end;
        }
        crc = dwgChecksumJoin(crc, lastGap, m_trailerSumAt - pos);
        if (crc != stored)
            return Kova::eDwgCRCDoesNotMatch;
        return finish();
    }

    // The segment just framed, to a worker (when reading on threads).
    void submitSegment()
    {
        if (!m_pipe)
            return;
        const Segment& seg = m_segments.back();
        m_segmentSums.push_back(0);
        // Past a failure a worker found, nothing is read.
        if (seg.first >= m_workerFailure.index)
            return;
        if (m_pipe->full())
            takeBackSegment();
        ReadBatch& b = m_pipe->take();
        b.seg = seg;
        b.index = m_segments.size() - 1;
        b.sum = 0;
        b.failure = {};
        b.links.clear();
        b.again.clear();
        m_pipe->submit(b);
        m_handedOver = seg.uptoHandle;
    }
    void takeBackSegment()
    {
        ReadBatch& b = m_pipe->oldest();
        m_workerFailure.note(b.failure);
        m_segmentSums[b.index] = b.sum;
        m_links.take(b.links);
        for (auto& a : b.again)
            m_again.push_back(std::move(a));
        m_pipe->recycle(b);
    }
    void drainSegments()
    {
        while (m_pipe && !m_pipe->empty())
            takeBackSegment();
    }

    // On a worker: the segment's bytes from the file, summed, then its records of worker classes,
    // each into an object made here for the stub the first pass gave its handle.
    void readSegment(ReadBatch& b, KoDbMemoryFiler& f, KoDwgBytes& bytes) const
    {
        const Segment& seg = b.seg;
        const auto n = static_cast<std::size_t>(seg.end - seg.at);
        // The file changed since the first pass (or cannot be read again).
        const auto changed = [&] { b.failure.note(seg.first, RecordFailure::kBeforeFields, Kova::eDwgCRCDoesNotMatch); };
        try {
            if (bytes.size() < n)
                bytes.resize(n);
        } catch (const std::bad_alloc&) {
            b.failure.note(seg.first, RecordFailure::kBeforeFields, Kova::eOutOfMemory);
            return;
        }
        if (!m_in.readAt(bytes.data(), n, seg.at))
            return changed();
        b.sum = dwgChecksum(bytes.data(), n, 0);
        f.setFindLimit(std::min(seg.uptoHandle, KoDbStubTable::kDenseHandles - 1));
        std::size_t pos = 0;
        std::uint64_t lastHandle = seg.afterHandle;
        const KoDbStubTable& stubs = m_db.kohostState().stubs;
        for (std::uint64_t i = seg.first; i < seg.last; ++i) {
            dwgformat::RecordHead head;
            unsigned char raw[dwgformat::kRecordHeadSize];
            if (n - pos < sizeof raw)
                return changed();
            std::memcpy(raw, bytes.data() + pos, sizeof raw);
            head.load(raw);
            pos += sizeof raw;
            // What the first pass saw, or the file changed: a worker touches the stubs of its own
            // segment's handles only, each once.
            if (head.handle <= lastHandle || head.handle > seg.uptoHandle || head.cls >= m_classes.size() ||
                head.dataSize > n - pos)
                return changed();
            lastHandle = head.handle;
            const ClassPlan& plan = m_classes[head.cls];
            if (plan.place == KoDwgFilingPlace::kWorkers) {
                // The first pass gave the record's handle a stub with its class, and no object.
                KoDbStub* stub = head.handle < KoDbStubTable::kDenseHandles ? stubs.find(head.handle) : nullptr;
                if (!stub || stub->object || stub->classSlot != plan.slot)
                    return changed();
                KoRxObject* made = plan.cls->create();
                if (!made || made->isA() != plan.cls) {
                    delete made;
                    b.failure.note(i, RecordFailure::kBeforeFields, Kova::eDwgObjectImproperlyRead);
                    return;
                }
                auto* obj = static_cast<KoDbObject*>(made);
                KoDbOpenAccess::joinStub(obj, *stub);
                const std::uint8_t* data = bytes.data() + pos;
                Kova::ErrorStatus es;
                f.clearMissed();
                try {
                    es = readFields(obj, f, data, head.dataSize);
                } catch (const std::bad_alloc&) {
                    es = Kova::eOutOfMemory;
                } catch (const std::length_error&) {
                    es = Kova::eDwgObjectImproperlyRead;
                }
                f.clearBuffer();
                if (f.missed() && es != Kova::eOutOfMemory) {
                    b.again.emplace_back(i, obj, std::vector<std::uint8_t>(data, data + head.dataSize));
                } else if (es != Kova::eOk) {
                    b.failure.note(i, RecordFailure::kFields, es);
                    return;
                } else {
                    b.links.note(obj, plan.reference);
                }
            }
            pos += head.dataSize;
            if (i + 1 == seg.last && seg.noGraphicsAtEnd)
                break;
            std::uint32_t graphicsSize = 0;
            if (n - pos < 4)
                return changed();
            std::memcpy(&graphicsSize, bytes.data() + pos, 4);
            pos += 4;
            if (graphicsSize > n - pos)
                return changed();
            pos += graphicsSize;
        }
    }

    static constexpr std::uint64_t kSegmentBytes = 256 << 10;
    static constexpr std::uint64_t kStubsAhead = 32;
    static constexpr std::uint64_t kLargeFile = 32 << 20;

    static constexpr std::size_t kKeptRoom = 1 << 16;

    Kova::ErrorStatus readTrailer()
    {
        std::uint32_t stored = 0, computed = 0;
        if (Kova::ErrorStatus es = readTrailerFraming(stored, computed))
            return es;
        return stored == computed ? Kova::eOk : Kova::eDwgCRCDoesNotMatch;
    }

    // The checksum the file stores, and the sum of what was read since the last takeChecksum().
    Kova::ErrorStatus readTrailerFraming(std::uint32_t& stored, std::uint32_t& summed)
    {
        char tag[4];
        std::uint64_t length = 0;
        if (!m_in.read(tag, 4) || !dwgformat::sameTag(tag, dwgformat::kTrailerTag) || !m_in.readValue(length))
            return Kova::eDwgNotRecoverable;
        summed = m_in.takeChecksum();
        m_trailerSumAt = m_in.position();
        if (!m_in.readValue(stored) || length != m_in.size() || m_in.remaining() != 0)
            return Kova::eDwgNotRecoverable;
        return Kova::eOk;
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
        // A block that holds itself or an object that owns itself sends every walk over the
        // drawing round for ever: such a file is refused whole, rather than read with a guess at
        // which link is the wrong one.
        if (!findBlockCycleAmong(&m_db, m_links.referencedBlocks).isNull() ||
            !findOwnerCycleFrom(m_links.ownedFromAbove).isNull())
            return Kova::eSelfReference;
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
        // erased, so that walks which skip erased objects pass them by. Every record and every object
        // the new database kept has a stub of its own: when the stubs are no more, none lacks its
        // object, and the walk over every stub again is spared.
        KoDbStubTable& stubs = m_db.kohostState().stubs;
        if (stubs.size() != m_count + m_prebuilt.size())
            stubs.forEach([](KoDbStub& stub) {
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
    std::uint64_t m_count = 0;     // records in the file
    unsigned m_threads = 1;
    std::uint64_t m_objectsAt = 0; // where the first one starts
    RecordFailure m_failure;       // the record the first pass stopped at
    std::vector<Segment> m_segments;
    // While reading on threads:
    KoDwgPipeline<ReadBatch>* m_pipe = nullptr;
    std::uint64_t m_handedOver = 0;      // the last handle of the segments handed to workers
    std::vector<std::uint32_t> m_segmentSums;
    RecordFailure m_workerFailure;
    std::vector<std::tuple<std::uint64_t, KoDbObject*, std::vector<std::uint8_t>>> m_again;
    std::uint64_t m_trailerSumAt = 0; // where the sums end: the stored checksum
    CycleLinks m_links; // of every object read, and of those the new database had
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
        bool large = false;
        {
            auto fresh = std::make_unique<KoDbDatabase>(false, true);
            fresh->disableUndoRecording(true);
            KoDwgReader reader(*fresh);
            es = reader.read(path);
            large = reader.large();
            if (es == Kova::eOk) {
                fresh->disableUndoRecording(false);
                db->kohostTakeContents(*fresh);
            }
        }
        // What reading a large file held only while it read (its buffers, the room of its largest
        // records) goes back to the system rather than staying beside the drawing.
        if (large)
            returnFreedMemory();
        return es;
    } catch (const std::bad_alloc&) {
        return Kova::eOutOfMemory;
    } catch (const std::length_error&) {
        // A damaged count that some class's reader took at its word.
        return Kova::eDwgObjectImproperlyRead;
    }
}

} // namespace kohost
