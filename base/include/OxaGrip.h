// The base library's grip framework as the grip toolkits build on it: a grip being dragged and
// the point constraint that maps the cursor onto the grip's locus during the drag.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"
#include "rx/KoRxClass.h"

#include <cstdint>

class OxaGripDimSetValue;
class OxaStreamKova;

// One grip of an object: where the drag began, where it puts the grip now, and the grip's axes.
class OXABASE_EXPORT OxaGrip {
public:
    OxaGrip() = default;
    explicit OxaGrip(const KoDbObjectId& entId) : m_entId(entId) {}
    virtual ~OxaGrip() = default;

    const KoGePoint3d& basePoint() const { return m_basePoint; }
    bool isBasePointSet() const { return m_basePointSet; }
    void setBasePoint(const KoGePoint3d& p)
    {
        m_basePoint = p;
        m_basePointSet = true;
    }
    const KoGePoint3d& proposedPoint() const { return m_proposed; }
    void setProposedPoint(const KoGePoint3d& p) { m_proposed = p; }
    const KoGeVector3d& xDir() const { return m_xDir; }
    const KoGeVector3d& yDir() const { return m_yDir; }
    void setAxes(const KoGeVector3d& x, const KoGeVector3d& y)
    {
        m_xDir = x;
        m_yDir = y;
    }
    const KoDbObjectId& entId() const { return m_entId; }

private:
    KoDbObjectId m_entId;
    KoGePoint3d m_basePoint;
    bool m_basePointSet = false;
    KoGePoint3d m_proposed;
    KoGeVector3d m_xDir{1, 0, 0};
    KoGeVector3d m_yDir{0, 1, 0};
};

// Maps the cursor of a drag onto a locus. The framework records the raw cursor point
// (filterInputPoint) before it asks for process and draw; process reads that point, never its
// argument. The grip is not owned.
class OXABASE_EXPORT OxaGripConstraint : public KoRxObject {
    KORX_DECLARE(OxaGripConstraint);

    // Graphics types of pushGraphics: the guides of a free drag, and those of a point held at a
    // limit of its locus.
    enum GraphicsType { kGuide = 0, kAtLimit = 1 };
    // The colours of the two types.
    static constexpr std::int16_t kGuideColor = 8;
    static constexpr std::int16_t kLimitColor = 1;

    explicit OxaGripConstraint(OxaGrip* grip) : m_grip(grip) {}
    ~OxaGripConstraint() override = default;
    OxaGripConstraint(const OxaGripConstraint&) = delete;
    OxaGripConstraint& operator=(const OxaGripConstraint&) = delete;

    // The constrained point, written into the argument.
    virtual Kova::ErrorStatus process(KoGePoint3d& result) = 0;
    // Turns the grip's axes with the locus; the axes stay as they are by default.
    virtual Kova::ErrorStatus processGripXYAxes(KoGeVector3d& /*xDir*/, KoGeVector3d& /*yDir*/)
    {
        return Kova::eOk;
    }
    virtual Kova::ErrorStatus reorient(const KoGeVector3d& /*xDir*/, const KoGeVector3d& /*yDir*/)
    {
        return Kova::eOk;
    }
    // Guide graphics of the mapping.
    virtual Kova::ErrorStatus draw(OxaStreamKova* /*stream*/) { return Kova::eOk; }
    virtual void activate() { m_active = true; }
    virtual void deactivate() { m_active = false; }
    virtual void activateDraw() { m_drawActive = true; }
    virtual void deactivateDraw() { m_drawActive = false; }
    // The host's grip operation status (the drag starts, ends or is aborted).
    virtual void gripOpStatus(int /*status*/) {}
    // Constraints with inner locks (several loci the user switches between).
    virtual bool allInnerConstraintsInitialized() const { return true; }
    virtual void releaseInnerConstraints() {}
    virtual Kova::ErrorStatus switchConstraint(int /*index*/, const KoGeVector3d& /*offset*/)
    {
        return Kova::eOk;
    }
    // The grip's displacement from its base point for a value typed into the set value's hot
    // dimension, as this constraint's inner lock sees it; false (result zero) when it computes
    // none, and the dimension's own displacement counts.
    virtual bool calculateOffsetVec(OxaGripDimSetValue* /*setValue*/, double /*value*/,
                                    const KoGeVector3d& /*offset*/, KoGeVector3d& result)
    {
        result = KoGeVector3d(0, 0, 0);
        return false;
    }
    virtual void reset() {}
    // Records the unconstrained cursor point of the drag (world coordinates).
    virtual Kova::ErrorStatus filterInputPoint(const KoGePoint3d& rawPoint)
    {
        m_rawPoint = rawPoint;
        return Kova::eOk;
    }

    // Bracket the guide graphics of draw: the type's colour is in force in between.
    void pushGraphics(OxaStreamKova* stream, int type);
    void popGraphics(OxaStreamKova* stream);

    OxaGrip* grip() const { return m_grip; }
    const KoGePoint3d& rawPoint() const { return m_rawPoint; }
    bool isActive() const { return m_active; }
    bool isDrawActive() const { return m_drawActive; }

private:
    OxaGrip* m_grip;
    KoGePoint3d m_rawPoint;
    bool m_active = false;
    bool m_drawActive = false;
};
