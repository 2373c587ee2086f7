/*
 * Narrows streamed entities down to the segment and the arc nearest the pick point. Entities enter
 * through stream, which drops the unwanted ones; plain block references go to streamReference,
 * which feeds their contents back into stream, so nesting of any depth meets the same tests. The
 * resulting primitives arrive in streamWcs and streamArcWcs, which share the two best distances
 * and the kind that is nearer overall. These start at infinity and are not reset here, so a second
 * search needs a new object.
 */
#include "Graphics/OxaStreamClosestCurve.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseUcs.h"
#include "OxaRxClassDecorator.h"
#include "OxaTol.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbAttributeDefinition.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbHatch.h"
#include "db/entities/KoDbMText.h"

#include <algorithm>

namespace {

KoRxObject* makeOxaStreamClosestCurve()
{
    return new OxaStreamClosestCurve();
}

} // namespace

OXACORE_RX_DEFINE_PROXY(OxaStreamClosestCurve, OxaStreamKova, &makeOxaStreamClosestCurve, 70)

OxaRxClassDecorator gOxaDecoratorOxaStreamClosestCurve(L"OxaStreamClosestCurve", L"OxaStreamKova",
                                                       &OxaStreamClosestCurve::rxInit,
                                                       &OxaStreamClosestCurve::desc, &_hdllInstance, -1, -1);

OxaStreamClosestCurve::OxaStreamClosestCurve()
    : m_closestSegDist(OxaTol::sInfinity), m_closestArcDist(OxaTol::sInfinity)
{
}

OxaStreamClosestCurve::OxaStreamClosestCurve(const KoDbDatabase* db, const KoGePoint3d& pickPoint)
    : OxaStreamKova(const_cast<KoDbDatabase*>(db)), m_closestSegDist(OxaTol::sInfinity),
      m_closestArcDist(OxaTol::sInfinity), m_pickPoint(pickPoint),
      m_projPlane(KoGePoint3d::kOrigin, Oxa::viewDirForCurrentViewport())
{
}

OxaStreamClosestCurve::~OxaStreamClosestCurve() = default;

void OxaStreamClosestCurve::setNestedEntityFilter(const KoDbObjectIdArray& ids)
{
    m_nestedEntityFilter = ids;
}

Kova::ErrorStatus OxaStreamClosestCurve::stream(KoDbEntity* entity, bool)
{
    if (!entity)
        return Kova::eNullObjectPointer;
    // Skipped entities report eOk, so leaving them out does not look like a failure to the caller.
    if ((m_skipHatches && KoDbHatch::cast(entity)) || (m_skipMText && KoDbMText::cast(entity)))
        return Kova::eOk;
    // Block references always pass: what they show meets the filter itself.
    if (auto* reference = KoDbBlockReference::cast(entity); reference && reference->isA() == KoDbBlockReference::desc())
        return streamReference(reference);
    // An entity with a null id cannot be named in the filter, so it passes. So does an object of a
    // class derived from the block reference, which the base class then streams as a whole.
    if (!m_nestedEntityFilter.isEmpty() && !entity->objectId().isNull() && !KoDbBlockReference::cast(entity) &&
        !m_nestedEntityFilter.contains(entity->objectId()))
        return Kova::eOk;
    return OxaStreamKova::stream(entity, true);
}

Kova::ErrorStatus OxaStreamClosestCurve::streamReference(KoDbBlockReference* reference)
{
    const KoDbObjectId blockId = reference->blockTableRecord();
    // Only blocks still being played back are on the path. A block that reaches itself through
    // another stops here, while two references to one block side by side are both measured, since
    // the first is popped before the second begins.
    if (std::find(m_referencePath.begin(), m_referencePath.end(), blockId) != m_referencePath.end())
        return Kova::eOk;
    KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDb::kForRead);
    if (block.openStatus() != Kova::eOk)
        return block.openStatus();
    // Both early returns lie above the pushes, so the property and transform stacks stay balanced
    // whichever way the method ends.
    pushProperties(reference);
    pushXform(reference->blockTransform());
    m_referencePath.push_back(blockId);
    // With the ids copied out, the block can be closed before the recursion, so no chain of open
    // blocks builds up while nested references are played back.
    const KoDbObjectIdArray entities = block->entityIds();
    block.close();
    for (int i = 0; i < entities.length(); ++i) {
        if (entities[i].isErased())
            continue;
        KoDbObjectPointer<KoDbEntity> nested(entities[i], KoDb::kForRead);
        if (nested.openStatus() != Kova::eOk)
            continue;
        // Variable attribute definitions show through the reference's attributes instead.
        if (const auto* def = KoDbAttributeDefinition::cast(nested.object()); def && !def->isConstant())
            continue;
        stream(nested.object(), true);
    }
    m_referencePath.pop_back();
    popXform();
    // The attributes are placed in the reference's own space already.
    const KoDbObjectIdArray attributes = reference->attributeIds();
    // Attributes also go through stream, so the entity filter applies to them; the reference's
    // properties stay pushed until they are done.
    for (int i = 0; i < attributes.length(); ++i) {
        KoDbObjectPointer<KoDbEntity> attribute(attributes[i], KoDb::kForRead);
        if (attribute.openStatus() == Kova::eOk)
            stream(attribute.object(), true);
    }
    popProperties();
    return Kova::eOk;
}

Kova::ErrorStatus OxaStreamClosestCurve::streamWcs(const KoGePoint3d& from, const KoGePoint3d& to)
{
    const KoGeLineSeg3d projected(from.orthoProject(m_projPlane), to.orthoProject(m_projPlane));
    const double d = projected.distanceTo(m_pickPoint, KoGeContext::gTol);
    if (m_closestSegDist > d) {
        // The unprojected end points are kept, so the result is the real segment in world
        // coordinates; the projection serves only the distance.
        m_closestSeg.set(from, to);
        m_closestSegDist = d;
        // The kind changes only when the segment also beats the best arc. With a segment at 3 and
        // an arc at 5, a new arc at 4 becomes the closest arc but the kind stays kSegment.
        if (m_closestArcDist > d)
            m_closestKind = kSegment;
    }
    return Kova::eOk;
}

void OxaStreamClosestCurve::streamArcWcs(const KoGeCircArc3d& arc)
{
    const double d = arc.distanceTo(m_pickPoint, KoGeContext::gTol);
    if (m_closestArcDist > d) {
        m_closestArc = arc;
        m_closestArcDist = d;
        if (m_closestSegDist > d)
            m_closestKind = kArc;
    }
}

// Despite the name, this is the arc's distance when an arc was the nearer of the two.
double OxaStreamClosestCurve::closestSegDistance() const
{
    switch (m_closestKind) {
    case kSegment:
        return m_closestSegDist;
    case kArc:
        return m_closestArcDist;
    default:
        return OxaTol::sInfinity;
    }
}
