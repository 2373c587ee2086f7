/*
 * Stores chains of nested block references and finds the stored path for a given chain. A named
 * dictionary holds records, each record lists path ids, and each path holds one chain of block
 * reference ids. The dictionary wrapper keeps only the database pointer and looks the dictionary
 * up again for each operation. Paths and records share one filing layout, a version followed by an
 * id list.
 */
#include "OxaDictBlockRefPath.h"

#include "OxaDbUtils.h"
#include "OxaDict.h"
#include "OxaDbFiling.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"

KORX_DEFINE_CREATABLE(OxaDbBlockRefPath, OxaDbObject, L"OXA_BLOCK_REF_PATH", L"OxaBase70")
KORX_DEFINE_CREATABLE(OxaDbBlockRefPathDictRec, OxaDbObject, L"OXA_BLOCK_REF_PATH_REC", L"OxaBase70")

namespace {

constexpr std::int16_t kPathVersion = 1;

// Paths and records file their version and one id list.
Kova::ErrorStatus writeIdList(KoDbDwgFiler* f, const KoDbObjectIdArray& ids)
{
    f->writeInt16(kPathVersion);
    return oxadb::writeIds(f, ids);
}

Kova::ErrorStatus readIdList(KoDbDwgFiler* f, KoDbObjectIdArray& ids)
{
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = oxadb::readVersion(f, kPathVersion, version))
        return es;
    return oxadb::readIds(f, ids);
}

} // namespace

OxaDictBlockRefPath::OxaDictBlockRefPath(KoDbDatabase* db) : m_db(db) {}

Kova::ErrorStatus OxaDictBlockRefPath::create(KoDbDatabase* db)
{
    KoDbObjectId id;
    return Oxa::namedDictionaryId(id, db, dictionaryName(), true, OxaDict::desc());
}

// Does not create the dictionary. Without a database the id is null, which the callers below meet
// as a failed open.
KoDbObjectId OxaDictBlockRefPath::dictionaryId() const
{
    return m_db ? Oxa::namedDictionaryId(m_db, dictionaryName(), false) : KoDbObjectId();
}

bool OxaDictBlockRefPath::isValid() const
{
    KoDbObjectPointer<OxaDict> dict(dictionaryId(), KoDb::kForRead);
    return dict.openStatus() == Kova::eOk;
}

bool OxaDictBlockRefPath::hasRecord(const wchar_t* name) const
{
    KoDbObjectPointer<OxaDict> dict(dictionaryId(), KoDb::kForRead);
    // The open status comes first, because dict may be used only after a successful open.
    return dict.openStatus() == Kova::eOk && name && dict->has(name);
}

Kova::ErrorStatus OxaDictBlockRefPath::renameRecord(const wchar_t* oldName, const wchar_t* newName)
{
    const KoDbObjectId id = dictionaryId();
    // Tested apart from the open so that a dictionary that does not exist is reported as
    // eNullObjectId.
    if (id.isNull())
        return Kova::eNullObjectId;
    KoDbObjectPointer<OxaDict> dict(id, KoDb::kForWrite);
    if (Kova::ErrorStatus es = dict.openStatus())
        return es;
    return dict->setName(oldName, newName);
}

// A null id stands for every kind of failure: no dictionary, a null name or no such record.
KoDbObjectId OxaDictBlockRefPath::recordId(const wchar_t* name) const
{
    KoDbObjectPointer<OxaDict> dict(dictionaryId(), KoDb::kForRead);
    KoDbObjectId id;
    if (dict.openStatus() != Kova::eOk || !name || dict->getAt(name, id) != Kova::eOk)
        return KoDbObjectId();
    return id;
}

Kova::ErrorStatus OxaDictBlockRefPath::addRecord(const wchar_t* name, KoDbObjectId& id)
{
    if (!name || !*name)
        return Kova::eInvalidInput;
    // The dictionary must exist before dictionaryId is asked for it, since that lookup creates
    // nothing.
    if (Kova::ErrorStatus es = create(m_db))
        return es;
    KoDbObjectPointer<OxaDict> dict(dictionaryId(), KoDb::kForWrite);
    if (Kova::ErrorStatus es = dict.openStatus())
        return es;
    // Checked before setAt so that a record already filed under the name is not replaced.
    if (dict->has(name))
        return Kova::eDuplicateKey;
    // Made only after the checks above, so a refused name allocates nothing.
    KoDbObjectPointer<OxaDbBlockRefPathDictRec> rec(new OxaDbBlockRefPathDictRec());
    if (Kova::ErrorStatus es = dict->setAt(name, rec, id))
        return es;
    // Closed explicitly so that an error on closing reaches the caller.
    return rec.close();
}

OxaDbBlockRefPath::~OxaDbBlockRefPath() = default;

// Refers to the member, not a copy, so it should be used while the path is open.
const KoDbObjectIdArray& OxaDbBlockRefPath::blockRefChain() const
{
    assertReadEnabled();
    return m_chain;
}

Kova::ErrorStatus OxaDbBlockRefPath::setBlockRefChain(const KoDbObjectIdArray& chain)
{
    assertWriteEnabled();
    m_chain = chain;
    return Kova::eOk;
}

// The chain runs from the outermost reference inward, so the last transform acts on a point first.
// If the first reference scales by 2 and the second moves by (1,0,0), the model origin goes to
// (1,0,0) and then to (2,0,0). A reference that does not open adds nothing to the product.
KoGeMatrix3d OxaDbBlockRefPath::modelToWorldTransform() const
{
    assertReadEnabled();
    KoGeMatrix3d xform;
    for (int i = 0; i < m_chain.length(); ++i) {
        KoDbObjectPointer<KoDbBlockReference> ref(m_chain[i], KoDb::kForRead);
        if (ref.openStatus() == Kova::eOk)
            xform = xform * ref->blockTransform();
    }
    return xform;
}

Kova::ErrorStatus OxaDbBlockRefPath::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgOutFields(f))
        return es;
    return writeIdList(f, m_chain);
}

Kova::ErrorStatus OxaDbBlockRefPath::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgInFields(f))
        return es;
    return readIdList(f, m_chain);
}

OxaDbBlockRefPathDictRec::~OxaDbBlockRefPathDictRec() = default;

// Hands out a copy, which stays usable after the record is closed.
void OxaDbBlockRefPathDictRec::getPathIds(KoDbObjectIdArray& ids) const
{
    assertReadEnabled();
    ids = m_paths;
}

// Null and repeated ids are refused before the write assertion, so the record is not marked as
// changed for them and each path is listed at most once.
Kova::ErrorStatus OxaDbBlockRefPathDictRec::addPathId(const KoDbObjectId& id)
{
    if (id.isNull())
        return Kova::eNullObjectId;
    if (m_paths.contains(id))
        return Kova::eDuplicateKey;
    assertWriteEnabled();
    m_paths.append(id);
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbBlockRefPathDictRec::removePathId(const KoDbObjectId& id)
{
    int at = -1;
    // The search also supplies the index that removeAt needs; an unlisted id leaves the record
    // unchanged.
    if (!m_paths.find(id, at))
        return Kova::eKeyNotFound;
    assertWriteEnabled();
    m_paths.removeAt(at);
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbBlockRefPathDictRec::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgOutFields(f))
        return es;
    return writeIdList(f, m_paths);
}

Kova::ErrorStatus OxaDbBlockRefPathDictRec::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgInFields(f))
        return es;
    return readIdList(f, m_paths);
}

// Searches only the record filed under containerName. A chain matches when it holds the same ids
// in the same order, so A, B does not match B, A, and the first match wins. Null means that no
// path was found.
KoDbObjectId OxaDbBlockRefPathAssistant::find(KoDbDatabase* db, const KoDbObjectIdArray& chain)
{
    const KoDbObjectId recId = OxaDictBlockRefPath(db).recordId(OxaDictBlockRefPath::containerName());
    KoDbObjectPointer<OxaDbBlockRefPathDictRec> rec(recId, KoDb::kForRead);
    if (rec.openStatus() != Kova::eOk)
        return KoDbObjectId();
    KoDbObjectIdArray paths;
    rec->getPathIds(paths);
    for (const KoDbObjectId& id : paths) {
        KoDbObjectPointer<OxaDbBlockRefPath> path(id, KoDb::kForRead);
        // A listed path that no longer opens is passed over and the search goes on.
        if (path.openStatus() == Kova::eOk && path->blockRefChain() == chain)
            return id;
    }
    return KoDbObjectId();
}
