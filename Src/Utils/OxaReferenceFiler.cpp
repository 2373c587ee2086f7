/*
 * Sorts the ids reported to idFiled into four lists, one for each kind of reference, keeping the
 * order of first appearance.
 */
#include "Utils/OxaReferenceFiler.h"

namespace {
// The lists grow by small steps: an object points to few others.
constexpr int kGrowth = 8;
} // namespace

OxaReferenceFiler::OxaReferenceFiler()
{
    for (KoDbObjectIdArray* ids : {&m_hardPointerIds, &m_softPointerIds, &m_hardOwnershipIds, &m_softOwnershipIds})
        ids->setGrowLength(kGrowth);
}

OxaReferenceFiler::~OxaReferenceFiler() = default;

void OxaReferenceFiler::idFiled(const KoDbObjectId& id, IdKind kind)
{
    // Anything that is not one of the three kinds tested lands in the soft ownership list.
    KoDbObjectIdArray& ids = kind == kHardPointer    ? m_hardPointerIds
                             : kind == kSoftPointer  ? m_softPointerIds
                             : kind == kHardOwnership ? m_hardOwnershipIds
                                                      : m_softOwnershipIds;
    // The check is per list, so an id filed under two kinds appears in both.
    if (!ids.contains(id))
        ids.append(id);
}
