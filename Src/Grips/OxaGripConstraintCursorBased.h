// Base of the module's grip point constraints: maps the cursor of a grip drag onto a locus and
// shows a badge beside the cursor while the mapped point is held at a limit of the locus.
//
// What every constraint derived from it does: process maps the raw cursor point recorded by
// the framework (never its argument) and builds its locus lazily, answering 3 while it cannot;
// draw draws nothing while the raw cursor point is on the grip's base point, else brackets its
// guides with pushGraphics/popGraphics, type 1 with the badge at a limit, type 0 otherwise.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaGrip.h"
#include "win/CBitmap.h"

class KoGeCircArc3d;
class OxaSupplementCursorBitmap;

class OXACORE_EXPORT OxaGripConstraintCursorBased : public OxaGripConstraint {
    OXACORE_RX_DECLARE(OxaGripConstraintCursorBased);

    explicit OxaGripConstraintCursorBased(OxaGrip* grip);
    ~OxaGripConstraintCursorBased() override;

    void reset() override;

    // Shows the limit badge (when the grip manager shows badges at all); the bitmap is loaded
    // once per constraint.
    void enableCursor();
    void disableCursor();

    bool isCursorBadgeShown() const { return m_badgeShown; }

protected:
    // Opens the guides of a locus with limits: type 1 with the badge while the point found
    // lies at a limit, type 0 without it otherwise.
    void pushLimitGraphics(OxaStreamKova* stream, bool atLimit);
    // The same for a circle or arc: its ends are limits while its parameter interval is
    // bounded; without one (or without a circle) type 0 and the badge untouched.
    void pushCircleGraphics(OxaStreamKova* stream, const KoGeCircArc3d* circle, const KoGePoint3d& point);

private:
    CBitmap m_badge;
    bool m_badgeShown = false;
    bool m_bitmapLoaded = false;
    OxaSupplementCursorBitmap* m_installer = nullptr;
};
