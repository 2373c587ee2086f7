// The product's graphics stream. An entity's display becomes calls of the stream's primitive
// operations (streamWcs, streamArcWcs, ...) in world coordinates: the stream applies the
// pushed transforms first. Subclasses decide what a primitive becomes (screen graphics,
// entities of an explode, a pick test). The stream also carries the view being drawn (view
// direction, display configuration), the entity being drawn, the drawing properties and
// colour overrides, each as a stack: every push is undone by its pop.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoCmColor.h"
#include "db/KoDb.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"
#include "rx/KoRxObject.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class KoDbBlockTableRecord;
class KoDbDatabase;
class KoDbEntity;
class KoGeCompositeCurve3d;
class OxaDispComp;
class KoGeCurve2d;
class OxaDispCompHatch;
class OxaGeProfile;
class OxaDbDispRepConfig;
class OxaDbEntity;

// The drawing properties in force: what plain graphics of the stream are given.
struct OxaStreamProperties {
    std::wstring layer = L"0";
    KoCmColor color;
    std::wstring linetype = L"ByLayer";
    double linetypeScale = 1.0;
    KoDb::LineWeight lineWeight = KoDb::kLnWtByLayer;
    std::wstring plotStyleName; // empty: the drawing's default
};

class OXABASE_EXPORT OxaStreamKova : public KoRxObject {
    KORX_DECLARE(OxaStreamKova);

    // The entity kinds of streamed geometry.
    enum EntType { kNone = 0, kLine = 1, kArc = 2, kPolyline = 3, kPolygon = 4, kText = 5, kBlockRef = 6 };

    explicit OxaStreamKova(KoDbDatabase* db = nullptr);
    ~OxaStreamKova() override;

    KoDbDatabase* database() const { return m_db; }
    // Virtual: a stream may keep values that follow from its drawing (its coordinate system).
    virtual void setDatabase(KoDbDatabase* db) { m_db = db; }

    // Streams one entity: a product entity draws itself in the stream's view (pushed as the
    // current entity for the time), a plain one goes to streamEntity. With pushProps the
    // entity's own properties are in force while it draws. A null entity gives status 5.
    virtual Kova::ErrorStatus stream(KoDbEntity* entity, bool pushProps = true);

    // ---- the view ----
    void pushViewDir(const KoGeVector3d& dir);
    void popViewDir();
    // The view direction in the coordinates of the entity being drawn (the pushed direction
    // through the inverse insert transform), normalised; +Z (the top view) when nothing is
    // pushed.
    KoGeVector3d viewDir() const;
    // The display configuration of the view (opened by the caller, who keeps it open).
    void pushViewParams(OxaDbDispRepConfig* config);
    void popViewParams();
    OxaDbDispRepConfig* viewParams() const;
    // 0 screen, 2 export to a plain drawing, 3 conversion for the transmittal path. Starts at
    // the application's explode type.
    int explodeType() const { return m_explodeType; }
    void setExplodeType(int type) { m_explodeType = type; }
    // Whether marks meant only for the screen (arrows, tags) belong in what this stream makes:
    // never in exploded geometry, never on paper.
    virtual bool forScreen() const { return m_explodeType == 0 && streamEditorSymbolsAndMarkers(); }
    // Whether hatching is off for what this stream shows: on screen, while the drawing's
    // display manager has it switched off (fast orbiting). Exports and plots keep it.
    bool hatchSuppressed() const;
    // False for a stream that makes geometry of its own out of what is streamed: editing
    // symbols and markers would turn up in it.
    virtual bool streamEditorSymbolsAndMarkers() const { return true; }

    // ---- the entity and its properties ----
    void pushEnt(OxaDbEntity* entity);
    void popEnt();
    OxaDbEntity* currentEnt() const;
    OxaDbEntity* ent() const { return currentEnt(); }
    // The outermost entity being drawn (the one pushed first).
    OxaDbEntity* topEnt() const;
    // True while the entity of that id is being drawn (an entity that shows others uses it
    // to stop at one that shows itself again).
    bool isDrawing(KoDbObjectId id) const;
    // The properties an entity draws with (layer "0" and "by layer" for none).
    static OxaStreamProperties propertiesOf(const KoDbEntity* entity);
    void pushProperties(const KoDbEntity* entity);
    void pushProperties(const OxaStreamProperties& props);
    // What follows draws that display component, with the properties in force; popped by
    // popProperties like the other pushes.
    virtual void pushProperties(OxaDispComp* component);
    virtual void popProperties();
    // The number of properties pushed and not popped.
    int propertiesDepth() const { return static_cast<int>(m_propsDepth); }
    const OxaStreamProperties& properties() const;
    // Changes whenever the properties in force (the colour pushed included) may have: a stream
    // that keeps what it drew with knows them unchanged while it stays the same.
    std::uint64_t propertiesStamp() const { return m_propsStamp; }
    // The layer or the linetype of a table record for the primitives that follow (the
    // properties stay as they are for an id that does not open); each push is undone by its pop.
    void pushLayer(KoDbObjectId layerId);
    void popLayer();
    void pushLinetype(KoDbObjectId linetypeId);
    void popLinetype();
    // The records pushed last; null when none is pushed.
    KoDbObjectId pushedLayer() const { return m_layers.empty() ? KoDbObjectId() : m_layers.back(); }
    KoDbObjectId pushedLinetype() const { return m_linetypes.empty() ? KoDbObjectId() : m_linetypes.back(); }
    // A colour override for the primitives that follow (the properties' colour otherwise).
    void pushColor(std::int16_t colorIndex);
    void popColor();
    std::int16_t colorIndex() const;
    KoCmColor color() const;
    // A linetype scale and a line weight for the primitives that follow (the properties' own
    // otherwise); each push is undone by its pop.
    void pushLineTypeScale(double scale);
    void popLineTypeScale();
    double lineTypeScale() const;
    void pushLineWeight(int weight);
    void popLineWeight();
    KoDb::LineWeight lineWeight() const;

    // The render mode the primitives are meant for (0 wireframe, 1 shaded): hide and shade
    // regenerations push 1.
    void pushRenderMode(int mode);
    void popRenderMode();
    int renderMode() const;

    // ---- transforms ----
    // Pushed transforms compose: primitives reach the primitive operations as local x the
    // pushed transforms (outermost first) x the drawn point.
    void pushXform(const KoGeMatrix3d& xform);
    void popXform();
    // The transform from the block the entity lies in to the world: it does not move the
    // geometry, it turns the view direction into the block's coordinates.
    void pushInsertXform(const KoGeMatrix3d& xform);
    void popInsertXform();
    // The insert transform pushed last; identity when none is.
    KoGeMatrix3d insertXform() const;
    KoGeMatrix3d currentXform() const;

    // ---- drawing in model coordinates (what entities call) ----
    void line(const KoGePoint3d& from, const KoGePoint3d& to);
    void polyline(const KoGePoint3d* points, int count, bool closed = false);
    void polyline(const std::vector<KoGePoint3d>& points, bool closed = false)
    {
        polyline(points.data(), static_cast<int>(points.size()), closed);
    }
    // A filled area.
    void polygon(const std::vector<KoGePoint3d>& points);
    void arc(const KoGeCircArc3d& arc);
    void circle(const KoGePoint3d& center, double radius, const KoGeVector3d& normal = KoGeVector3d::kZAxis);
    void text(const KoGePoint3d& position, const KoGeVector3d& direction, double height,
              const wchar_t* string);
    // A filled area of a hatch component, bounded by the closed loop through the points
    // (model coordinates, in the plane of the normal); bulges (one per edge, may be null) turn
    // edges into arcs. Its boundary reaches the primitive operations.
    virtual void streamHatch(const KoGeVector3d& normal, OxaDispCompHatch* hatch, int count,
                             const KoGePoint3d* points, const double* bulges);
    // A filled area bounded by a profile curve (model coordinates).
    virtual void streamHatch(const KoGeCompositeCurve3d& profile, OxaDispCompHatch* hatch);
    // The area of a profile's rings (in the XY plane of xform): a solid fill (hatch type 3) as
    // filled polygons, another hatch as its boundary.
    void streamHatch(const OxaGeProfile& profile, OxaDispCompHatch* hatch, const KoGeMatrix3d& xform);
    // A reference to a block definition of the drawing, placed by xform.
    void blockRef(KoDbObjectId blockId, const KoGeMatrix3d& xform);
    // A line segment or an arc of the XY plane (other curves are left out).
    void stream(const KoGeCurve2d* curve);

    // ---- primitive operations, in world coordinates (what subclasses override) ----
    // By default a point list, a filled area's outline and an arc (as chords) all come down to
    // their segments through the two-point form, so a stream that only draws vectors needs to
    // override that one alone.
    virtual void streamWcs(const KoGePoint3d* points, int count, bool closed, EntType type,
                           const KoGeVector3d* normal);
    virtual Kova::ErrorStatus streamWcs(const KoGePoint3d& from, const KoGePoint3d& to);
    virtual void streamPolygonWcs(const KoGePoint3d* points, int count);
    virtual void streamArcWcs(const KoGeCircArc3d& arc);
    virtual void streamTextWcs(const KoGePoint3d& position, const KoGeVector3d& normal,
                               const KoGeVector3d& direction, double height, const std::wstring& string);
    virtual void streamBlockRefWcs(KoDbObjectId blockId, const KoGeMatrix3d& xform);
    // A plain entity: by default its display, recorded by the host and streamed as primitives.
    virtual void streamEntity(KoDbEntity* entity);

    // True when every push has been popped.
    bool isBalanced() const;

protected:
    // The last transform applied, after the pushed ones (identity unless a subclass sets it).
    void setLocalXform(const KoGeMatrix3d& xform) { m_local = xform; }
    // Exchanges the local and pushed transforms with the given ones: a subclass whose device
    // already carries a placement streams what lies under it with none of its own.
    void swapXforms(KoGeMatrix3d& local, std::vector<KoGeMatrix3d>& pushed)
    {
        std::swap(m_local, local);
        m_xforms.swap(pushed);
    }
    // Streams a block's contents placed by xform, which holds the stream's own transforms already:
    // those are set aside meanwhile, so that only `local` applies, and the contents see the view
    // as it lies in the block.
    void streamBlockContents(const KoDbBlockTableRecord& block, const KoGeMatrix3d& xform,
                             const KoGeMatrix3d& local);

private:
    void pushRecord(std::vector<KoDbObjectId>& stack, std::wstring OxaStreamProperties::*name, KoDbObjectId id);
    // The entry the next push fills: one popped before keeps its strings' room.
    OxaStreamProperties& nextProperties();
    void popRecord(std::vector<KoDbObjectId>& stack);

    KoGeMatrix3d m_local;
    KoDbDatabase* m_db = nullptr;
    int m_explodeType = 0;
    std::vector<KoGeVector3d> m_viewDirs;
    std::vector<OxaDbDispRepConfig*> m_configs;
    std::vector<OxaDbEntity*> m_ents;
    // The first m_propsDepth are pushed; those past them were popped and are kept for their room:
    // an explosion pushes and pops the properties of every object it draws.
    std::vector<OxaStreamProperties> m_props;
    std::size_t m_propsDepth = 0;
    std::uint64_t m_propsStamp = 0;
    std::vector<std::int16_t> m_colors;
    std::vector<double> m_ltScales;
    std::vector<KoDb::LineWeight> m_lineWeights;
    std::vector<KoGeMatrix3d> m_xforms;
    std::vector<KoGeMatrix3d> m_insertXforms;
    // The inverse of the insert transform viewDir last turned: the same for each object of a view.
    mutable KoGeMatrix3d m_invertedXform, m_inverse;
    mutable bool m_hasInverse = false;
    std::vector<int> m_renderModes;
    std::vector<KoDbObjectId> m_layers;
    std::vector<KoDbObjectId> m_linetypes;
};
