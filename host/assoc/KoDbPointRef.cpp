/*
 * Multiplies the block transforms along a path of ids, outermost reference first, into the matrix
 * that takes the innermost object's coordinates out to those around the path.
 */
#include "assoc/KoDbPointRef.h"

#include "assoc/KoDbDimAssocPE.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"

KORX_DEFINE(KoDbDimAssocPE, KoRxObject)

Kova::ErrorStatus KoDbPointRef::calcTransform(const KoDbObjectIdArray& ids, KoGeMatrix3d& xform)
{
    xform = KoGeMatrix3d::kIdentity;
    if (ids.isEmpty())
        return Kova::eInvalidInput;
    // The last id is the object itself and adds no transform: A, B, line gives A * B, and a single
    // id leaves the identity. If a reference fails to open, xform keeps the product so far, so it
    // counts only with eOk.
    for (int i = 0; i + 1 < ids.length(); ++i) {
        KoDbObjectPointer<KoDbBlockReference> ref(ids[i], KoDb::kForRead);
        if (Kova::ErrorStatus es = ref.openStatus())
            return es;
        xform = xform * ref->blockTransform();
    }
    return Kova::eOk;
}
