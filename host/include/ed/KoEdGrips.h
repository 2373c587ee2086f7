// Grips of the pick-first set and grip editing at Command:. With PICKFIRST and GRIPS on, each
// object of the pick-first set shows its grips; a grip picked by number ("~grip N") or by a point
// within GRIPSIZE pixels of it becomes hot and runs the grip edit, one command per mode
// (GRIP_STRETCH, GRIP_MOVE, GRIP_ROTATE, GRIP_SCALE, GRIP_MIRROR), one undo step each. The input
// of an edit is in host/ed/README.md.
#pragma once

#include "KoStatus.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"
#include "rx/KoRxObject.h"

#include <memory>
#include <string>
#include <vector>

class KoDbEntity;
class KoGiWorldDraw;

// One grip of an object as the host edits it. The host's plain entities have host grips; an
// object class whose KoDbGripPointsPE hands out its own grips may constrain their drag, show
// dimensions that take typed values and apply the stretch itself.
class KoEdGripData {
public:
    KoEdGripData(const KoGePoint3d& point, std::wstring kind) : m_point(point), m_kind(std::move(kind)) {}
    virtual ~KoEdGripData();
    KoEdGripData(const KoEdGripData&) = delete;
    KoEdGripData& operator=(const KoEdGripData&) = delete;

    // Where the grip stands (world) and what it is ("end", "mid", "center", "quadrant", ...).
    const KoGePoint3d& point() const { return m_point; }
    const std::wstring& kind() const { return m_kind; }

    // The cursor rests on the grip: its tooltip and the lines its hover dimensions show.
    virtual std::wstring toolTip() { return {}; }
    virtual std::vector<std::wstring> hover() { return {}; }
    virtual void endHover() {}

    // The stretch of the grip starts at its point. eNotApplicable when making the grip hot was
    // its whole action (the edit ends there, the change kept); another failure refuses the edit.
    virtual Kova::ErrorStatus beginDrag();
    // A cursor move: where the grip goes now (the cursor, unless the grip is held to a locus).
    virtual KoGePoint3d drag(const KoGePoint3d& cursor);
    // A value typed for the hot dimension: where the grip goes then. eNotApplicable when the grip
    // takes no value; a refusal leaves the grip where it was.
    virtual Kova::ErrorStatus typeValue(double value, KoGePoint3d& at);
    // Whether the hot dimension takes an angle (typed as other angles are) rather than a length.
    virtual bool valueIsAngle() { return false; }
    // Tab: the next dimension becomes the hot one; false when there is none to go to.
    virtual bool nextDimension() { return false; }
    // What the grip's dimensions show, one line each ("* " marks the hot one).
    virtual std::vector<std::wstring> dimensions() { return {}; }
    // Draws the dimensions the drag shows (on screen while the grip is hot).
    virtual void drawDimensions(KoGiWorldDraw* /*wd*/) {}
    // The badge shown beside the cursor (the grip held at a limit of its locus); empty for none.
    virtual std::wstring badge() { return {}; }
    // The stretch lands: the entity, open for write, takes the grip to `to`.
    virtual Kova::ErrorStatus stretch(KoDbEntity* entity, const KoGePoint3d& to) = 0;
    // The drag is over: cancelled when nothing landed.
    virtual void endDrag(bool /*cancelled*/) {}

protected:
    KoGePoint3d m_point;
    KoGePoint3d m_cursor; // the last cursor point of the drag
    std::wstring m_kind;
};

// The grips of an entity class. The host's extension on KoDbEntity answers for its own classes;
// a module's class that has grips of its own registers an extension of its own.
class KoDbGripPointsPE : public KoRxObject {
public:
    KORX_DECLARE(KoDbGripPointsPE);
    // Appends the entity's grips for a view from viewDir; pixelSize is a pixel in drawing units
    // and gripSize the grips' size in pixels.
    virtual Kova::ErrorStatus getGripPoints(const KoDbEntity* entity, double pixelSize, int gripSize,
                                            const KoGeVector3d& viewDir,
                                            std::vector<std::unique_ptr<KoEdGripData>>& grips) const;
};

namespace kohost {

struct KoEdShownGrip {
    KoDbObjectId entity;
    std::unique_ptr<KoEdGripData> data;
};
// The grips of the current document's pick-first set, in the set's order (none while PICKFIRST
// or GRIPS is 0).
std::vector<KoEdShownGrip> selectionGrips();

// At Command:: a point that lands on a grip makes it hot and edits it; false when it does not.
bool gripAtCommandPrompt(const std::wstring& text);
// "~grip N" edits grip N of GRIPLIST; "~move" onto a grip hovers it. False for another event.
bool gripEventAtCommandPrompt(const std::wstring& name, const std::wstring& args);

// The cursor no longer rests on the grip it hovered (anything but a move at Command:, or a
// module unloading, whose grips go with it).
void endGripHover();

// GRIPLIST, the grip edit commands and the host's grips of its entity classes.
void registerGripCommands();

} // namespace kohost
