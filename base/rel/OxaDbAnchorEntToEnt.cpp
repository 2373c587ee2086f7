/*
 * Anchors that hold a single reference to another object, made of an id, a path id and an index.
 * OxaDbAnchorToRef stores and files the reference; OxaDbAnchorEntToEnt is the creatable class on
 * top and adds only a constructor that sets the target.
 */
#include "OxaDbAnchorEntToEnt.h"

#include "OxaDbFiling.h"
#include "db/KoDbFiler.h"

KORX_DEFINE(OxaDbAnchorToRef, OxaDbObject)
KORX_DEFINE_CREATABLE(OxaDbAnchorEntToEnt, OxaDbAnchorToRef, L"OXA_ANCHOR_ENT_TO_ENT", L"OxaBase70")

namespace {
constexpr std::int16_t kAnchorToRefVersion = 1;
}

OxaDbAnchorToRef::~OxaDbAnchorToRef() = default;

KoDbObjectId OxaDbAnchorToRef::singleReferenceId() const
{
    assertReadEnabled();
    return m_ref.m_id;
}

Kova::ErrorStatus OxaDbAnchorToRef::getSingleReference(OxaDbObjectId& ref) const
{
    assertReadEnabled();
    ref = m_ref;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbAnchorToRef::setSingleReference(const OxaDbObjectId& ref)
{
    assertWriteEnabled();
    m_ref = ref;
    return Kova::eOk;
}

// The base fields come first, then version, id, path and index. dwgInFields must read them in this
// same order, and a change of layout needs a new version.
Kova::ErrorStatus OxaDbAnchorToRef::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgOutFields(f))
        return es;
    f->writeInt16(kAnchorToRefVersion);
    f->writeSoftPointerId(m_ref.m_id);
    f->writeSoftPointerId(m_ref.m_path);
    f->writeInt32(m_ref.m_index);
    return f->filerStatus();
}

Kova::ErrorStatus OxaDbAnchorToRef::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = OxaDbObject::dwgInFields(f))
        return es;
    std::int16_t version = 0;
    if (Kova::ErrorStatus es = oxadb::readVersion(f, kAnchorToRefVersion, version))
        return es;
    // Read into locals and stored only once the filer reports no error, so a failed read leaves
    // the former reference in place.
    OxaDbObjectId ref;
    std::int32_t index = 0;
    f->readSoftPointerId(&ref.m_id);
    f->readSoftPointerId(&ref.m_path);
    f->readInt32(&index);
    if (Kova::ErrorStatus es = f->filerStatus())
        return es;
    ref.m_index = index;
    m_ref = ref;
    return Kova::eOk;
}

OxaDbAnchorEntToEnt::OxaDbAnchorEntToEnt(const OxaDbObjectId& target)
{
    setSingleReference(target);
}

OxaDbAnchorEntToEnt::~OxaDbAnchorEntToEnt() = default;
