// The framework's drag of one grip: the hover of the grip, then the drag itself. Each cursor
// move is recorded for the grip's point constraint, which maps it; the grip takes the mapped
// point, the constraint's guides are shown as transient graphics and the hot dimensions follow.
// A typed value goes to the focal editable hot dimension; when the constraint has inner locks,
// the drag's own constraint switch, set up through the dimension set, lets the values of the hot
// dimensions set them, in the order the set hands the dimensions out. When the hover or the drag ends, the
// dimension set's cleanUp ends its dimensions: kept dimensions are asked afresh the next time.
// The grip's additional graphics are shown as transient graphics as well: hovered while the
// cursor rests on the grip, hot when the drag starts and as the drag image once the cursor
// moves, each at the grip's size (GRIPSIZE pixels) in the viewport they are drawn in.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "ge/KoArray.h"
#include "db/KoDbGripOperations.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

#include <memory>

class KoDbDimData;
class KoGiDrawable;
class OxaGrip;
class OxaGripConstraint;
class OxaGripAddnGraphicsDrawable;
class OxaGripDimensions;
class OxaGripDynamicConstraintSwitch;
class OxaDbEntity;
class OxaGripGuideDrawable;

class OXABASE_EXPORT OxaGripDrag {
public:
    // Neither is owned; both may be null. scale is the size of a pixel in drawing units.
    OxaGripDrag(OxaGrip* grip, OxaGripConstraint* constraint, OxaGripDimensions* dims, double scale = 0.0);
    ~OxaGripDrag();
    OxaGripDrag(const OxaGripDrag&) = delete;
    OxaGripDrag& operator=(const OxaGripDrag&) = delete;

    // The cursor rests on the grip: the hover dimensions (borrowed from the dimension set).
    const KoArray<KoDbDimData*>& hover();
    void endHover();

    // The drag starts at the grip's point: the constraint is activated and the hot dimensions
    // are asked for.
    void begin(const KoGePoint3d& gripPoint);
    // A cursor move: the constraint's status (the grip stays where it was when it is not 0).
    Kova::ErrorStatus move(const KoGePoint3d& cursor);
    // A value typed during the drag: eNotApplicable when no hot dimension takes values, the
    // dimension's refusal when it does not take this one, eOutOfRange when the grip's constraint
    // would not let the grip go where the value puts it (the grip stays then).
    // With the grip's entity (open for write) given, a set value that changes the entity itself
    // (setDimValue2) takes the value first: the entity changes at once, the grip shows the
    // offset it reports, and its refusal is answered with nothing changed by the drag.
    Kova::ErrorStatus typeValue(double value, OxaDbEntity* entity = nullptr);
    // Whether the entity took the last typed value itself, with no cursor move since (then
    // nothing is left to move when the drag lands), and the offsets the entity reported.
    bool entityTookValue() const { return m_entityTook; }
    const KoGeVector3d& appliedOffset() const { return m_applied; }
    // Ends the drag; the grip's last proposed point is where it lands. The locks typed values set
    // end with it.
    KoGePoint3d end();

    bool isDragging() const { return m_dragging; }
    const KoArray<KoDbDimData*>& hotDimensions() const { return m_hot; }
    // The guides shown now (null outside a drag).
    const KoGiDrawable* guides() const;
    // The grip's additional graphics on screen and the draw type they are drawn for (null
    // while the grip is neither hovered nor dragged).
    const KoGiDrawable* additionalGraphics() const;
    KoDbGripOperations::DrawType additionalGraphicsDrawType() const;

private:
    void showAdditionalGraphics(KoDbGripOperations::DrawType type);
    void hideAdditionalGraphics();

    OxaGrip* m_grip;
    OxaGripConstraint* m_constraint;
    OxaGripDimensions* m_dims;
    double m_scale;
    KoArray<KoDbDimData*> m_hover;
    KoArray<KoDbDimData*> m_hot;
    std::unique_ptr<OxaGripGuideDrawable> m_guides;
    std::unique_ptr<OxaGripDynamicConstraintSwitch> m_switch;
    std::unique_ptr<OxaGripAddnGraphicsDrawable> m_addn;
    bool m_addnShown = false;
    bool m_hovering = false;
    bool m_dragging = false;
    bool m_entityTook = false;
    KoGeVector3d m_applied{0, 0, 0};
};
