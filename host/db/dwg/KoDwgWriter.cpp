// Saving a database in the host's drawing file format (host/db/README.md).
#include "KoDwgFormat.h"
#include "KoDwgPipeline.h"
#include "../KoDbInternal.h"

#include "db/KoDbBlockTable.h"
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
#include "db/file/KoDxfOut.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <variant>

namespace kohost {

namespace {

const kohost::KoDbProxyData* proxyDataOf(const KoDbObject* obj)
{
    if (!obj->isAProxy())
        return nullptr;
    if (const auto* p = KoDbProxyEntity::cast(obj))
        return &p->kohostData();
    if (const auto* p = KoDbProxyObject::cast(obj))
        return &p->kohostData();
    return nullptr;
}

// Objects a worker files, in handle order, and the records it made of them. A line of its own:
// the caller fills one batch while workers file into others, record by record.
struct alignas(64) SaveBatch {
    std::vector<const KoDbStub*> stubs;
    KoDwgBytes bytes;
    std::size_t used = 0;
    std::uint32_t crc = 0; // of the bytes used
    Kova::ErrorStatus es = Kova::eOk;

    void clear()
    {
        stubs.clear();
        used = 0;
        crc = 0;
        es = Kova::eOk;
    }
    // Room for the next n bytes, taken.
    unsigned char* take(std::size_t n)
    {
        // Room handed back by the file's writer may be none: it starts at what a batch mostly needs.
        if (bytes.size() - used < n)
            bytes.resize(std::max({bytes.size() * 2, used + n, std::size_t{64} << 10}));
        unsigned char* p = bytes.data() + used;
        used += n;
        return p;
    }
};

class KoDwgWriter {
public:
    KoDwgWriter(KoDbDatabase* db, KoDb::KoDbDwgVersion version) : m_db(db), m_version(version), m_filer(db, KoDb::kFileFiler) {}

    Kova::ErrorStatus write(const wchar_t* path, bool backup)
    {
        if (Kova::ErrorStatus es = m_out.open(path))
            return es;
        collectClasses();
        writePreamble();
        writeBlock(dwgformat::kHeaderTag, headerPayload());
        writeBlock(dwgformat::kClassesTag, classPayload());
        const unsigned threads = parallelThreads();
        dwgNoteThreads(true, threads);
        if (Kova::ErrorStatus es = threads > 1 ? writeObjectsOnThreads(threads) : writeObjects())
            return es;
        m_out.write(dwgformat::kTrailerTag, 4);
        m_out.writeValue<std::uint64_t>(m_out.written() + 12);
        m_out.writeValue<std::uint32_t>(m_out.checksum());
        return m_out.commit(backup);
    }

private:
    // Live objects in handle order, as the stub table walks them; no list of them is kept, so that
    // saving a large drawing needs little memory beside it.
    template <class Fn>
    void forEachLive(Fn&& fn) const
    {
        m_db->kohostState().stubs.forEach([this, &fn](const KoDbStub& s) {
            if (s.object && !s.erased && !(m_erasedBlocks && kohost::inErasedBlock(s.object)))
                fn(s);
        });
    }

    void writePreamble()
    {
        m_out.write(dwgformat::kMagic, sizeof dwgformat::kMagic);
        m_out.writeValue<std::uint16_t>(dwgformat::kLayout);
        m_out.writeValue<std::int16_t>(static_cast<std::int16_t>(m_version));
        m_out.writeValue<std::uint32_t>(0);
    }

    void writeBlock(const char (&tag)[4], const std::vector<std::uint8_t>& payload)
    {
        m_out.write(tag, 4);
        m_out.writeValue<std::uint64_t>(payload.size());
        m_out.write(payload.data(), payload.size());
    }

    std::vector<std::uint8_t> headerPayload()
    {
        KoDbMemoryFiler f(m_db, KoDb::kFileFiler);
        f.writeUInt64(m_db->handseed().value());
        for (const KoDbObjectId& id : {m_db->blockTableId(), m_db->layerTableId(), m_db->linetypeTableId(),
                                       m_db->textStyleTableId(), m_db->dimStyleTableId(), m_db->UCSTableId(),
                                       m_db->viewTableId(), m_db->viewportTableId(), m_db->regAppTableId(),
                                       m_db->namedObjectsDictionaryId()})
            f.writeHardOwnershipId(id);
        const auto& vars = m_db->headerVars().all();
        f.writeUInt32(static_cast<std::uint32_t>(vars.size()));
        for (const auto& [name, value] : vars) {
            f.writeString(name);
            f.writeUInt8(static_cast<std::uint8_t>(value.index()));
            std::visit(
                [&f](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<T, std::int16_t>)
                        f.writeInt16(v);
                    else if constexpr (std::is_same_v<T, std::int32_t>)
                        f.writeInt32(v);
                    else if constexpr (std::is_same_v<T, double>)
                        f.writeDouble(v);
                    else if constexpr (std::is_same_v<T, KoGePoint3d>)
                        f.writePoint3d(v);
                    else if constexpr (std::is_same_v<T, std::wstring>)
                        f.writeString(v);
                    else
                        f.writeSoftPointerId(v);
                },
                value);
        }
        return f.takeBuffer();
    }

    // From the stubs' class slots: only objects of no known slot (proxies) are touched here. The
    // walk takes every live stub, looking meanwhile for an erased block that still holds objects;
    // only when it finds one does it walk again, leaving out what lies in such a block. So a large
    // drawing's stubs are walked once less before its first object is filed.
    void collectClasses()
    {
        const KoDbStubTable& stubs = m_db->kohostState().stubs;
        const KoRxClass* block = KoDbBlockTableRecord::desc();
        m_erasedBlocks = false;
        clearClasses();
        const auto erasedBlock = [&stubs, block](const KoDbStub& s) {
            const KoRxClass* cls = stubs.classOfSlot(s.classSlot);
            return cls ? cls->isDerivedFrom(block) : s.object->isKindOf(block);
        };
        const auto walk = [&](const KoDbStub& s) {
            if (!s.object)
                return;
            if (!s.erased)
                noteLive(s);
            else if (!m_erasedBlocks)
                m_erasedBlocks = erasedBlock(s);
        };
        if (!collectOnThreads(erasedBlock))
            stubs.forEachDense(0, stubs.denseChunks(), walk);
        stubs.forEachSparse(walk);
        if (m_erasedBlocks) {
            clearClasses();
            forEachLive([this](const KoDbStub& s) { noteLive(s); });
        }
        for (const KoDbFiledClass& c : m_classes)
            m_needsGraphics.push_back(m_db->savesProxyGraphics() && c.entity && !isCommonEntityKind(c.dxfName));
    }
    // The dense stubs of a large drawing walked in pieces on the kept threads: each counts its live
    // objects, keeps in handle order the first live stub of each slot it meets and every live stub
    // of no slot, and looks for an erased block; those stubs are then noted here in the pieces'
    // order, so that the classes come in the order one walk finds them. False, and nothing noted,
    // when the drawing is walked here.
    template <class ErasedBlock>
    bool collectOnThreads(const ErasedBlock& erasedBlock)
    {
        // Stubs: a drawing of fewer lies mostly in the caches, and is walked here sooner than threads wake.
        constexpr std::size_t kThreadedWalk = std::size_t{1} << 19;
        constexpr std::size_t kChunksPerPiece = 64;
        const KoDbStubTable& stubs = m_db->kohostState().stubs;
        const unsigned threads = stubs.size() >= kThreadedWalk ? dwgFileThreads() : 1;
        if (threads <= 1)
            return false;
        struct Piece {
            std::uint64_t live = 0;
            std::vector<const KoDbStub*> firsts;
            bool erasedBlock = false;
        };
        std::vector<Piece> pieces((stubs.denseChunks() + kChunksPerPiece - 1) / kChunksPerPiece);
        std::atomic<std::size_t> next{0};
        std::atomic<bool> outOfMemory{false};
        const std::size_t slots = m_bySlot.size();
        runParts(threads, [&](unsigned) {
            try {
                std::vector<bool> seen(slots);
                for (std::size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < pieces.size();) {
                    Piece& piece = pieces[k];
                    seen.assign(slots, false);
                    stubs.forEachDense(k * kChunksPerPiece, (k + 1) * kChunksPerPiece, [&](const KoDbStub& s) {
                        if (!s.object)
                            return;
                        if (s.erased) {
                            piece.erasedBlock = piece.erasedBlock || erasedBlock(s);
                            return;
                        }
                        ++piece.live;
                        const bool slotted = s.classSlot > 0 && s.classSlot < slots;
                        if (!slotted || !seen[s.classSlot]) {
                            if (slotted)
                                seen[s.classSlot] = true;
                            piece.firsts.push_back(&s);
                        }
                    });
                }
            } catch (const std::bad_alloc&) {
                outOfMemory = true;
            }
        });
        if (outOfMemory)
            return false;
        for (const Piece& piece : pieces) {
            m_count += piece.live;
            for (const KoDbStub* s : piece.firsts)
                noteClass(*s);
            m_erasedBlocks = m_erasedBlocks || piece.erasedBlock;
        }
        return true;
    }
    void clearClasses()
    {
        m_classes.clear();
        m_byName.clear();
        m_unslotted = false;
        m_count = 0;
        m_bySlot.assign(m_db->kohostState().stubs.classSlots() + 1, kNoIndex);
    }
    // Every live stub of the drawing is counted before any object is filed, and its class noted
    // unless one of its slot was: here, or by the threads' walk.
    void noteLive(const KoDbStub& s)
    {
        ++m_count;
        noteClass(s);
    }
    void noteClass(const KoDbStub& s)
    {
        if (s.classSlot > 0 && s.classSlot < m_bySlot.size() && m_bySlot[s.classSlot] != kNoIndex)
            return;
        firstOfClass(s);
        m_unslotted = m_unslotted || s.classSlot == 0 || s.classSlot >= m_bySlot.size();
    }

    // Asked of every live object: its slot's class found once.
    std::uint32_t classOf(const KoDbStub& s)
    {
        if (s.classSlot > 0 && s.classSlot < m_bySlot.size() && m_bySlot[s.classSlot] != kNoIndex)
            return m_bySlot[s.classSlot];
        return firstOfClass(s);
    }
    std::uint32_t firstOfClass(const KoDbStub& s)
    {
        if (s.classSlot > 0 && s.classSlot < m_bySlot.size())
            return m_bySlot[s.classSlot] =
                       classIndex(filedClassOf(m_db->kohostState().stubs.classOfSlot(s.classSlot)));
        if (const KoDbProxyData* p = proxyDataOf(s.object))
            return classIndex(p->cls);
        return classIndex(filedClassOf(s.object->isA()));
    }

    static constexpr std::uint32_t kNoIndex = 0xffffffffu;

    std::uint32_t classIndex(const KoDbFiledClass& c)
    {
        auto it = m_byName.find(c.name);
        if (it != m_byName.end())
            return it->second;
        const auto index = static_cast<std::uint32_t>(m_classes.size());
        m_classes.push_back(c);
        m_byName.emplace(c.name, index);
        return index;
    }

    std::vector<std::uint8_t> classPayload()
    {
        KoDbMemoryFiler f(m_db, KoDb::kFileFiler);
        f.writeUInt32(static_cast<std::uint32_t>(m_classes.size()));
        for (const KoDbFiledClass& c : m_classes)
            fileOutClass(&f, c);
        return f.takeBuffer();
    }

    // Graphics only for entities that another host might not be able to draw. Those the last
    // save recorded serve again while nothing in the drawing has changed; one held open for write
    // may still change, and a drawing with references loaded may draw what changes in them.
    // es: a piece's filing status when the graphics could not be filed.
    const std::vector<std::uint8_t>& graphicsOf(const KoDbStub& s, std::uint32_t classIdx, Kova::ErrorStatus& es)
    {
        es = Kova::eOk;
        const KoDbObject* o = s.object;
        if (const KoDbProxyData* p = proxyDataOf(o))
            return p->graphics;
        m_graphics.clear();
        if (!m_needsGraphics[classIdx])
            return m_graphics;
        KoDbDatabaseState& st = m_db->kohostState();
        KoDbProxyGraphicsCache& cache = st.proxyGraphics;
        const bool cacheable = st.xrefs.empty() && !o->isWriteEnabled();
        if (cacheable) {
            const std::uint64_t now = drawingChangeStamp(m_db);
            if (cache.stamp != now) {
                // What was recorded at another state of the drawing holds no more. Room is made
                // once per save: drawing an entity may change the drawing, and the cache then goes
                // stale once per such entity.
                if (!m_cacheRoomMade) {
                    cache.clear();
                    cache.byStub.reserve(expectedGraphics());
                    ++cache.rebuilds;
                    m_cacheRoomMade = true;
                } else {
                    cache.dropEntries();
                }
                cache.stamp = now;
            }
            if (auto it = cache.byStub.find(&s); it != cache.byStub.end())
                return it->second;
        }
        const auto* ent = static_cast<const KoDbEntity*>(o);
        if (ent->isReadEnabled()) {
            es = saveProxyGraphics(ent, m_graphics);
        } else {
            KoDbEntity* opened = nullptr;
            if (kodbOpenObject(opened, ent->objectId(), KoDb::kForRead) != Kova::eOk)
                return m_graphics;
            // Closed whichever way the filing ends: a throw would leave it open for good.
            struct Closing {
                KoDbEntity* e;
                ~Closing()
                {
                    kohost::tellInDestructor(L"An entity closed as the drawing was saved", [&] { e->close(); });
                }
            } closing{opened};
            es = saveProxyGraphics(opened, m_graphics);
        }
        if (es != Kova::eOk)
            return m_graphics;
        // Drawing it may have changed something: then what it drew belongs to no state to keep.
        if (!cacheable || drawingChangeStamp(m_db) != cache.stamp ||
            cache.bytes + m_graphics.size() > KoDbProxyGraphicsCache::kMaxBytes)
            return m_graphics;
        cache.bytes += m_graphics.size();
        return cache.byStub.emplace(&s, std::move(m_graphics)).first->second;
    }

    // About how many objects of the save need graphics, from the counts of their classes' slots: a
    // cache growing to a large drawing's walls would otherwise be rebuilt a dozen times over.
    std::size_t expectedGraphics() const
    {
        const KoDbStubTable& stubs = m_db->kohostState().stubs;
        std::uint64_t n = 0;
        for (std::size_t slot = 1; slot < m_bySlot.size(); ++slot)
            if (m_bySlot[slot] != kNoIndex && m_needsGraphics[m_bySlot[slot]])
                n += stubs.instances(static_cast<std::uint16_t>(slot));
        return static_cast<std::size_t>(std::min(n, m_count));
    }

    Kova::ErrorStatus writeObjects()
    {
        m_out.write(dwgformat::kObjectsTag, 4);
        m_out.writeValue<std::uint64_t>(m_count);
        Kova::ErrorStatus es = Kova::eOk;
        std::uint64_t written = 0;
        forEachLive([&](const KoDbStub& s) {
            if (es == Kova::eOk && written < m_count) {
                es = writeObject(s);
                ++written;
            }
        });
        if (es != Kova::eOk)
            return es;
        // Objects that came or went while saving would leave the count wrong.
        return written == m_count ? Kova::eOk : Kova::eInvalidContext;
    }

    // Threads for this save: one for a small drawing, or when one of its classes might not file
    // safely beside others, or needs graphics (which open the entity).
    unsigned parallelThreads()
    {
        const auto& stubs = m_db->kohostState().stubs;
        m_placeBySlot.assign(m_bySlot.size(), KoDwgFilingPlace::kAlone);
        m_blockSlot = 0;
        for (std::size_t slot = 1; slot < m_bySlot.size(); ++slot) {
            const KoRxClass* cls = stubs.classOfSlot(static_cast<std::uint16_t>(slot));
            m_placeBySlot[slot] = dwgSavingPlace(cls);
            if (cls == KoDbBlockTableRecord::desc())
                m_blockSlot = static_cast<std::uint16_t>(slot);
        }
        constexpr std::uint64_t kSmallDrawing = 4096; // objects: about a megabyte of file
        if (m_count < kSmallDrawing || m_unslotted)
            return 1;
        for (bool g : m_needsGraphics)
            if (g)
                return 1;
        for (std::size_t slot = 1; slot < m_bySlot.size(); ++slot)
            if (m_bySlot[slot] != kNoIndex && m_placeBySlot[slot] == KoDwgFilingPlace::kAlone)
                return 1;
        return dwgFileThreads();
    }

    // Runs of objects of worker classes are filed on workers into batches, which are written in
    // order; any other object is filed here once everything before it is written, so that it is
    // filed while nothing else is. The file is the one a single thread writes, byte for byte.
    Kova::ErrorStatus writeObjectsOnThreads(unsigned threads)
    {
        // Small enough that the batches out at a time add little to the memory a large drawing takes.
        constexpr std::size_t kBatchObjects = 512;
        m_out.write(dwgformat::kObjectsTag, 4);
        m_out.writeValue<std::uint64_t>(m_count);
        // One filer per worker, and one for this thread, which works batches while it waits.
        std::vector<std::unique_ptr<KoDbMemoryFiler>> filers;
        for (unsigned i = 0; i < threads; ++i)
            filers.push_back(std::make_unique<KoDbMemoryFiler>(m_db, KoDb::kFileFiler));
        KoDwgPipeline<SaveBatch> pipe(
            threads - 1, 2 * std::size_t{threads},
            [this, &filers](SaveBatch& b, unsigned w) {
                try {
                    fileBatch(b, *filers[w]);
                } catch (const std::bad_alloc&) {
                    b.es = Kova::eOutOfMemory;
                }
            },
            true);
        Kova::ErrorStatus es = Kova::eOk;
        const auto takeBack = [&] {
            SaveBatch& b = pipe.oldest();
            if (es == Kova::eOk)
                es = b.es;
            // The batch's bytes go to the file's writer as they are; the batch gets other room.
            if (es == Kova::eOk)
                m_out.writeSummed(b.bytes, b.used, b.crc);
            pipe.recycle(b);
        };
        SaveBatch* batch = nullptr;
        const auto send = [&] {
            if (batch)
                pipe.submit(*batch);
            batch = nullptr;
        };
        std::uint64_t written = 0;
        forEachLive([&](const KoDbStub& s) {
            if (es != Kova::eOk || written >= m_count)
                return;
            ++written;
            // parallelThreads made sure that every live object has a slot.
            if (m_placeBySlot[s.classSlot] != KoDwgFilingPlace::kWorkers || largeBlock(s)) {
                send();
                while (!pipe.empty())
                    takeBack();
                if (es == Kova::eOk)
                    es = writeObject(s);
                return;
            }
            if (!batch) {
                if (pipe.full())
                    takeBack();
                batch = &pipe.take();
                batch->clear();
            }
            batch->stubs.push_back(&s);
            if (batch->stubs.size() >= kBatchObjects)
                send();
        });
        send();
        while (!pipe.empty())
            takeBack();
        if (es != Kova::eOk)
            return es;
        return written == m_count ? Kova::eOk : Kova::eInvalidContext;
    }

    // A block of many entities, whose record lists them all: filed here, where the walk that
    // counted the objects left their stubs, rather than on a worker, which would fetch each stub
    // from this thread's cache before the file's writer could start on anything after it.
    bool largeBlock(const KoDbStub& s) const
    {
        if (s.classSlot != m_blockSlot || !m_blockSlot)
            return false;
        const auto* b = static_cast<const KoDbBlockTableRecord*>(s.object);
        return b->entityIds().length() >= static_cast<int>(kLargeBlock);
    }
    static constexpr std::size_t kLargeBlock = 4096;

    // On a worker: each object's record as writeObject makes it, into the batch.
    void fileBatch(SaveBatch& b, KoDbMemoryFiler& f) const
    {
        for (const KoDbStub* s : b.stubs) {
            unsigned char head[dwgformat::kRecordHeadSize];
            if ((b.es = fileData(s->object, m_bySlot[s->classSlot], f, head)) != Kova::eOk)
                return;
            // The record whole at once: its head, its data and an empty graphics size.
            unsigned char* p = b.take(sizeof head + f.size() + 4);
            std::memcpy(p, head, sizeof head);
            if (f.size())
                std::memcpy(p + sizeof head, f.data(), f.size());
            std::memset(p + sizeof head + f.size(), 0, 4);
            f.releaseRoom(kKeptRoom);
        }
        b.crc = dwgChecksum(b.bytes.data(), b.used, 0);
    }

    Kova::ErrorStatus writeObject(const KoDbStub& s)
    {
        const KoDbObject* o = s.object;
        const std::uint32_t cls = classOf(s);
        unsigned char head[dwgformat::kRecordHeadSize];
        if (Kova::ErrorStatus es = fileData(o, cls, m_filer, head))
            return es;
        m_out.write(head, sizeof head);
        m_out.write(m_filer.data(), m_filer.size());
        m_filer.releaseRoom(kKeptRoom);
        if (!m_needsGraphics[cls] && s.classSlot > 0) {
            m_out.writeValue<std::uint32_t>(0);
            return Kova::eOk;
        }
        Kova::ErrorStatus es = Kova::eOk;
        const std::vector<std::uint8_t>& g = graphicsOf(s, cls, es);
        if (es != Kova::eOk)
            return es;
        m_out.writeValue<std::uint32_t>(static_cast<std::uint32_t>(g.size()));
        m_out.write(g.data(), g.size());
        return Kova::eOk;
    }

    // The object's data (its fields, then its extended data) into f, and the head of its record.
    static Kova::ErrorStatus fileData(const KoDbObject* o, std::uint32_t cls, KoDbMemoryFiler& f,
                                      unsigned char (&head)[dwgformat::kRecordHeadSize])
    {
        f.clearBuffer();
        if (Kova::ErrorStatus es = o->dwgOutFields(&f))
            return es;
        const std::size_t fieldsSize = f.size();
        const KoDbObjectExtras* x = KoDbOpenAccess::findExtras(o);
        if (!x || !x->xdata) {
            // The empty chain nearly every object files.
            const std::uint32_t none = 0;
            if (Kova::ErrorStatus es = f.put(&none, 4))
                return es;
        } else if (Kova::ErrorStatus es = fileOutChain(&f, x->xdata)) {
            return es;
        }
        const std::size_t dataSize = f.size();
        if (dataSize > 0xffffffffu)
            return Kova::eOutOfRange;
        dwgformat::RecordHead{o->handle().value(), cls, static_cast<std::uint32_t>(dataSize),
                              static_cast<std::uint32_t>(fieldsSize)}
            .store(head);
        return Kova::eOk;
    }

    // What the object filer keeps between objects; one larger object's room is given back.
    static constexpr std::size_t kKeptRoom = 1 << 16;

    KoDbDatabase* m_db;
    KoDb::KoDbDwgVersion m_version;
    KoDbMemoryFiler m_filer;
    KoDwgOutFile m_out;
    std::uint64_t m_count = 0;
    bool m_erasedBlocks = true; // until the stubs tell
    std::vector<KoDbFiledClass> m_classes;
    std::vector<bool> m_needsGraphics;
    std::vector<std::uint8_t> m_graphics; // of the object being written, when not kept
    bool m_cacheRoomMade = false;         // the graphics cache has room for this save's entries
    std::vector<std::uint32_t> m_bySlot; // file class index per class slot of the stubs
    bool m_unslotted = false;            // some live object has no class slot (a proxy)
    std::vector<KoDwgFilingPlace> m_placeBySlot;
    std::uint16_t m_blockSlot = 0; // the slot of block records, 0 when none has one
    std::unordered_map<std::wstring, std::uint32_t> m_byName;
};

} // namespace

std::uint64_t dwgGraphicsCacheRebuilds(const KoDbDatabase* db)
{
    return db ? db->kohostState().proxyGraphics.rebuilds : 0;
}

Kova::ErrorStatus dwgWriteFile(KoDbDatabase* db, const wchar_t* path, KoDb::KoDbDwgVersion version, bool keepBackup)
{
    if (!db || !path)
        return Kova::eNullObjectPointer;
    try {
        return KoDwgWriter(db, version).write(path, keepBackup);
    } catch (const std::bad_alloc&) {
        return Kova::eOutOfMemory;
    }
}

} // namespace kohost
