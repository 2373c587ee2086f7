// The base library's grip framework as the grip toolkits build on it: a grip being dragged and
// the point constraint that maps the cursor onto the grip's locus during the drag.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "OxaGripAdditionalGraphics.h"
#include "OxaRefPtr.h"
#include "db/KoDbGripOperations.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"
#include "rx/KoRxClass.h"

#include <cstdint>
#include <memory>
#include <vector>

class KoGiViewportDraw;
class OxaDbEntity;
class OxaEditStateGrip;
class OxaGrip;
class OxaGripConstraint;
class OxaGripDimensions;
class OxaGripDimSetValue;
class OxaGripFactory;
class OxaStreamKova;

// What the framework needs to know of a grip class: how the grip turns with its object, from
// which view directions it shows, its number among the object's grips, its flag word and the
// display representations whose objects offer it.
class OXABASE_EXPORT OxaGripData {
public:
    OxaGripData(int reorientationType, int viewDirVisibilityType, int gripNumber, std::uint32_t flags)
        : m_reorient(reorientationType), m_visibility(viewDirVisibilityType), m_number(gripNumber), m_flags(flags)
    {
    }
    int reorientationType() const { return m_reorient; }
    int viewDirVisibilityType() const { return m_visibility; }
    int gripNumber() const { return m_number; }
    std::uint32_t flags() const { return m_flags; }
    // Whether the grip is shown per viewport (annotative objects differ between viewports).
    bool isPerViewport() const { return m_perViewport; }
    void setIsPerViewport(bool on) { m_perViewport = on; }
    std::vector<KoRxClass*>& dispRepClasses() { return m_dispReps; }
    const std::vector<KoRxClass*>& dispRepClasses() const { return m_dispReps; }

private:
    int m_reorient;
    int m_visibility;
    int m_number;
    std::uint32_t m_flags;
    bool m_perViewport = false;
    std::vector<KoRxClass*> m_dispReps;
};

// The drawn shape of a grip.
class OXABASE_EXPORT OxaGripGlyph {
public:
    OxaGripGlyph(OxaGrip* grip, int glyphType, int color, int brightness)
        : m_grip(grip), m_type(glyphType), m_color(color), m_brightness(brightness)
    {
    }
    OxaGrip* grip() const { return m_grip; }
    int glyphType() const { return m_type; }
    int color() const { return m_color; }
    int brightness() const { return m_brightness; }

private:
    OxaGrip* m_grip;
    int m_type;
    int m_color;
    int m_brightness;
};

// One grip of an object: where the drag began, where it puts the grip now, and the grip's axes.
// The framework calls the virtual operations as the host hovers, clicks, drags and draws the
// grip; each default does nothing and reports success.
class OXABASE_EXPORT OxaGrip : public KoRxObject {
    KORX_DECLARE(OxaGrip);

    OxaGrip() = default;
    explicit OxaGrip(const KoDbObjectId& entId) : m_entId(entId) {}
    // A grip the factory made for the entity (either may be null).
    OxaGrip(OxaGripFactory* factory, const OxaDbEntity* entity);
    ~OxaGrip() override;
    OxaGrip(const OxaGrip&) = delete;
    OxaGrip& operator=(const OxaGrip&) = delete;

    // One step of a drag: the entity (open for write) follows the grip by delta.
    virtual Kova::ErrorStatus move(OxaDbEntity* entity, const KoGeVector3d& delta);
    // The grip was clicked: a KoDbGripOperations::ReturnValue.
    virtual int hotGrip(OxaDbEntity* entity);
    // Draws the grip's glyph at its base point in one viewport.
    virtual void viewportDraw(KoGiViewportDraw* vd, const KoDbObjectId& entId);
    virtual const wchar_t* toolTip();
    virtual void dragStatus(OxaDbEntity* entity, KoDbGripOperations::GripStatus status);
    virtual OxaGripData* gripData();
    // What the grip draws besides itself while hovered or dragged; size is the glyph size. By
    // default its additional graphics object, made at the first call.
    virtual void drawAdditionalGraphics(OxaStreamKova* stream, KoDbGripOperations::DrawType type, double size);
    // The grip's own data, made at the first call with neutral values and kept with the grip.
    virtual OxaGripData* getGripDataToChange();
    // The runtime class of the additional graphics the framework makes for the grip
    // (an OxaGripAdditionalGraphics); null for none.
    virtual KoRxClass* additionalGraphicsDrawObject();

    // Whether the grip shows for a view from that direction, by its data's view-direction
    // visibility type: 1 only when the view looks along the normal of the grip's axes, 2 not
    // when the view looks edge-on at their plane, any other type (or no data) always. Axes
    // without a normal show from everywhere.
    bool isVisible(const KoGeVector3d& viewDir);

    // The grip's additional graphics: made from additionalGraphicsDrawObject and initialised
    // with the entity on first use; kept and deleted with the grip. Null when the grip names
    // no class, the class makes no additional graphics or its init fails.
    OxaGripAdditionalGraphics* additionalGraphics() const { return m_addnGraphics.get(); }
    OxaGripAdditionalGraphics* makeAdditionalGraphics(const OxaDbEntity* entity);
    // Draws the additional graphics when they work with that draw type; true when they drew.
    bool drawAdditionalGraphicsObject(OxaStreamKova* stream, KoDbGripOperations::DrawType type);

    OxaGripFactory* factory() const { return m_factory; }
    const OxaRefPtr<OxaGripGlyph>& glyph() const { return m_glyph; }
    void setGlyph(const OxaRefPtr<OxaGripGlyph>& glyph) { m_glyph = glyph; }
    // The edit state of the grip's entity: setCurrentEditState takes the state over (and
    // deletes it when it cannot be registered); both answer the edit-state manager's status.
    Kova::ErrorStatus setCurrentEditState(OxaEditStateGrip* state);
    Kova::ErrorStatus removeEditState();
    // The point constraint of the grip's drag, owned by the grip (null: the grip follows the
    // cursor). Setting one deletes the one before.
    OxaGripConstraint* constraint() const { return m_constraint.get(); }
    void setConstraint(OxaGripConstraint* constraint);
    // The grip's dimension sets, owned by the grip.
    void appendDimensions(OxaGripDimensions* dims);
    int numDimensions() const { return static_cast<int>(m_dims.size()); }
    // Null for an index out of range.
    OxaGripDimensions* dimension(int index) const;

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
    // The direction the framework offers for repositioning the grip, and whether the grip is
    // held to it.
    const KoGeVector3d& repositionDir() const { return m_repositionDir; }
    bool isRepositionDirLocked() const { return m_repositionLocked; }
    void setRepositionDir(const KoGeVector3d& dir, bool locked)
    {
        m_repositionDir = dir;
        m_repositionLocked = locked;
    }
    const KoDbObjectId& entId() const { return m_entId; }

protected:
    // The data getGripDataToChange made (null before).
    std::unique_ptr<OxaGripData>& ownGripData() { return m_gripData; }

private:
    KoDbObjectId m_entId;
    OxaGripFactory* m_factory = nullptr;
    OxaRefPtr<OxaGripGlyph> m_glyph;
    std::unique_ptr<OxaGripData> m_gripData;
    std::vector<OxaGripDimensions*> m_dims;
    std::unique_ptr<OxaGripAdditionalGraphics> m_addnGraphics;
    std::unique_ptr<OxaGripConstraint> m_constraint;

    KoGePoint3d m_basePoint;
    bool m_basePointSet = false;
    KoGePoint3d m_proposed;
    KoGeVector3d m_xDir{1, 0, 0};
    KoGeVector3d m_yDir{0, 1, 0};
    KoGeVector3d m_repositionDir{0, 0, 0};
    bool m_repositionLocked = false;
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
    // Constraints with inner locks (several loci the user switches between). One without them
    // answers switchConstraint with eNotApplicable.
    virtual bool allInnerConstraintsInitialized() const { return true; }
    virtual void releaseInnerConstraints() {}
    virtual Kova::ErrorStatus switchConstraint(int /*index*/, const KoGeVector3d& /*offset*/)
    {
        return Kova::eNotApplicable;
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
