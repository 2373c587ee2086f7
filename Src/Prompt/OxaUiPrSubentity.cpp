/*
 * Runs a repeated single-point pick and keeps, for one object, the markers of the components
 * picked together with their pick points and directions. go() drives the loop: each pass selects
 * once, lets isValidSelectionAt() judge the result, then has retrievePickDataAt() read the host's
 * description list and add or take back a marker. The three pick arrays run in parallel, and
 * highlighting reads the marker array, so the order of changes to it matters. The static
 * adjustSelectionForPossibleOverlappingGraphics() works apart from the loop: it casts a ray
 * through the pick and may replace the markers passed to it with a single one.
 */
#include "Prompt/OxaUiPrSubentity.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDbDispProps.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbEntity.h"
#include "OxaDispComp.h"
#include "OxaDispRepMgr.h"
#include "OxaGsMarkerInfoMap.h"
#include "Prompt/OxaStreamDisplayResolveOverlappingGraphics.h"
#include "Utils/OxauCoordinates.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbExtents.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbViewport.h"
#include "ed/jig/KoEdView.h"
#include "ed/KovaVar.h"
#include "ed/select/KoEdSelectionSet.h"
#include "KoText.h"
#include "ge/KoGeTol.h"
#include "gs/KoGsManager.h"
#include "gs/KoGsView.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr unsigned int kMsgMissedPick = 11818;
constexpr unsigned int kMsgNotSinglePick = 11839;
constexpr unsigned int kMsgOtherObject = 11861;
// go() compares the host's error number with this after an error or an empty reply: any other
// value that can be read counts as a missed pick.
constexpr int kErrnoEmptyPick = 52;
// The host's code of a pick by a single point.
constexpr int kSinglePick = 1;

struct ReleaseList {
    void operator()(resbuf* rb) const { koutRelRb(rb); }
};
using ListPtr = std::unique_ptr<resbuf, ReleaseList>;

std::vector<KoGsMarker> asVector(const KoArray<std::int64_t>& markers)
{
    return std::vector<KoGsMarker>(markers.begin(), markers.end());
}

// The first marker that settles the question ends the search. A marker without a node answers
// false at once, even when later markers might belong to a hatch.
bool isSelectedComponentHatch(const OxaGsMarkerInfoTree* tree, const KoArray<std::int64_t>& markers)
{
    if (!tree)
        return false;
    for (std::int64_t marker : markers) {
        OxaGsMarkerInfoNode* node = tree->infoNodeForGsMarker(marker);
        if (!node)
            return false;
        if (auto* material = OxaGsMarkerMaterialDisplayCompInfoNode::cast(node)) {
            // Material nodes are judged by this code alone: 4, 5 and 6 count as a hatch, while 3
            // or 7 moves on to the next marker.
            const int code = material->componentCode();
            if (code >= 4 && code <= 6)
                return true;
            continue;
        }
        auto* comp = OxaGsMarkerDisplayCompInfoNode::cast(node);
        if (!comp)
            continue;
        KoDbObjectPointer<OxaDbDispProps> props(comp->displayPropsId(), KoDb::kForRead);
        if (props.openStatus() != Kova::eOk)
            continue;
        OxaRmCStringArray names;
        KoArray<OxaDispComp*> components;
        // The two arrays are read as parallel: the index found among the names picks the
        // component, hence the check against the component count below.
        props->getApplicableDisplayComponents(names, components);
        int found = -1;
        for (int i = 0; i < names.GetSize(); ++i)
            if (kohost::equalsNoCase(comp->componentName(), names[i].GetString())) {
                found = i;
                break;
            }
        // A component the properties do not list, or list without a component, is taken
        // for a hatch: its graphics cannot be told apart.
        if (found < 0 || found >= components.length() || !components[found] ||
            components[found]->isA() == OxaDispCompHatch::desc())
            return true;
    }
    return false;
}

bool isSelectedComponentWarningSymbol(const OxaGsMarkerInfoTree* tree, const KoArray<std::int64_t>& markers)
{
    if (!tree)
        return false;
    // One matching marker is enough here, and a marker without a node does not end the search as
    // it does for hatches.
    return std::any_of(markers.begin(), markers.end(), [&](std::int64_t m) {
        return tree->infoNodeForGsMarkerAndInfoType(m, OxaGsMarkerWarningSymbolInfoNode::desc(), true) != nullptr;
    });
}

KoGsView* currentGsView()
{
    int cvport = 0;
    Oxau::getSysVar(L"CVPORT", cvport);
    return kogsGetGsView(cvport, false);
}

// The viewport object decides when there is one; if it cannot be opened the answer is false,
// without asking the graphics view. The view is consulted only when the viewport id is null.
bool isPerspectiveModeActive()
{
    const KoDbObjectId vpId = koedGetCurViewportObjectId();
    if (!vpId.isNull()) {
        KoDbObjectPointer<KoDbViewport> vp(vpId, KoDb::kForRead);
        return vp.openStatus() == Kova::eOk && vp->isPerspectiveOn();
    }
    KoGsView* view = currentGsView();
    return view && view->isPerspective();
}

// Under perspective the line of sight differs from point to point, so it is taken from the pick
// towards the camera: camera (0,0,10) and pick (0,0,0) give (0,0,1). On false the direction is
// left as the caller set it.
bool getperspectiveViewDir(const KoGePoint3d& pickPoint, KoGeVector3d& direction)
{
    KoGsView* view = currentGsView();
    if (!view || !view->isPerspective())
        return false;
    direction = (view->position() - pickPoint).normal();
    return true;
}

// Ascending by marker; nodes of one marker end up in reverse input order.
void sortDispCompArrayByGsMarker(const std::vector<OxaGsMarkerDisplayCompInfoNode*>& nodes,
                                 std::vector<OxaGsMarkerDisplayCompInfoNode*>& ordered)
{
    // Each node goes before the first larger marker, thus behind its equals. Input A5, B3, C5 is
    // walked as C5, B3, A5 and ends as B3, C5, A5. The insertion relies on the output being empty
    // or already sorted.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        auto at = std::find_if(ordered.begin(), ordered.end(), [&](const OxaGsMarkerDisplayCompInfoNode* n) {
            return n->gsMarker() > (*it)->gsMarker();
        });
        ordered.insert(at, *it);
    }
}

} // namespace

OxaUiPrSubentity::OxaUiPrSubentity(const wchar_t* message, const wchar_t* keywords)
    : OxaUiPrEntitySet(message, keywords)
{
}

OxaUiPrSubentity::~OxaUiPrSubentity() = default;

// When on, an empty reply ends go() even before any object is fixed, with eNone. When off, such a
// reply prompts again until there is a main object.
Kova::ErrorStatus OxaUiPrSubentity::setAllowNone(bool on)
{
    m_allowNone = on;
    return Kova::eOk;
}

// When off, the first pick that is read successfully ends go(); when on, picking goes on until an
// empty reply, a keyword or another ending status.
Kova::ErrorStatus OxaUiPrSubentity::setAllowMultipleSelect(bool on)
{
    m_allowMultipleSelect = on;
    return Kova::eOk;
}

KoDbObjectId OxaUiPrSubentity::objectId() const
{
    return m_set.isEmpty() ? KoDbObjectId() : m_set[0];
}

// Works once: a main object set here or fixed by a pick cannot be exchanged. Set before go(), it
// makes picks on other objects fail with message 11861.
Kova::ErrorStatus OxaUiPrSubentity::setMainEntity(const KoDbObjectId& id)
{
    if (!m_mainEntity.isNull())
        return Kova::eInvalidInput;
    m_mainEntity = id;
    return Kova::eOk;
}

// An index out of range answers 0. Where the map has no custom marker for the stored one, the
// stored one is returned.
std::int64_t OxaUiPrSubentity::gsMarkerAt(int index) const
{
    if (index < 0 || index >= m_markers.length())
        return 0;
    const std::int64_t marker = m_markers[index];
    KoGsMarker custom = 0;
    if (OxaGsMarkerInfoMap::customGsMarkerForAutomaticGsMarker(kodbHostApplicationServices()->workingDatabase(),
                                                              objectId(), marker, custom))
        return custom;
    return marker;
}

// The translated list is a member rebuilt on each call, so a reference kept from an earlier call
// sees its contents change. With no picks the empty marker array itself is returned.
const KoArray<std::int64_t>& OxaUiPrSubentity::gsMarkers()
{
    if (m_markers.isEmpty())
        return m_markers;
    m_translatedMarkers.removeAll();
    for (int i = 0; i < m_markers.length(); ++i)
        m_translatedMarkers.append(gsMarkerAt(i));
    return m_translatedMarkers;
}

// Decides from the id's class without opening the object. An entry marked exact accepts that class
// alone, the others accept derived classes too; an empty list accepts nothing.
bool OxaUiPrSubentity::correctClass(const KoDbObjectId& id) const
{
    const KoRxClass* cls = id.objectClass();
    if (!cls || m_allowedClasses.isEmpty())
        return false;
    for (int i = 0; i < m_allowedClasses.length(); ++i) {
        const KoRxClass* allowed = m_allowedClasses.at(i);
        if (m_allowedClasses.exactOnly(i) ? cls == allowed : cls->isDerivedFrom(allowed))
            return true;
    }
    return false;
}

// Answers true even when nothing was drawn, so the result does not tell whether the object could
// be opened as an OxaDbEntity.
bool OxaUiPrSubentity::highlightMarkers(const KoDbObjectId& id, bool on) const
{
    if (m_markers.isEmpty())
        return true;
    KoDbObjectPointer<OxaDbEntity> entity(id, KoDb::kForRead);
    if (entity.openStatus() != Kova::eOk)
        return true;
    if (on)
        entity->highlightGsMarkers(asVector(m_markers));
    else
        entity->unhighlightGsMarkers(asVector(m_markers));
    return true;
}

bool OxaUiPrSubentity::doHighlight(const KoDbObjectId& id) { return highlightMarkers(id, true); }

bool OxaUiPrSubentity::doUnHighlight(const KoDbObjectId& id) { return highlightMarkers(id, false); }

void OxaUiPrSubentity::showWrongObjectTypeMessage() {}

// Accepts everything, so the refusal branch in go(), and with it showWrongObjectTypeMessage(),
// comes into play only through an override.
bool OxaUiPrSubentity::isValidSelectionAt(long) { return true; }

// Expects this order: list begin, method 1, object name, marker, list begin, a short, the pick
// point, then one more item. On true the list still belongs to the caller, who must release it; on
// false the output arguments are untouched.
bool OxaUiPrSubentity::retrieveResBuf(resbuf* list, std::int64_t& marker, KoGePoint3d& point, KoGeVector3d& vector)
{
    const resbuf* rb = list;
    // Steps forward only on a matching type. Once one step yields null, the chain below asks for
    // nothing further, so a method of 2 leaves the name and everything after it null.
    const auto next = [&](int type) {
        if (!rb || rb->restype != type)
            return static_cast<const resbuf*>(nullptr);
        const resbuf* at = rb;
        rb = rb->rbnext;
        return at;
    };
    const resbuf* open = next(KoRt::kListBegin);
    const resbuf* method = open ? next(KoRt::kShort) : nullptr;
    const resbuf* name = method && method->resval.rint == kSinglePick ? next(KoRt::kEName) : nullptr;
    const resbuf* gsMarker = name ? next(KoRt::kLong) : nullptr;
    const resbuf* pickOpen = gsMarker ? next(KoRt::kListBegin) : nullptr;
    const resbuf* pickKind = pickOpen ? next(KoRt::kShort) : nullptr;
    const resbuf* pickPoint = pickKind ? next(KoRt::kPoint3d) : nullptr;
    // An item must still follow the point, because the direction is read from it. It need not be a
    // point itself: another type gives the default direction (0,0,1).
    if (!pickPoint || !rb) {
        koutRelRb(list);
        Oxa::koutPrintf(GetOxaCoreAppName(), kMsgNotSinglePick);
        return false;
    }
    marker = gsMarker->resval.rlong;
    point = KoGePoint3d(pickPoint->resval.rpoint[0], pickPoint->resval.rpoint[1], pickPoint->resval.rpoint[2]);
    vector = rb->restype == KoRt::kPoint3d
                 ? KoGeVector3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2])
                 : KoGeVector3d(0, 0, 1);
    return true;
}

// The caller owns the list returned and has to release it. A list handed out by a failing call is
// released here.
resbuf* OxaUiPrSubentity::memberDescription(long index)
{
    kods_name ss = {0, 0};
    m_selSet.asPqlName(ss);
    resbuf* list = nullptr;
    if (koedSSNameXEx(&list, ss, static_cast<std::int32_t>(index), 2) != KoRes::kNorm) {
        koutRelRb(list);
        return nullptr;
    }
    return list;
}

KoDbObjectId OxaUiPrSubentity::memberId(long index)
{
    kods_name ss = {0, 0}, ename = {0, 0};
    m_selSet.asPqlName(ss);
    KoDbObjectId id;
    if (koedSSName(ss, static_cast<std::int32_t>(index), ename) != KoRes::kNorm || Oxa::enameToObjId(ename, id))
        return KoDbObjectId();
    return id;
}

// Picking works as a toggle: with markers 7 and 9 held, picking 7 leaves 9, and picking 7 again
// gives 9, 7. On false the picks are unchanged.
bool OxaUiPrSubentity::retrievePickDataAt(long index)
{
    resbuf* raw = memberDescription(index);
    if (!raw)
        return false;
    const KoDbObjectId id = memberId(index);
    if (id.isNull()) {
        koutRelRb(raw);
        Oxa::koutPrintf(GetOxaCoreAppName(), kMsgNotSinglePick);
        return false;
    }
    std::int64_t marker = -1;
    KoGePoint3d point;
    KoGeVector3d vector(0, 0, 0);
    // On failure retrieveResBuf() has released the list already, so releasing it here as well
    // would free it twice.
    if (!retrieveResBuf(raw, marker, point, vector))
        return false;
    koutRelRb(raw);

    if (!m_mainEntity.isNull()) {
        // A pick on another object is refused before the highlight or the arrays are touched.
        if (id != m_mainEntity) {
            Oxa::koutPrintf(GetOxaCoreAppName(), kMsgOtherObject);
            return false;
        }
    } else {
        m_mainEntity = id;
        m_set.removeAll();
        m_set.append(id);
    }
    // Must come before the arrays change: unhighlighting works from the current markers, and one
    // removed first would stay highlighted.
    doUnHighlight(m_mainEntity);
    int at = -1;
    if (m_markers.find(marker, at)) {
        // The same index leaves all three arrays, so that an index keeps naming one pick in
        // pickPointAt(), pickVectorAt() and gsMarkerAt().
        m_markers.removeAt(at);
        m_pickPoints.removeAt(at);
        m_pickVectors.removeAt(at);
    } else {
        m_validSubEntData = true;
        m_markers.append(marker);
        m_pickPoints.append(point);
        m_pickVectors.append(vector);
    }
    doHighlight(m_mainEntity);
    return true;
}

// Returns straight from the loop for a keyword or an allowed modeless interruption; every other
// ending sets stop and leaves through the common exit, which also takes the highlight off.
OxaUiPr::Status OxaUiPrSubentity::go()
{
    m_pickedKeyWord.Empty();
    m_set.removeAll();
    m_validSubEntData = false;
    getLockedLayers();
    getAllowableClassTypes();
    setDisallowPickfirstSet(true);
    cleanPickfirstSet();

    const FilterPtr filter(buildSelSetFilter());
    // Held in a local so that the text passed to the callback setup lives as long as the loop.
    const OxaRmCString keywords = keyWords();
    m_selSet.setKeywordCallback(keywords.GetString(), &OxaUiPrEntitySet::keywordCallback);
    m_selSet.setAllowSingleOnly(true, false);
    m_selSet.setAllAtPickBox(true);
    m_selSet.setTreatErrorAsNone(false);
    // These four rejections are switched off whatever the prompt's own settings say; objects are
    // judged after the pick instead.
    m_selSet.setFilterLockedLayers(false);
    m_selSet.setRejectNonCurrentSpace(false);
    m_selSet.setRejectPaperSpaceViewport(false);
    m_selSet.setRejectEntsNotInLongTransaction(false);

    int stop = OxaKovaSelSet::kCanceled;
    bool stopped = false;
    while (!stopped) {
        // Emptied on each pass, so that member 0 below is the pick just made.
        m_selSet.clear();
        // Reset before prompting so that a number left by an earlier failure is not taken for the
        // result of this pass.
        Oxau::setSysVar(KovaVar::adserr, 0);
        const int status = promptedSelect(filter.get());
        const bool keywordPicked = *keyWordPicked() != L'\0';
        bool emptyReply = false;
        switch (status) {
        case OxaKovaSelSet::kError:
            if (keywordPicked)
                return OxaUiPr::eKeyWord;
            emptyReply = true;
            break;
        case OxaKovaSelSet::kNone:
            emptyReply = true;
            break;
        case OxaKovaSelSet::kSelected:
            if (keywordPicked)
                return OxaUiPr::eKeyWord;
            if (!isValidSelectionAt(0)) {
                showWrongObjectTypeMessage();
                break;
            }
            // A pick that cannot be used, or multiple selection, leaves stopped false and the
            // prompt comes again.
            if (retrievePickDataAt(0) && !m_allowMultipleSelect) {
                stop = OxaKovaSelSet::kSelected;
                stopped = true;
            }
            break;
        case OxaKovaSelSet::kModeless:
            if (m_allowModeless)
                return OxaUiPr::eModeless;
            break;
        default:
            stop = status;
            stopped = true;
            break;
        }
        if (!emptyReply)
            continue;
        int errorNumber = 0;
        // Any number but 52, including the 0 set before the prompt, is reported as a miss and
        // prompts again. If the variable cannot be read, the reply counts as empty.
        if (Oxau::getSysVar(KovaVar::adserr, errorNumber) == Kova::eOk && errorNumber != kErrnoEmptyPick) {
            Oxa::koutPrintf(GetOxaCoreAppName(), kMsgMissedPick);
            continue;
        }
        // With a main object an empty reply means the user has finished, so it ends as a
        // selection; that holds for an object given through setMainEntity() too.
        if (m_allowNone) {
            stop = m_mainEntity.isNull() ? OxaKovaSelSet::kNone : OxaKovaSelSet::kSelected;
            stopped = true;
        } else if (!m_mainEntity.isNull()) {
            stop = OxaKovaSelSet::kSelected;
            stopped = true;
        }
    }
    // Only the highlight goes; the markers, points and directions stay for the caller to read.
    doUnHighlight(m_mainEntity);
    if (stop == OxaKovaSelSet::kSelected)
        return !m_set.isEmpty() || !m_mainEntity.isNull() ? OxaUiPr::eOk : OxaUiPr::eCancel;
    return stop == OxaKovaSelSet::kNone ? OxaUiPr::eNone : OxaUiPr::eCancel;
}

// Leaves the markers as they are unless the ray finds several candidates and the chosen one can be
// matched to a node of the tree.
void OxaUiPrSubentity::adjustSelectionForPossibleOverlappingGraphics(const KoDbObjectId& id,
                                                                     const KoGePoint3d& pickPoint,
                                                                     OxaGsMarkerInfoTree* tree,
                                                                     KoArray<std::int64_t>& markers)
{
    if (isSelectedComponentHatch(tree, markers) || isSelectedComponentWarningSymbol(tree, markers))
        return;
    // Without an object there is nothing to draw the ray through.
    if (id.isNull())
        return;
    KoGeVector3d viewDir = Oxau::viewDirForCurrentViewport();
    if (isPerspectiveModeActive())
        getperspectiveViewDir(pickPoint, viewDir);
    // Unit length is needed because the ray's length is passed separately.
    viewDir = viewDir.normal();

    double length = 0.0;
    {
        KoDbObjectPointer<KoDbEntity> entity(id, KoDb::kForRead);
        KoDbExtents extents;
        if (entity.openStatus() != Kova::eOk || entity->getGeomExtents(extents) != Kova::eOk)
            return;
        // The ray is scaled to the object: extents from (0,0,0) to (3,4,0) have a diagonal of 5
        // and give 500. Extents shrunk to a point give no usable ray and end the search below.
        length = 100.0 * extents.minPoint().distanceTo(extents.maxPoint());
    }
    if (length <= KoGeContext::gTol.equalPoint())
        return;
    KoDbDatabase* db = id.database();
    OxaBaseServices* services = OxaBaseServices::service();
    OxaDispRepMgr* mgr = services ? services->dispRepMgr(db) : nullptr;
    if (!mgr)
        return;

    OxaStreamDisplayResolveOverlappingGraphics stream(db);
    stream.setPickParams(pickPoint, viewDir, length);
    {
        KoDbObjectPointer<OxaDbDispRepConfig> config(mgr->viewConfigIdForCurrentVport(), KoDb::kForRead);
        if (config.openStatus() == Kova::eOk) {
            // Push and pop enclose the drawing as a pair; the pop runs even when the object could
            // not be opened.
            stream.pushViewParams(config.object());
            KoDbObjectPointer<KoDbEntity> entity(id, KoDb::kForRead);
            if (entity.openStatus() == Kova::eOk)
                stream.stream(entity.object(), true);
            stream.popViewParams();
        }
    }
    if (!stream.m_found)
        return;
    // The candidate count and the last occurrence are read only after this call. A single
    // candidate overlaps nothing, so the marker picked stands.
    stream.drawPickGraphics();
    if (stream.m_candidateCount <= 1 || stream.m_lastOccurrence < 0 || !tree)
        return;

    KoDbObjectId viewportId;
    int viewportNumber = 0;
    Oxau::getCurrentViewportInfo(viewportId, viewportNumber);
    std::vector<OxaGsMarkerDisplayCompInfoNode*> nodes, ordered;
    tree->collectNonViewportInfoNodesInViewport(viewportNumber, nodes);
    sortDispCompArrayByGsMarker(nodes, ordered);

    // Name and properties may fit several nodes, so matches are counted in marker order. If the
    // stream reports occurrence 2 and the matching nodes have markers 4 and 9, the result is 9
    // alone.
    const std::wstring lastName(stream.m_lastCompName.GetString());
    int occurrence = 0;
    for (const OxaGsMarkerDisplayCompInfoNode* node : ordered) {
        KoDbObjectId props = node->displayPropsId();
        std::wstring name = node->componentName();
        // Material nodes are compared by their own id and name instead of those of the display
        // component.
        if (const auto* material = OxaGsMarkerMaterialDisplayCompInfoNode::cast(node)) {
            props = material->objectIdFromOldId();
            name = material->name();
        }
        if (props != stream.m_lastDispPropsId || !kohost::equalsNoCase(name, lastName))
            continue;
        if (++occurrence == stream.m_lastOccurrence) {
            markers.removeAll();
            markers.append(node->gsMarker());
            return;
        }
    }
}
