/*
 * Asks for two opposite corners with a single dynamic point prompt that follows itself until
 * onOk() has both. Points arrive in world coordinates, are flattened into the selection space and
 * kept there in m_corners; while the second is dragged, onDraw() rebuilds a rubber polyline from
 * them. Once two distinct corners are accepted, the box is carried back to world coordinates as
 * the result. The matrices are read at construction, so a later change of UCS, elevation or view
 * needs setCoordMatrix() again.
 */
#include "Prompt/OxaUiPromptRectangle.h"

#include "App/OxaCoreApp.h"
#include "OxaGeBoundBox2d.h"
#include "OxaStreamKova.h"
#include "Utils/OxauCoordinates.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/entities/KoDbPolyline.h"
#include "ed/jig/KoEdView.h"
#include "ge/KoGeTol.h"
#include "gs/KoGsManager.h"

namespace {

// Accept three-dimensional coordinates; any blank ends the input.
constexpr int kCornerControls = 640;

} // namespace

OxaUiPromptRectangle::OxaUiPromptRectangle(const OxaRmCString& firstMessage, const OxaRmCString& secondMessage,
                                           SelectionSpace space)
    : m_cornerPrompt(firstMessage.GetString(), L"", this), m_options(GetOxaCoreAppName()),
      m_firstMessage(firstMessage), m_secondMessage(secondMessage), m_space(space)
{
    // Runs in the body because it needs the messages, options and corner array already
    // constructed.
    init();
}

OxaUiPromptRectangle::OxaUiPromptRectangle(SelectionSpace space)
    : OxaUiPromptRectangle(OxaRmCString(GetOxaCoreAppName(), 11933), OxaRmCString(GetOxaCoreAppName(), 11934), space)
{
}

OxaUiPromptRectangle::OxaUiPromptRectangle(const OxaRmCString& firstMessage, const OxaRmCString& secondMessage,
                                           const wchar_t* optionsModule)
    : m_cornerPrompt(firstMessage.GetString(), L"", this), m_options(optionsModule), m_firstMessage(firstMessage),
      m_secondMessage(secondMessage), m_space(kUcs)
{
    init();
}

OxaUiPromptRectangle::~OxaUiPromptRectangle() { removeRectangle(); }

void OxaUiPromptRectangle::init()
{
    // The prompt is its own successor after an accepted point, which is how one prompt asks both
    // corners; null after a cancel ends the sheet. Only onOk() breaks the repetition.
    addPrompt(&m_cornerPrompt, &m_cornerPrompt, nullptr);
    m_cornerPrompt.setUserInputControls(kCornerControls);
    setCoordMatrix();
    setPromptKeywords();
}

void OxaUiPromptRectangle::setCoordMatrix()
{
    // Only the pair of matrices for the chosen space is filled, so ucsToWcs() and wcsToUcs() have
    // a meaning in kUcs only, dcsToWcs() and wcsToDcs() in the display space only.
    if (m_space == kUcs) {
        Oxau::getUcsToWcsOffsetByElevation(m_ucsToWcs, kodbHostApplicationServices()->workingDatabase());
        m_wcsToUcs = m_ucsToWcs.inverse();
        return;
    }
    int cvport = 0;
    Oxau::getSysVar(L"CVPORT", cvport);
    if (KoGsView* view = kogsGetGsView(cvport, false)) {
        m_wcsToDcs = view->viewingMatrix();
        m_dcsToWcs = m_wcsToDcs.inverse();
        return;
    }
    // No view of that viewport yet: a temporary one with its parameters serves.
    KoGsManager* manager = kogsGetGsManager();
    KoGsKernel* factory = manager ? manager->gsClassFactory() : nullptr;
    // Without a factory, or a view from it, the display matrices keep the values they had.
    if (!factory)
        return;
    KoGsClientViewInfo info;
    info.viewportId = cvport;
    info.viewportObjectId = koedGetCurViewportObjectId();
    KoGsView* view = factory->createView(&info);
    if (!view)
        return;
    // Must come before the matrix is read: the new view takes the viewport's parameters from this
    // call.
    kogsGetViewParameters(cvport, view);
    m_wcsToDcs = view->viewingMatrix();
    m_dcsToWcs = m_wcsToDcs.inverse();
    // Both matrices are held by value by now, so the temporary view can go; the view found by
    // kogsGetGsView above is not ours to delete.
    factory->deleteView(view);
}

void OxaUiPromptRectangle::setPromptKeywords()
{
    // keyWords stays empty for the second corner, so the setKeyWords call at the end also
    // withdraws the options offered with the first.
    OxaRmCString message, keyWords;
    if (m_corners.isEmpty()) {
        message = m_firstMessage;
        OxaRmCString options;
        m_options.makeOptionsList(options);
        if (!options.IsEmpty()) {
            OxaRmCString format(GetOxaCoreAppName(), 11932);
            OxaRmCString shown;
            shown.Format(format.GetString(), options.GetString());
            message += shown;
        }
        m_options.makeKeywordList(keyWords);
    } else {
        message = m_secondMessage;
    }
    m_cornerPrompt.setMessage(message.GetString());
    m_cornerPrompt.setKeyWords(keyWords.GetString());
}

KoGePoint2d OxaUiPromptRectangle::toSelectionSpace(const KoGePoint3d& world) const
{
    // Dropping z projects the point along the UCS z axis or the viewing direction, so a point off
    // the plane still gives a corner.
    const KoGePoint3d p = m_space == kUcs ? m_wcsToUcs * world : m_wcsToDcs * world;
    return KoGePoint2d(p.x, p.y);
}

std::int8_t OxaUiPromptRectangle::onDraw(OxaUiPrompt* prompt, OxaStreamKova* stream)
{
    // During the first corner's drag m_corners is empty, updateSecondCorner() returns false and
    // nothing is drawn. Afterwards each sample overwrites the provisional second corner.
    if (prompt != &m_cornerPrompt)
        return 1;
    if (updateSecondCorner(toSelectionSpace(m_cornerPrompt.point()))) {
        createRectangle();
        drawRectangle(stream);
    }
    return 1;
}

bool OxaUiPromptRectangle::takeCorner()
{
    const KoGePoint2d p = toSelectionSpace(m_cornerPrompt.point());
    if (!m_rubber)
        createNewRectangle();
    // Two corners here mean the drag already placed a provisional second one, which the accepted
    // point replaces. Otherwise the point is appended, and a second one exactly on the first is
    // refused by the zero distance.
    if (m_corners.length() == 2)
        updateSecondCorner(p);
    else
        appendCorner(p, 0.0);
    if (m_corners.length() < 2)
        return false;
    // The drag may have placed the second corner on the first: refused like a typed one.
    if (m_corners[0].isEqualTo(m_corners[1], KoGeContext::gTol)) {
        // The first corner stays, so the prompt asks again for the second only.
        m_corners.removeLast();
        return false;
    }
    calculateRectangleWcsCorners();
    return true;
}

std::int8_t OxaUiPromptRectangle::onOk(OxaUiPrompt* prompt)
{
    if (prompt != &m_cornerPrompt)
        return 0;
    // The sheet has already made the corner prompt its next focus before calling this, so null set
    // here is what ends the run. In the other case the prompt repeats, and its message must be
    // renewed to suit the number of corners taken.
    if (takeCorner())
        setNextFocus(nullptr);
    else
        setPromptKeywords();
    return 1;
}

bool OxaUiPromptRectangle::getFirstPnt(KoGePoint2d& point) const
{
    if (m_corners.length() < 1)
        return false;
    point = m_corners[0];
    return true;
}

bool OxaUiPromptRectangle::getSecondPnt(KoGePoint2d& point) const
{
    if (m_corners.length() < 2)
        return false;
    point = m_corners[1];
    return true;
}

bool OxaUiPromptRectangle::getRectangCenter(KoGePoint2d& center) const
{
    if (m_corners.length() < 2)
        return false;
    // The midpoint in the selection space, not in world coordinates: (0, 0) and (4, 2) give (2,
    // 1).
    center.set((m_corners[0].x + m_corners[1].x) / 2.0, (m_corners[0].y + m_corners[1].y) / 2.0);
    return true;
}

bool OxaUiPromptRectangle::getRectangCenter(KoGePoint3d& center) const
{
    KoGePoint2d c;
    if (!getRectangCenter(c))
        return false;
    // z is 0 in the selection space; in the UCS case ucsToWcs() then adds the elevation.
    center.set(c.x, c.y, 0.0);
    return true;
}

int OxaUiPromptRectangle::appendCorner(const KoGePoint2d& point, double minDistance)
{
    if (m_corners.isEmpty())
        m_corners.append(point);
    else if (m_corners.length() == 1 && m_corners[0].distanceTo(point) > minDistance)
        m_corners.append(point);
    return m_corners.length();
}

bool OxaUiPromptRectangle::updateSecondCorner(const KoGePoint2d& point)
{
    // While the first corner is dragged there is nothing to update.
    if (m_corners.length() == 1)
        m_corners.append(point);
    else if (m_corners.length() == 2)
        m_corners[1] = point;
    return m_corners.length() == 2;
}

int OxaUiPromptRectangle::createRectangle()
{
    if (m_corners.length() != 2)
        return 0;
    // A fresh polyline for each call, as the vertices below are appended and would otherwise pile
    // up from one drag sample to the next.
    createNewRectangle();
    const KoGePoint2d& a = m_corners[0];
    const KoGePoint2d& b = m_corners[1];
    // Goes round the outline: corners (0, 0) and (4, 2) give (0, 0), (4, 0), (4, 2), (0, 2). The
    // closing side comes from the closed flag set in createPline().
    addRectangleVertex(a.x, a.y);
    addRectangleVertex(b.x, a.y);
    addRectangleVertex(b.x, b.y);
    addRectangleVertex(a.x, b.y);
    return 0;
}

bool OxaUiPromptRectangle::createNewRectangle()
{
    removeRectangle();
    m_rubber = createPline();
    return m_rubber != nullptr;
}

KoDbPolyline* OxaUiPromptRectangle::createPline() const
{
    // The polyline takes the database's defaults but is not added to it, so whoever calls this
    // must delete it.
    auto* pline = new KoDbPolyline;
    pline->setDatabaseDefaults(kodbHostApplicationServices()->workingDatabase());
    pline->setClosed(true);
    return pline;
}

int OxaUiPromptRectangle::addRectangleVertex(double x, double y)
{
    if (!m_rubber)
        m_rubber = createPline();
    appendVertex(m_rubber, KoGePoint2d(x, y));
    return static_cast<int>(m_rubber->numVerts());
}

Kova::ErrorStatus OxaUiPromptRectangle::appendVertex(KoDbPolyline* pline, const KoGePoint2d& point, double bulge)
{
    if (!pline)
        return Kova::eNullObjectPointer;
    return pline->addVertexAt(pline->numVerts(), point, bulge, -1.0, -1.0);
}

bool OxaUiPromptRectangle::plineIsValid(const KoDbPolyline* pline) { return pline && pline->numVerts() > 1; }

void OxaUiPromptRectangle::removeRectangle()
{
    delete m_rubber;
    // Cleared so that a repeated call or the destructor does not delete it twice.
    m_rubber = nullptr;
}

void OxaUiPromptRectangle::calculateRectangleWcsCorners()
{
    // Emptied first, so that missing or coinciding corners leave no result from an earlier call.
    m_worldCorners.removeAll();
    if (m_corners.length() < 2 || m_corners[0].isEqualTo(m_corners[1], KoGeContext::gTol))
        return;
    const OxaGeBoundBox2d box(m_corners[0], m_corners[1]);
    const KoGePoint2d& lo = box.minPoint();
    const KoGePoint2d& hi = box.maxPoint();
    const KoGeMatrix3d& toWorld = spaceToWorld();
    // Diagonal corners first, not in outline order: (4, 0) and (0, 2) give (0, 0), (4, 2), (4, 0),
    // (0, 2). Joining them in this order would cross the rectangle.
    for (const KoGePoint2d& p : {lo, hi, KoGePoint2d(hi.x, lo.y), KoGePoint2d(lo.x, hi.y)})
        m_worldCorners.append(toWorld * KoGePoint3d(p.x, p.y, 0.0));
}

void OxaUiPromptRectangle::drawRectangle(OxaStreamKova* stream)
{
    if (!stream || !m_rubber)
        return;
    // The rubber polyline's vertices are in the selection space, hence the transform; it must be
    // popped again or later drawing would inherit it.
    stream->pushXform(spaceToWorld());
    stream->stream(m_rubber);
    stream->popXform();
}
