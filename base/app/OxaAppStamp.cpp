/*
 * Keeps the product's stamp of a drawing in an xrecord of its named objects dictionary, and
 * settles which file version a drawing has. read and write convert between the stamp and a chain
 * of resbufs; write replaces the whole record, so a caller that changes one field starts from
 * of(). fileVersionOf prefers the drawing's data packet to the stamp. After a clone between two
 * drawings, noteClonedVersions removes a copied stamp and marks the destination if it now holds
 * product objects of another version.
 */
#include "OxaAppStamp.h"

#include "KoResbuf.h"
#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "OxaDbEntity.h"
#include "OxaDbObject.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbIdMapping.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXrecord.h"

#include <algorithm>

namespace {

// Groups of the record: the file version, the owner, one per contributor.
constexpr short kVersionGroup = 70;
constexpr short kOwnerGroup = 2;
constexpr short kContributorGroup = 3;

bool guidFrom(const resbuf* rb, GUID& guid)
{
    // CLSIDFromString returns 0 for well-formed text; a null string is refused before the call.
    return rb->resval.rstring && CLSIDFromString(rb->resval.rstring, &guid) == 0;
}

resbuf* guidRb(short group, const GUID& guid)
{
    // The text form of a GUID, braces and hyphens included, has 38 characters, and the terminating
    // null makes 39.
    wchar_t text[39] = {};
    StringFromGUID2(guid, text, 39);
    resbuf* rb = koutNewRb(group);
    rb->resval.rstring = koutNewString(text);
    return rb;
}

OxaDatabaseDataOxaBase* packetOf(const KoDbDatabase* db)
{
    OxaBaseServices* base = OxaBaseServices::service();
    return base && db ? base->getDatabaseData(db) : nullptr;
}

} // namespace

// The caller's stamp is assigned only on success, so after any failure it holds what it held
// before.
bool OxaAppStamp::read(const KoDbDatabase* db, OxaAppStamp& stamp)
{
    if (!db)
        return false;
    KoDbDictionary* nod = nullptr;
    if (db->getNamedObjectsDictionary(nod, KoDb::kForRead) != Kova::eOk)
        return false;
    KoDbObjectId id;
    const Kova::ErrorStatus found = nod->getAt(kRecordName, id);
    // Closed before the result is looked at, so that a missing record does not leave the
    // dictionary open.
    nod->close();
    if (found != Kova::eOk)
        return false;
    KoDbObjectPointer<KoDbXrecord> rec(id, KoDb::kForRead);
    resbuf* chain = nullptr;
    if (rec.openStatus() != Kova::eOk || rec->rbChain(&chain) != Kova::eOk)
        return false;
    OxaAppStamp read;
    bool ok = true;
    for (const resbuf* rb = chain; rb && ok; rb = rb->rbnext) {
        GUID guid{};
        switch (rb->restype) {
        case kVersionGroup:
            // A version of zero or less refuses the stamp; the converted value is then dropped
            // with the rest of the local copy.
            ok = rb->resval.rint > 0;
            read.fileVersion = static_cast<std::uint16_t>(rb->resval.rint);
            break;
        case kOwnerGroup:
            ok = guidFrom(rb, guid);
            read.owner = guid;
            break;
        case kContributorGroup:
            ok = guidFrom(rb, guid);
            read.contributors.push_back(guid);
            break;
        default:
            // One unknown group is enough to refuse the whole stamp, so a new kind of group must
            // be added to this switch as well as to write.
            ok = false;
        }
    }
    // Released before the checks below, so that a refused stamp frees its chain too.
    koutRelRb(chain);
    // A stamp that cannot be understood says nothing about the drawing.
    if (!ok || read.fileVersion == 0)
        return false;
    stamp = std::move(read);
    return true;
}

Kova::ErrorStatus OxaAppStamp::write(KoDbDatabase* db, const OxaAppStamp& stamp)
{
    if (!db)
        return Kova::eNoDatabase;
    resbuf* chain = koutNewRb(kVersionGroup);
    // Whatever the product stamps is of its version unless said otherwise.
    chain->resval.rint = static_cast<short>(stamp.fileVersion ? stamp.fileVersion
                                                                : OxaDatabaseDataOxaBase::currentFileVersion);
    // Stays at the tail of the chain: each step below links a new resbuf behind it and moves on to
    // that one. The order is version, owner if there is one, then the contributors as they were
    // added.
    resbuf* last = chain;
    if (stamp.owner != GUID_NULL)
        last = last->rbnext = guidRb(kOwnerGroup, stamp.owner);
    for (const GUID& g : stamp.contributors)
        last = last->rbnext = guidRb(kContributorGroup, g);

    KoDbObjectPointer<KoDbDictionary> nod(db->namedObjectsDictionaryId(), KoDb::kForWrite);
    Kova::ErrorStatus es = nod.openStatus();
    if (es != Kova::eOk) {
        // The chain still belongs to this function, so each way out from here on releases it.
        koutRelRb(chain);
        return es;
    }
    KoDbObjectId id;
    if (nod->getAt(kRecordName, id) == Kova::eOk) {
        // An existing record is refilled in place and keeps its id; the dictionary is not needed
        // for that and is closed first.
        nod.close();
        KoDbObjectPointer<KoDbXrecord> rec(id, KoDb::kForWrite);
        es = rec.openStatus() == Kova::eOk ? rec->setFromRbChain(chain, db) : rec.openStatus();
        koutRelRb(chain);
        return es;
    }
    // A new record is the dictionary's once it joins; one a reactor's throw refuses is freed, and
    // the dictionary closed, with the pointers.
    KoDbObjectPointer<KoDbXrecord> rec(new KoDbXrecord());
    rec->setFromRbChain(chain, db);
    koutRelRb(chain);
    es = nod->setAt(kRecordName, rec, id);
    rec.close();
    return es;
}

// When nothing can be read, the result is a stamp with its default values, which callers can fill
// in and write.
OxaAppStamp OxaAppStamp::of(const KoDbDatabase* db)
{
    OxaAppStamp stamp;
    read(db, stamp);
    return stamp;
}

Kova::ErrorStatus OxaAppStamp::stampFileVersion(KoDbDatabase* db)
{
    OxaAppStamp stamp = of(db);
    // Objects of a newer version stay as they were read (proxies): the drawing stays of that
    // version. Earlier objects are brought up to this version.
    const std::uint16_t version = std::max(OxaDatabaseDataOxaBase::currentFileVersion, fileVersionOf(db));
    // With a current version of 5, a drawing of version 3 is stamped 5 and one of version 7 stays
    // 7. A stamp that already says so is not written again.
    if (stamp.fileVersion == version)
        return Kova::eOk;
    stamp.fileVersion = version;
    return write(db, stamp);
}

// The packet is brought in line with the stamp before it is asked. Without a packet the stamp
// decides, and a drawing without a readable stamp counts as one of the current version.
std::uint16_t OxaAppStamp::fileVersionOf(const KoDbDatabase* db)
{
    if (OxaDatabaseDataOxaBase* packet = packetOf(db)) {
        packet->takeFileVersionFromStamp();
        return packet->m_fileVersion;
    }
    OxaAppStamp stamp;
    return read(db, stamp) ? stamp.fileVersion : OxaDatabaseDataOxaBase::currentFileVersion;
}

namespace {

KoDbObjectId stampId(const KoDbDatabase* db)
{
    KoDbObjectId id;
    KoDbDictionary* nod = nullptr;
    if (db && db->getNamedObjectsDictionary(nod, KoDb::kForRead) == Kova::eOk) {
        nod->getAt(OxaAppStamp::kRecordName, id);
        nod->close();
    }
    return id;
}

// A clone merges the named objects of its source into a destination without a stamp: the
// copied stamp would give the destination the source's version and owner.
void dropClonedStamp(const KoDbIdMapping& map)
{
    // The pair goes in with the source stamp's id as its key, and compute fills in the copy's id.
    // If the stamp was not cloned, there is nothing to drop.
    KoDbIdPair pair(stampId(map.origDb()), KoDbObjectId(), false);
    if (pair.key().isNull() || !map.compute(pair) || !pair.isCloned() || pair.value().isNull())
        return;
    KoDbDictionary* nod = nullptr;
    if (map.destDb()->getNamedObjectsDictionary(nod, KoDb::kForWrite) != Kova::eOk)
        return;
    KoDbObjectId held;
    // The name is removed only if it leads to the copy, so a stamp of the destination's own stays
    // in place.
    if (nod->getAt(OxaAppStamp::kRecordName, held) == Kova::eOk && held == pair.value())
        nod->remove(OxaAppStamp::kRecordName);
    nod->close();
    KoDbObjectPointer<KoDbObject> copy(pair.value(), KoDb::kForWrite);
    if (copy.openStatus() == Kova::eOk)
        copy->erase();
}

} // namespace

void OxaAppStamp::noteClonedVersions(const KoDbIdMapping& map)
{
    KoDbDatabase* from = map.origDb();
    KoDbDatabase* to = map.destDb();
    // Comes before the versions are compared, since fileVersionOf(to) could otherwise read the
    // source's version from the copied stamp.
    if (from && to && from != to)
        dropClonedStamp(map);
    // The null tests stand before the uses of each pointer. A destination already marked, or one
    // of the same version as the source, needs no search.
    OxaDatabaseDataOxaBase* target = packetOf(to);
    if (!from || !to || from == to || !target || target->m_mixedVersions ||
        fileVersionOf(from) == fileVersionOf(to))
        return;
    // Only the product's own objects carry a product file version.
    for (const auto& [key, pair] : map.pairs()) {
        if (!pair.isCloned() || pair.value().isNull())
            continue;
        KoDbObjectPointer<KoDbObject> copy(pair.value(), KoDb::kForRead);
        // One product object is enough to mark the destination, so the search ends there; copies
        // that cannot be opened are passed over.
        if (copy.openStatus() == Kova::eOk &&
            (copy->isKindOf(OxaDbObject::desc()) || copy->isKindOf(OxaDbEntity::desc()))) {
            target->m_mixedVersions = true;
            return;
        }
    }
}
