/*
 * Replays an entity through the base stream and measures its curves against a pick ray instead of
 * drawing them. The push and pop overrides keep stacks that say which display component is
 * current, and the curve overrides pass segments and arcs to checkForMinimumDistanceToRay. When a
 * curve wins there, the tops of the stacks are copied into the m_last members, which hold the
 * answer once streaming ends. The ray has to be set before streaming starts, since curves are
 * measured as they arrive.
 */
#include "Prompt/OxaStreamDisplayResolveOverlappingGraphics.h"

#include "App/OxaCoreApp.h"
#include "OxaDbDispProps.h"
#include "OxaDbEntity.h"
#include "OxaRxClassDecorator.h"
#include "OxaTol.h"
#include "db/KoDbObjectPointer.h"
#include "ge/KoGeCircArc3d.h"

#include <cmath>

namespace {

KoRxObject* makeOxaStreamDisplayResolveOverlappingGraphics()
{
    return new OxaStreamDisplayResolveOverlappingGraphics();
}

// Read at the time of use, so a change to the global tolerance takes effect at once.
double pointTol() { return KoGeContext::gTol.equalPoint(); }

} // namespace

OXACORE_RX_DEFINE_PROXY(OxaStreamDisplayResolveOverlappingGraphics, OxaStreamKova,
                        &makeOxaStreamDisplayResolveOverlappingGraphics, 70)

OxaRxClassDecorator gOxaDecoratorOxaStreamDisplayResolveOverlappingGraphics(
    L"OxaStreamDisplayResolveOverlappingGraphics", L"OxaStreamKova",
    &OxaStreamDisplayResolveOverlappingGraphics::rxInit, &OxaStreamDisplayResolveOverlappingGraphics::desc,
    &_hdllInstance, -1, -1);

// ---- pair counts ----

OxaOverlappingGraphicsDisplayCompInfoArray::~OxaOverlappingGraphicsDisplayCompInfoArray()
{
    // The entries were allocated in append and belong to this array.
    for (OxaOverlappingGraphicsDisplayCompInfo* info : m_infos)
        delete info;
}

bool OxaOverlappingGraphicsDisplayCompInfoArray::has(KoDbObjectId id, const OxaRmCString& name, int& index) const
{
    for (int i = 0; i < m_infos.length(); ++i) {
        if (m_infos[i]->m_dispPropsId == id && m_infos[i]->m_compName == name) {
            index = i;
            return true;
        }
    }
    return false;
}

// A known pair is counted up, and a new one starts at 1 through its constructor. Pushing the pairs
// P, Q, P returns the indexes 0, 1, 0 and leaves the counts 2 and 1.
int OxaOverlappingGraphicsDisplayCompInfoArray::append(KoDbObjectId id, const OxaRmCString& name)
{
    int index = -1;
    if (has(id, name, index)) {
        ++m_infos[index]->m_count;
        return index;
    }
    return m_infos.append(new OxaOverlappingGraphicsDisplayCompInfo(id, name));
}

OxaOverlappingGraphicsDisplayCompInfo* OxaOverlappingGraphicsDisplayCompInfoArray::getAt(int index) const
{
    return index >= 0 && index < m_infos.length() ? m_infos[index] : nullptr;
}

// ---- the stream ----

OxaStreamDisplayResolveOverlappingGraphics::OxaStreamDisplayResolveOverlappingGraphics() { commonInit(); }

OxaStreamDisplayResolveOverlappingGraphics::OxaStreamDisplayResolveOverlappingGraphics(KoDbDatabase* db)
    : OxaStreamKova(db)
{
    commonInit();
}

OxaStreamDisplayResolveOverlappingGraphics::~OxaStreamDisplayResolveOverlappingGraphics() = default;

void OxaStreamDisplayResolveOverlappingGraphics::commonInit()
{
    m_candidateCount = 0;
    m_rayOrigin = KoGePoint3d::kOrigin;
    m_viewDir = KoGeVector3d(0, 0, 0);
    m_pickPoint = KoGePoint3d::kOrigin;
    // Starting at infinity makes the first measured curve the nearest so far.
    m_leastRayDistance = OxaTol::sInfinity;
    m_leastDepth = OxaTol::sInfinity;
    m_lastDispPropsId = KoDbObjectId();
    m_lastCompIndex = -1;
    m_lastCompName = OxaRmCString();
    m_lastOccurrence = -1;
    m_found = false;
}

void OxaStreamDisplayResolveOverlappingGraphics::setPickParams(const KoGePoint3d& pickPoint, const KoGeVector3d& viewDir,
                                                               double distance)
{
    m_viewDir = viewDir;
    m_pickPoint = pickPoint;
    // The view direction is used at its given length, so `distance` is a true distance only for a
    // unit vector. Pick point (0,0,0), direction (0,0,1) and distance 100 put the origin at
    // (0,0,100), with the ray running along (0,0,-1).
    m_rayOrigin = pickPoint + viewDir * distance;
    m_pickRay.set(m_rayOrigin, -viewDir);
}

Kova::ErrorStatus OxaStreamDisplayResolveOverlappingGraphics::stream(KoDbEntity* entity, bool)
{
    // The caller's flag is ignored, and the base class is always told to push the properties.
    return OxaStreamKova::stream(entity, true);
}

// A null component, or one without a parent, is still pushed, with a null id, index -1 and an
// empty name, so that its pop has something to remove. A false result leaves the stacks untouched,
// and the caller must then not pop.
bool OxaStreamDisplayResolveOverlappingGraphics::pushDispCompInfo(OxaDispComp* component)
{
    KoDbObjectId id;
    std::int32_t index = -1;
    OxaRmCString name;
    if (component) {
        if (!component->isVisible())
            return false;
        if (KoDbObject* parent = component->dbParent()) {
            const OxaDbDispProps* props = OxaDbDispProps::cast(parent);
            if (!props)
                return false;
            OxaRmCStringArray names;
            KoArray<OxaDispComp*> comps;
            // The properties are read open when the object draws from an open one, closed otherwise.
            KoDbObject* opened = nullptr;
            if (props->isReadEnabled()) {
                props->getApplicableDisplayComponents(names, comps);
            } else if (kodbOpenObject(opened, props->objectId(), KoDb::kForRead) == Kova::eOk) {
                if (const OxaDbDispProps* read = OxaDbDispProps::cast(opened))
                    read->getApplicableDisplayComponents(names, comps);
                opened->close();
            }
            for (int i = 0; i < comps.length() && i < names.GetSize(); ++i) {
                // The component is recognised by its address. If none matches, the neutral values
                // set at the top are pushed.
                if (comps[i] == component) {
                    id = props->objectId();
                    index = i;
                    name = names[i];
                    break;
                }
            }
        }
    }
    // The three stacks grow and shrink together, so their tops describe the same component. The
    // pair count is not lowered by a pop and so keeps a running number of pushes.
    m_dispPropsStack.append(id);
    m_compIndexStack.append(index);
    m_compNameStack.append(name);
    m_pairCounts.append(id, name);
    return true;
}

void OxaStreamDisplayResolveOverlappingGraphics::popDispCompInfo()
{
    if (!m_dispPropsStack.isEmpty())
        m_dispPropsStack.removeLast();
    if (!m_compIndexStack.isEmpty())
        m_compIndexStack.removeLast();
    if (!m_compNameStack.isEmpty())
        m_compNameStack.removeLast();
}

KoDbObjectId OxaStreamDisplayResolveOverlappingGraphics::currDispPropsId() const
{
    return m_dispPropsStack.isEmpty() ? KoDbObjectId() : m_dispPropsStack.last();
}

int OxaStreamDisplayResolveOverlappingGraphics::currCompIndex() const
{
    return m_compIndexStack.isEmpty() ? -1 : m_compIndexStack.last();
}

OxaRmCString OxaStreamDisplayResolveOverlappingGraphics::currCompName() const
{
    return m_compNameStack.isEmpty() ? OxaRmCString() : m_compNameStack.last();
}

void OxaStreamDisplayResolveOverlappingGraphics::pushProperties(OxaDispComp* component)
{
    const bool pushed = pushDispCompInfo(component);
    OxaStreamKova::pushProperties(component);
    // The depth is read after the base push, and popProperties compares it before the base pop, so
    // both see the same value. If a component push reaches depth 2 and an entity push then reaches
    // 3, the pop at 3 leaves this record alone and the pop at 2 takes it off.
    m_compPushes.append(CompPush{propertiesDepth(), pushed});
}

void OxaStreamDisplayResolveOverlappingGraphics::popProperties()
{
    // Only the pop of a component push takes the component off: an entity's own properties
    // push left nothing on the component stacks.
    if (!m_compPushes.isEmpty() && m_compPushes.last().depth == propertiesDepth()) {
        // A refused component has a record but no stack entry; popping here anyway would remove
        // the enclosing component.
        if (m_compPushes.last().pushed)
            popDispCompInfo();
        m_compPushes.removeLast();
    }
    // This comes last because the test above needs the depth from before the pop.
    OxaStreamKova::popProperties();
}

void OxaStreamDisplayResolveOverlappingGraphics::streamHatch(const KoGeVector3d& normal, OxaDispCompHatch* hatch,
                                                             int count, const KoGePoint3d* points,
                                                             const double* bulges)
{
    // The hatch is made current around the base call, so curves that call sends to the overrides
    // here are credited to the hatch.
    const bool pushed = pushDispCompInfo(hatch);
    OxaStreamKova::streamHatch(normal, hatch, count, points, bulges);
    if (pushed)
        popDispCompInfo();
}

// A hatch given as a composite curve takes no part in the measurement.
void OxaStreamDisplayResolveOverlappingGraphics::streamHatch(const KoGeCompositeCurve3d&, OxaDispCompHatch*) {}

void OxaStreamDisplayResolveOverlappingGraphics::streamWcs(const KoGePoint3d* points, int count, bool closed,
                                                           EntType, const KoGeVector3d*)
{
    if (!points || count < 2)
        return;
    // Polylines reach the ray test edge by edge.
    const int edges = closed && count > 2 ? count : count - 1;
    const double tol = pointTol();
    // The modulo joins the last point to the first: four closed points give four edges, four open
    // ones give three. Two closed points give one edge, as a second would only retrace it.
    for (int i = 0; i < edges; ++i) {
        const KoGePoint3d& a = points[i];
        const KoGePoint3d& b = points[(i + 1) % count];
        // Edges shorter than the tolerance are skipped as they have no reliable direction;
        // comparing squares avoids a root.
        if ((b - a).lengthSqrd() < tol * tol)
            continue;
        checkForMinimumDistanceToRay(KoGeLineSeg3d(a, b));
    }
}

void OxaStreamDisplayResolveOverlappingGraphics::streamArcWcs(const KoGeCircArc3d& arc)
{
    checkForMinimumDistanceToRay(arc);
}

// d is the gap between curve and ray, and depth is how far the curve's nearest point lies from the
// ray's origin. The gap decides first and depth only breaks ties. Gaps 0, 0, 5 with depths 10, 8,
// 1 leave the second curve as winner and a candidate count of 2.
void OxaStreamDisplayResolveOverlappingGraphics::checkForMinimumDistanceToRay(const KoGeCurve3d& curve)
{
    const double tol = pointTol();
    KoGePoint3d onRay;
    const KoGePoint3d nearest = curve.closestPointTo(m_pickRay, onRay);
    const double d = nearest.distanceTo(onRay);
    const double depth = m_rayOrigin.distanceTo(nearest);
    // The tie test must come before the smaller-than test, so that a gap smaller by less than the
    // tolerance joins the tie instead of restarting the count.
    if (std::fabs(d - m_leastRayDistance) <= tol) {
        // At equal depth the curve drawn later wins. A deeper one changes no result but is still
        // counted as a candidate.
        if (depth < m_leastDepth || std::fabs(depth - m_leastDepth) <= tol) {
            m_leastDepth = depth;
            setLastDrawnDisplayCompInfo();
            m_found = true;
        }
        ++m_candidateCount;
    } else if (d < m_leastRayDistance) {
        m_leastRayDistance = d;
        // Depth is replaced even when it grows, because the earlier curves are no longer in the
        // running.
        m_leastDepth = depth;
        setLastDrawnDisplayCompInfo();
        m_found = true;
        m_candidateCount = 1;
    }
}

// Reads the tops of the stacks, so it must run while the component that drew the curve is still
// pushed.
void OxaStreamDisplayResolveOverlappingGraphics::setLastDrawnDisplayCompInfo()
{
    m_lastDispPropsId = currDispPropsId();
    m_lastCompIndex = currCompIndex();
    m_lastCompName = currCompName();
    int index = -1;
    // The count at this moment tells which push of the pair drew the curve: 2 means the second. If
    // the pair is not found, the earlier occurrence stays.
    if (m_pairCounts.has(m_lastDispPropsId, m_lastCompName, index))
        m_lastOccurrence = m_pairCounts.getAt(index)->m_count;
}
