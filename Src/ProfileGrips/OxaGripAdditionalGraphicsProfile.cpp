/*
 * Holds profiles on the heap and streams them in the entity's coordinate system while a grip is
 * dragged. Adding or clearing profiles also clears the drawn status, and drawing itself leaves the
 * list as it is. Ownership passes in with addProfile() and ends in clearProfiles() or the
 * destructor.
 */
#include "ProfileGrips/OxaGripAdditionalGraphicsProfile.h"

#include "App/OxaCoreApp.h"
#include "OxaDbGeo.h"
#include "OxaGeProfile.h"
#include "OxaRxClassDecorator.h"
#include "OxaStreamKova.h"
#include "db/KoDbObjectPointer.h"

namespace {
KoRxObject* makeOxaGripAdditionalGraphicsProfile()
{
    return new OxaGripAdditionalGraphicsProfile();
}
} // namespace

OXACORE_RX_DEFINE(OxaGripAdditionalGraphicsProfile, OxaGripAdditionalGraphics, &makeOxaGripAdditionalGraphicsProfile)

OxaRxClassDecorator gOxaDecoratorOxaGripAdditionalGraphicsProfile(
    L"OxaGripAdditionalGraphicsProfile", L"OxaGripAdditionalGraphics", &OxaGripAdditionalGraphicsProfile::rxInit,
    &OxaGripAdditionalGraphicsProfile::desc, &_hdllInstance, -1, -1);

OxaGripAdditionalGraphicsProfile::~OxaGripAdditionalGraphicsProfile()
{
    for (OxaGeProfile* p : m_profiles)
        delete p;
}

bool OxaGripAdditionalGraphicsProfile::worksWith(KoDbGripOperations::DrawType type) const
{
    return type == KoDbGripOperations::kDragImageGrip;
}

Kova::ErrorStatus OxaGripAdditionalGraphicsProfile::init(const OxaDbEntity* /*entity*/)
{
    setupGraphics();
    return Kova::eOk;
}

void OxaGripAdditionalGraphicsProfile::addProfile(OxaGeProfile* profile)
{
    if (!profile)
        return;
    // A pointer must be added only once, since each entry of the list is deleted on its own.
    m_profiles.push_back(profile);
    clearDrawnStatus();
}

void OxaGripAdditionalGraphicsProfile::clearProfiles()
{
    if (!m_profiles.empty())
        clearDrawnStatus();
    for (OxaGeProfile* p : m_profiles)
        delete p;
    m_profiles.clear();
}

void OxaGripAdditionalGraphicsProfile::draw(const KoDbObjectId& entId, OxaStreamKova* stream)
{
    if (m_profiles.empty() || !stream)
        return;
    // The entity is opened at each draw, so the outlines follow its current coordinate system;
    // with one that cannot be opened nothing is drawn.
    KoDbObjectPointer<OxaDbGeo> object(entId, KoDb::kForRead);
    if (object.openStatus() != Kova::eOk)
        return;
    KoGeMatrix3d ecs;
    object->getEcs(ecs);
    for (const OxaGeProfile* profile : m_profiles) {
        pushGraphics(stream, kStandard);
        stream->pushColor(1);
        stream->pushXform(ecs);
        profile->streamAsCurves(*stream);
        stream->popXform();
        stream->popColor();
        popGraphics(stream);
    }
}
