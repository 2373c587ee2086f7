// Anchors that tie a located object to another object: the anchor refers to the object (the
// target), possibly seen through a chain of block references.
#pragma once

#include "OxaDbObject.h"
#include "db/KoDbObjectId.h"

// An object as seen through a block-reference path (an OxaDbBlockRefPath; null when the object
// lies in the drawing itself), with the place the reference holds in its anchor.
class OXABASE_EXPORT OxaDbObjectId {
public:
    OxaDbObjectId() = default;
    explicit OxaDbObjectId(const KoDbObjectId& id, const KoDbObjectId& blockRefPathId = KoDbObjectId(), int index = 0)
        : m_id(id), m_path(blockRefPathId), m_index(index)
    {
    }
    const KoDbObjectId& objectId() const { return m_id; }
    const KoDbObjectId& blockRefPathId() const { return m_path; }
    bool hasBlockRefPath() const { return !m_path.isNull(); }
    int index() const { return m_index; }
    bool isNull() const { return m_id.isNull(); }

private:
    friend class OxaDbAnchorToRef;
    KoDbObjectId m_id;
    KoDbObjectId m_path;
    int m_index = 0;
};

// An anchor that refers to one object.
class OXABASE_EXPORT OxaDbAnchorToRef : public OxaDbObject {
    KORX_DECLARE(OxaDbAnchorToRef);

    OxaDbAnchorToRef() = default;
    ~OxaDbAnchorToRef() override;

    // The referenced object itself; null when the anchor refers to none.
    KoDbObjectId singleReferenceId() const;
    // The reference with its block-reference path.
    Kova::ErrorStatus getSingleReference(OxaDbObjectId& ref) const;
    Kova::ErrorStatus setSingleReference(const OxaDbObjectId& ref);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    OxaDbObjectId m_ref;
};

// Anchors one entity to another entity.
class OXABASE_EXPORT OxaDbAnchorEntToEnt : public OxaDbAnchorToRef {
    KORX_DECLARE(OxaDbAnchorEntToEnt);

    OxaDbAnchorEntToEnt() = default;
    explicit OxaDbAnchorEntToEnt(const OxaDbObjectId& target);
    ~OxaDbAnchorEntToEnt() override;
};
