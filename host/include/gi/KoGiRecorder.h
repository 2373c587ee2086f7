// The host's draw contexts: a recorder that keeps every primitive drawn, with
// the traits in force and in world coordinates (model transforms applied).
// Temporary graphics, explode, hit testing, extents and plotting all read the
// same recording.
#pragma once

#include "gi/KoGiDrawable.h"
#include "gi/KoGiWorldDraw.h"

class KoDbEntity;

#include <memory>
#include <string>
#include <vector>

namespace kohost {

enum class KoGiPrimitiveKind {
    Polyline, // points, open
    Polygon,  // points, closed (filled when the traits say so)
    Arc,      // arc (a full circle for circle()), arcType closes it
    Text,
    Shell, // points + faces
    Mesh,  // points, rows x columns
    Xline, // points[0] and a second point
    Ray,   // points[0] (origin) and a point it passes through
};

struct KoGiTextData {
    KoGePoint3d position;
    KoGeVector3d normal{0, 0, 1};
    KoGeVector3d direction{1, 0, 0};
    double height = 1.0;
    double widthFactor = 1.0;
    double oblique = 0.0;
    std::wstring string;
};

struct KoGiPrimitive {
    KoGiPrimitiveKind kind = KoGiPrimitiveKind::Polyline;
    KoGiTraitsState traits;
    std::vector<KoGePoint3d> points;
    std::vector<std::int32_t> faces;
    std::uint32_t rows = 0, columns = 0;
    KoGeCircArc3d arc;
    KoGiArcType arcType = kKoGiArcSimple;
    KoGiTextData text;
    KoGsMarker baseMarker = -1; // polyline: segment i has marker base + i when >= 0
    // The innermost drawable being drawn (null for a database entity), how
    // deep it is nested (0 top), and the outermost object of the drawable path
    // that has an id: the entity a pick of this primitive picks.
    const KoGiDrawable* drawable = nullptr;
    int depth = 0;
    KoDbObjectId entityId;
    // The traits in force where each enclosing entity or drawable began its nested
    // draw, outermost first (empty at the top): what "by block" and layer "0"
    // resolve against.
    std::vector<KoGiTraitsState> enclosing;
};

using KoGiRecording = std::vector<KoGiPrimitive>;

// A link of the drawable path of a draw: the object's id (null for a
// drawable that is not a database object) and the drawable (null for an entity).
struct KoGsDrawableLink {
    KoDbObjectId id;
    KoGiDrawable* drawable = nullptr;
};

class KoGiRecorder {
public:
    explicit KoGiRecorder(KoGiRegenType regenType = kKoGiStandardDisplay, KoDbDatabase* db = nullptr);
    ~KoGiRecorder();
    KoGiRecorder(const KoGiRecorder&) = delete;
    KoGiRecorder& operator=(const KoGiRecorder&) = delete;

    KoGiWorldDraw* worldDraw();
    // Viewport draws see view() as their viewport.
    KoGiViewportDraw* viewportDraw();
    KoGiViewport& viewport();
    void setView(const KoGiViewFrame& frame, std::uint16_t viewportId = 1);
    // Draws for a graphics-system view: its frame becomes the viewport's.
    void setGsView(KoGsView* view);
    // The id a viewport draw reports for its viewport object.
    void setViewportObjectId(KoDbObjectId id);

    // Draws a drawable the way the host does: its own traits, world draw,
    // then a viewport draw when the world draw leaves it unfinished.
    void draw(KoGiDrawable* drawable);
    // An entity draws with its own colour, layer, linetype and lineweight; an
    // invisible one draws nothing.
    void draw(KoDbEntity* entity);

    const KoGiRecording& recording() const;
    KoGiRecording takeRecording();
    void clear();

    // The traits the next primitive gets.
    KoGiTraitsState& traits();
    void setRegenType(KoGiRegenType type);
    void setDragging(bool dragging);
    void setRegenAbort(bool abort);
    // The draws' context says they are for a plot, not the screen.
    void setPlotGeneration(bool plot);
    // Chord deviation for curves handed back by deviation(); 0 lets the
    // recorder choose one from the view.
    void setDeviation(double deviation);
    // Number of model transforms pushed and not popped (0 when balanced).
    int transformDepth() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

// Sets the entity's colour, layer, linetype, linetype scale and lineweight as traits.
void setEntityTraits(KoGiSubEntityTraits& traits, const KoDbEntity* entity);
// Draws an entity nested in another's world draw (a block's entities): with
// its own traits, restored afterwards. Answers the entity's worldDraw.
bool drawEntity(KoGiWorldDraw* wd, KoDbEntity* entity);
// The drawable path of a host draw, outermost first; false for other draws.
bool getDrawablePath(const KoGiCommonDraw* draw, KoArray<KoGsDrawableLink>& links);

// The bounding box of the recording; xlines and rays have no extents.
KoGeExtents3d extentsOf(const KoGiRecording& recording);

// A primitive as it appears in a view: device-coordinate outlines (pixels, y
// down) with the primitive's traits.
struct KoGiProjected {
    const KoGiPrimitive* source = nullptr;
    int index = 0;                               // into the recording
    std::vector<std::vector<KoGePoint2d>> paths; // polylines in pixels
    bool closed = false;                         // paths are closed outlines
    bool filled = false;                         // closed and to be filled
    // Text: baseline start, baseline angle (radians, counter-clockwise on
    // screen), height in pixels, and the string.
    bool isText = false;
    KoGePoint2d textPosition;
    double textAngle = 0.0, textHeight = 0.0, textWidthFactor = 1.0;
    std::wstring textString;
};

// Curves are flattened to within chordPixels; unbounded lines are clipped to
// the screen. Primitives entirely behind a perspective camera are left out.
std::vector<KoGiProjected> projectToView(const KoGiRecording& recording, const KoGiViewFrame& view,
                                         double chordPixels = 0.25);

struct KoGiHit {
    bool hit = false;
    int index = -1;        // the nearest primitive, -1 for an empty recording
    double distance = 0.0; // in drawing units of the view plane
};

// The primitive nearest the pick point in the view, and whether it lies
// within the aperture (drawing units in the view plane). Text and filled
// areas count as hit from inside.
KoGiHit hitTest(const KoGiRecording& recording, const KoGePoint3d& pickPoint, const KoGiViewFrame& view,
                double aperture);

// The host's text model: a fixed advance of 0.6 x height x width factor per
// character; the box runs from the baseline to the height, slanted by the
// oblique angle. Corners counter-clockwise from the insertion point.
void textBox(const KoGiTextData& text, KoGePoint3d corners[4]);

} // namespace kohost
