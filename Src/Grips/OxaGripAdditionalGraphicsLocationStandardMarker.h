// The axis cross a grip draws at a location while it is dragged: two dashed arms through the
// location along its x and y directions, their dashes sized to the current view.
#pragma once

#include "App/OxaCoreExport.h"
#include "Grips/OxaGripGraphicsTraits.h"
#include "db/KoDbGripOperations.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

class KoDbDatabase;
class OxaDbEntity;
class OxaGrip;
class OxaStreamKova;

class OXACORE_EXPORT OxaGripAdditionalGraphicsLocationStandardMarker {
public:
    // The grip is not owned; its entity's drawing sizes the dashes.
    OxaGripAdditionalGraphicsLocationStandardMarker(OxaGrip* grip, const OxaDbEntity* entity);
    virtual ~OxaGripAdditionalGraphicsLocationStandardMarker() = default;

    // The cross, each half arm five times the size long.
    virtual void draw(OxaStreamKova* stream, KoDbGripOperations::DrawType type, double size);
    // Non-unit axes lengthen or shorten the arms in proportion; z is kept, not drawn.
    virtual void update(const KoGePoint3d& location, const KoGeVector3d& xDir, const KoGeVector3d& yDir,
                        const KoGeVector3d& zDir);
    virtual void init(const OxaDbEntity* entity);

    void initGraphics(const KoDbDatabase* db);
    void pushGraphics(OxaStreamKova* stream);
    void popGraphics(OxaStreamKova* stream);

    KoDbObjectId linetype() const { return m_traits.linetype; }
    double linetypeScale() const { return m_traits.linetypeScale; }
    int lineWeight() const { return m_traits.lineWeight; }
    const KoGePoint3d& location() const { return m_location; }
    const KoGeVector3d& xDirection() const { return m_xDir; }
    const KoGeVector3d& yDirection() const { return m_yDir; }
    const KoGeVector3d& zDirection() const { return m_zDir; }

private:
    OxaGrip* m_grip;
    OxaGripGraphicsTraits m_traits;
    KoGePoint3d m_location{0, 0, 0};
    KoGeVector3d m_xDir{1, 0, 0};
    KoGeVector3d m_yDir{0, 1, 0};
    KoGeVector3d m_zDir{0, 0, 1};
};
