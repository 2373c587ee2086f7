/*
 * Collects the objects of the allowed classes that a dragged rectangle crosses, including those
 * inside block references. onOk() drives it: when the corner prompt has delivered the last corner,
 * crossingSelectEntity() gives the window to a nested selection and sorts the entries into
 * m_result. An entry of an allowed class is recorded itself; any other block reference is opened
 * and its contents are tested instead.
 */
#include "Prompt/OxaUiPrNestedEntCrossingSelect.h"

#include "App/OxaCoreApp.h"
#include "OxaDbMvBlock.h"
#include "OxaDbUtils.h"
#include "Prompt/OxaUiPrNestedEntitySet.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"

OxaUiPrNestedEntCrossingSelect::OxaUiPrNestedEntCrossingSelect(KoRxClass* cls)
    : OxaUiPromptRectangle(OxaRmCString(GetOxaCoreAppName(), 12109), OxaRmCString(GetOxaCoreAppName(), 12110), L"")
{
    init(cls);
}

OxaUiPrNestedEntCrossingSelect::OxaUiPrNestedEntCrossingSelect(const OxaRmCString& message,
                                                               const KoGePoint2d& firstCorner, KoRxClass* cls)
    : OxaUiPromptRectangle(message, message, L"")
{
    appendCorner(firstCorner, 0.0);
    setPromptKeywords();
    init(cls);
}

OxaUiPrNestedEntCrossingSelect::OxaUiPrNestedEntCrossingSelect(const OxaRmCString& firstMessage,
                                                               const OxaRmCString& secondMessage, KoRxClass* cls)
    : OxaUiPromptRectangle(firstMessage, secondMessage, L"")
{
    init(cls);
}

OxaUiPrNestedEntCrossingSelect::~OxaUiPrNestedEntCrossingSelect() = default;

void OxaUiPrNestedEntCrossingSelect::init(KoRxClass* cls)
{
    m_result.clear();
    addAllowedClass(cls);
}

void OxaUiPrNestedEntCrossingSelect::addAllowedClass(KoRxClass* cls)
{
    // A null class is ignored; with an empty list isClassAllowed() refuses every object.
    if (cls)
        m_allowedClasses.append(cls);
}

void OxaUiPrNestedEntCrossingSelect::clearAllowedClass(KoRxClass* cls)
{
    int i = -1;
    if (m_allowedClasses.find(cls, i))
        m_allowedClasses.removeAt(i);
}

bool OxaUiPrNestedEntCrossingSelect::isClassAllowed(const KoDbObjectId& id) const
{
    // The class is read from the id, so the object need not be open; classes derived from an
    // allowed one count too.
    KoRxClass* cls = id.objectClass();
    for (KoRxClass* allowed : m_allowedClasses)
        if (cls && cls->isDerivedFrom(allowed))
            return true;
    return false;
}

std::int8_t OxaUiPrNestedEntCrossingSelect::onOk(OxaUiPrompt* prompt)
{
    if (prompt != &cornerPrompt())
        return 0;
    if (takeCorner()) {
        setNextFocus(nullptr);
        crossingSelectEntity();
    } else {
        setPromptKeywords();
    }
    return 1;
}

void OxaUiPrNestedEntCrossingSelect::crossingSelectEntity()
{
    m_result.clear();
    const KoArray<KoGePoint3d>& corners = worldCorners();
    if (corners.length() < 2)
        return;
    OxaUiPrNestedEntitySet set(L"", L"");
    // The corners are kept in world coordinates, while the window is given in those of the UCS.
    if (set.setUseCrossingWindow(true, wcsToUcs(corners[0]), wcsToUcs(corners[1])) != Kova::eOk)
        return;
    for (KoRxClass* cls : m_allowedClasses)
        set.addAllowedClass(cls, false);
    // Block references must get through the selection even if the caller did not allow them,
    // because their contents are examined below.
    set.addAllowedClass(OxaDbMvBlockRef::desc(), false);
    set.addAllowedClass(KoDbBlockReference::desc(), false);
    set.setSkipFullReset(true);
    // The window the user just dragged is the selection: an earlier pick-first set must not
    // take its place.
    set.setDisallowPickfirstSet(true);
    if (set.go() != OxaUiPr::eOk)
        return;
    for (const OxaIdAndBlockRefPathContainer::Entry& e : set.idAndBlockRefPathContainer()) {
        // The open only tests that the object can be read; it is closed again before the block
        // reference is opened below.
        KoDbObjectPointer<KoDbEntity> entity(e.id, KoDb::kForRead);
        if (entity.openStatus() != Kova::eOk)
            continue;
        entity.close();
        if (isClassAllowed(e.id)) {
            if (m_result.count(e.id))
                continue;
            KoGeMatrix3d xform;
            // With an empty path the object is not nested: the flag is false and the matrix stays
            // the identity.
            if (!e.path.isEmpty())
                Oxa::modelToWorldTransform(e.path, xform);
            m_result[e.id] = {!e.path.isEmpty(), xform};
            continue;
        }
        // Reached when the entry itself is not of an allowed class.
        KoRxClass* cls = e.id.objectClass();
        if (!cls || !cls->isDerivedFrom(KoDbBlockReference::desc()))
            continue;
        KoDbObjectPointer<KoDbBlockReference> ref(e.id, KoDb::kForRead);
        if (ref.openStatus() != Kova::eOk || ref->blockTableRecord().isNull())
            continue;
        KoDbObjectPointer<KoDbBlockTableRecord> block(ref->blockTableRecord(), KoDb::kForRead);
        if (block.openStatus() != Kova::eOk)
            continue;
        // The contents are placed by the reference and by every reference above it.
        KoGeMatrix3d above;
        if (!e.path.isEmpty())
            Oxa::modelToWorldTransform(e.path, above);
        // The right-hand factor applies first. If the reference shifts by 10 in x and the one
        // above it by 100, a point at x = 1 in the block lands at 111.
        const KoGeMatrix3d xform = above * ref->blockTransform();
        const KoDbObjectIdArray& ids = block->entityIds();
        // The ids belong to the block definition, so a second reference to the same block meets
        // ids already in m_result, and the first transformation stands.
        for (int i = 0; i < ids.length(); ++i)
            if (!ids[i].isErased() && isClassAllowed(ids[i]) && !m_result.count(ids[i]))
                m_result[ids[i]] = {true, xform};
    }
}
