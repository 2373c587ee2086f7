/*
 * Makes a tag follow the object it is anchored to. The anchor is owned by the tag and, once
 * attached, is a persistent reactor of the object. Each change reported to modified compares the
 * middle of the object's extents with the remembered one and moves the tag by the difference. A
 * list shared by all anchors records what has moved in the current follow and stops rings.
 */
#include "OxaDbAnchorTagToEnt.h"

#include "OxaDbFiling.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbEntity.h"
#include "db/KoDbExtents.h"
#include "db/KoDbObjectPointer.h"
#include "ge/KoGeMatrix3d.h"

#include <algorithm>
#include <vector>

KORX_DEFINE_CREATABLE(OxaDbAnchorTagToEnt, OxaDbObject, L"OXA_DB_ANCHOR_TAG_TO_ENT", L"OxaBase70")

namespace {
constexpr std::int16_t kVersion = 1;

// What has moved in the follow under way: the object first moved, then each tag that followed.
// Tags anchored in a ring would otherwise move the first one again, and on round the ring.
std::vector<KoDbObjectId>& following()
{
    static std::vector<KoDbObjectId> moved;
    return moved;
}

// Steps nest as one tag's move sets off the next. The outermost also records the origin, and
// clears the list when the follow ends, so the next one starts empty.
class FollowStep {
public:
    FollowStep(KoDbObjectId origin, KoDbObjectId tag) : m_outermost(following().empty())
    {
        if (m_outermost)
            following().push_back(origin);
        following().push_back(tag);
    }
    ~FollowStep()
    {
        // Inner steps end before outer ones, so the last entry is this step's tag.
        following().pop_back();
        if (m_outermost)
            following().clear();
    }
    FollowStep(const FollowStep&) = delete;
    FollowStep& operator=(const FollowStep&) = delete;

private:
    bool m_outermost;
};

bool movedAlready(KoDbObjectId tag)
{
    const std::vector<KoDbObjectId>& moved = following();
    return std::find(moved.begin(), moved.end(), tag) != moved.end();
}
} // namespace

OxaDbAnchorTagToEnt::~OxaDbAnchorTagToEnt() = default;

// The middle is that of the extents box: corners (0,0,0) and (4,2,0) give (2,1,0). False for a
// non-entity or when there are no extents.
bool OxaDbAnchorTagToEnt::middleOf(const KoDbObject* obj, KoGePoint3d& at)
{
    const auto* ent = KoDbEntity::cast(obj);
    KoDbExtents ext;
    if (!ent || ent->getGeomExtents(ext) != Kova::eOk || ext.isEmpty())
        return false;
    at = ext.minPoint() + (ext.maxPoint() - ext.minPoint()) * 0.5;
    return true;
}

KoDbObjectId OxaDbAnchorTagToEnt::referencedId() const
{
    assertReadEnabled();
    return m_object;
}

KoGePoint3d OxaDbAnchorTagToEnt::objectPoint() const
{
    assertReadEnabled();
    return m_objectPoint;
}

// Checks everything before changing anything. It does not touch reactors: detach must come before
// a change of object, since it finds the old one through m_object, and attach after it.
Kova::ErrorStatus OxaDbAnchorTagToEnt::setReferencedId(const KoDbObjectId& object)
{
    if (object.isNull() || object.isEffectivelyErased())
        return Kova::eInvalidInput;
    if (database() && object.database() != database())
        return Kova::eInvalidInput;
    KoDbObjectPointer<KoDbEntity> ent(object, KoDb::kForRead);
    if (ent.openStatus() != Kova::eOk)
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_object = object;
    if (!middleOf(ent.object(), m_objectPoint))
        m_objectPoint = KoGePoint3d::kOrigin;
    return Kova::eOk;
}

Kova::ErrorStatus OxaDbAnchorTagToEnt::attach()
{
    // The reactor is stored by id, so the anchor must already be in a drawing, with the tag as
    // owner.
    if (!database() || ownerId().isNull() || m_object.isNull())
        return Kova::eInvalidInput;
    KoDbObject* obj = nullptr;
    if (Kova::ErrorStatus es = kodbOpenObject(obj, m_object, KoDb::kForWrite))
        return es;
    if (!obj->hasPersistentReactor(objectId()))
        obj->addPersistentReactor(objectId());
    obj->close();
    return Kova::eOk;
}

// No object, or one that cannot be opened, counts as detached already. The reference itself is
// kept.
Kova::ErrorStatus OxaDbAnchorTagToEnt::detach()
{
    KoDbObject* obj = nullptr;
    if (m_object.isNull() || kodbOpenObject(obj, m_object, KoDb::kForWrite, true) != Kova::eOk)
        return Kova::eOk;
    obj->removePersistentReactor(objectId());
    obj->close();
    return Kova::eOk;
}

// Works from the shift of the middle, so a change of size moves the tag too: if the middle goes
// from (2,1,0) to (3,1,0), the tag moves by (1,0,0).
void OxaDbAnchorTagToEnt::modified(const KoDbObject* obj)
{
    if (!obj || obj->objectId() != m_object)
        return;
    // Told as its write ends, the object is read through an open of its own.
    KoDbObjectPointer<KoDbEntity> object(m_object, KoDb::kForRead);
    KoGePoint3d now;
    if (object.openStatus() != Kova::eOk || !middleOf(object.object(), now))
        return;
    object.close();
    const KoGeVector3d moved = now - m_objectPoint;
    // Changes that leave the middle in place, such as a new colour, end here without opening
    // anything for write.
    if (moved.isZeroLength())
        return;
    // Asked before FollowStep adds the tag to the list, or the answer would always be yes.
    const bool moveTag = !movedAlready(ownerId());
    // Until the tag is closed again, what its move sets off belongs to this follow.
    const FollowStep step(obj->objectId(), ownerId());
    // Called between opens: the anchor and its tag are opened here to follow.
    KoDbObjectPointer<OxaDbAnchorTagToEnt> self(objectId(), KoDb::kForWrite);
    if (self.openStatus() != Kova::eOk)
        return;
    // Stored even when the tag stays put. If A moves and its tag B follows, an anchor from A back
    // to B finds A already moved: it notes B's new middle, so the next change is measured from
    // there, and leaves A alone.
    m_objectPoint = now;
    if (!moveTag)
        return;
    KoDbObjectPointer<KoDbEntity> tag(ownerId(), KoDb::kForWrite);
    if (tag.openStatus() == Kova::eOk)
        tag->transformBy(KoGeMatrix3d::translation(moved));
}

template <class Io> void OxaDbAnchorTagToEnt::fileFields(Io& io)
{
    io.softPointer(m_object);
    io(m_objectPoint);
}

OXADB_FILING(OxaDbAnchorTagToEnt, OxaDbObject, kVersion)
