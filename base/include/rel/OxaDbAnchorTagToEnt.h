// The anchor that ties a tag to the object it labels: the tag keeps its offset from the middle
// of the object's extents, so that it follows the object when the object moves. The anchor is
// owned by the tag and listens to the object as a persistent reactor.
#pragma once

#include "OxaDbObject.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGePoint3d.h"

class OXABASE_EXPORT OxaDbAnchorTagToEnt : public OxaDbObject {
    KORX_DECLARE(OxaDbAnchorTagToEnt);

    OxaDbAnchorTagToEnt() = default;
    ~OxaDbAnchorTagToEnt() override;

    KoDbObjectId referencedId() const;
    // Points the anchor at the object to follow: 3 for a null id, an object that is no entity or
    // is erased, or one of another drawing than the anchor's.
    Kova::ErrorStatus setReferencedId(const KoDbObjectId& object);
    // Where the anchor last saw the object: the middle of its extents.
    KoGePoint3d objectPoint() const;

    // The tag the anchor belongs to starts following the object (the anchor must be in the
    // drawing and owned by the tag): the anchor listens to the object from now on.
    Kova::ErrorStatus attach();
    // The anchor stops listening to its object.
    Kova::ErrorStatus detach();

    // The object moved or changed: the tag moves by as much as the object's middle did.
    void modified(const KoDbObject* obj) override;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

    // The middle of an entity's extents; false when it has none.
    static bool middleOf(const KoDbObject* obj, KoGePoint3d& at);

private:
    template <class Io> void fileFields(Io& io);

    KoDbObjectId m_object;
    KoGePoint3d m_objectPoint{0, 0, 0};
};
