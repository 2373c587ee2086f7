/*
 * Drags a located object or a block reference to a point and then turns it, changing the object
 * itself as the cursor moves. In these jigs sampler reads a point or an angle into the current
 * value and answers kNoChange when that equals the last one; update then copies current to last
 * and writes it to the object. The constructors take the UCS offset off the stored rotation at
 * once, so building a jig already changes its object. placeByDefault runs a locate jig and a
 * rotate jig in turn and adds the offset back between them.
 */
#include "Utils/OxaEdGeoLocateJig.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseUcs.h"
#include "OxaDbGeo.h"
#include "OxaDbMvBlock.h"
#include "Prompt/OxaKeywordArray.h"
#include "Utils/OxauCoordinates.h"
#include "db/entities/KoDbBlockReference.h"
#include "ed/KoEdUnits.h"
#include "ge/KoGeLinearEnt3d.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePlane.h"

namespace {

enum : unsigned int {
    kLocatePrompt = 11702,
    kRotatePrompt = 11703,
    kBlockRefLocatePrompt = 11911,
    kOptionBasePoint = 11785,
    kOptionRotate = 11786,
    kOptionXflip = 11787,
    kOptionYflip = 11788,
    kLocalBasePoint = 11790,
    kLocalRotate = 11791,
    kLocalXflip = 11792,
    kLocalYflip = 11793,
};

constexpr int kPointInput = 0x80;
constexpr int kAngleInput = 0x283;

KoEdJig::UserInputControls controls(int flags)
{
    return static_cast<KoEdJig::UserInputControls>(flags);
}

OxaRmCString moduleString(unsigned int number)
{
    OxaRmCString text;
    text.LoadString(GetOxaCoreAppName(), number);
    return text;
}

// These overloads let the templates below treat both object classes alike.
double rotationOf(const OxaDbGeo* geo) { return geo->rotation(); }
double rotationOf(const KoDbBlockReference* ref) { return ref->rotation(); }
void setRotationOf(OxaDbGeo* geo, double angle) { geo->setRotation(angle); }
void setRotationOf(KoDbBlockReference* ref, double angle) { ref->setRotation(angle); }

bool samePoint(const KoGePoint3d& a, const KoGePoint3d& b)
{
    return a.isEqualTo(b, KoGeContext::gTol);
}

// A point of a locate drag: onto the UCS plane at the elevation of the point; -6 when it has
// not moved.
KoEdJig::DragStatus acquireLocation(KoEdJig& jig, bool ortho, const OxaRmCString& keywords, KoGePoint3d& point,
                                    const KoGePoint3d& last, const KoGeVector3d& ucsZ, double& elevation,
                                    int extraControls = 0)
{
    jig.setUserInputControls(controls((ortho ? kPointInput | 0x1 : kPointInput) | extraControls));
    jig.setSpecialCursorType(KoEdJig::kCrosshair);
    jig.setKeywordList(keywords.GetString());
    KoEdJig::DragStatus status = jig.acquirePoint(point);
    if (status != KoEdJig::kNormal)
        return status;
    // With an elevation of 3 over the world XY plane, a picked (4, 5, 9) drops to (4, 5, 0) and is
    // raised to (4, 5, 3). The elevation is read from the raw point, so this line must come before
    // the projection overwrites it.
    elevation = Oxau::getCurrentElevation(point);
    point = point.project(Oxa::getUcsPlane(), ucsZ) + ucsZ * elevation;
    return samePoint(point, last) ? KoEdJig::kNoChange : status;
}

} // namespace

// ---- the located object ----

OxaEdGeoLocateJig::OxaEdGeoLocateJig(OxaDbGeo* geo)
    : m_geo(geo), m_ucsZ(Oxa::getUcsZAxis()), m_elevation(Oxau::getCurrentElevation())
{
    // A rotation of 90 degrees with a UCS offset of 30 is stored as 60. The jig does not add the
    // 30 back itself; placeByDefault does so before its rotate drag.
    if (m_geo)
        m_geo->setRotation(m_geo->rotation() - Oxa::getEcsXAxisRotationFromUcsXAxis());
    setPrompt(moduleString(kLocatePrompt).GetString());
}

OxaEdGeoLocateJig::OxaEdGeoLocateJig(OxaDbMvBlockRef* ref)
    : m_geo(nullptr), m_ref(ref), m_ucsZ(Oxa::getUcsZAxis()), m_elevation(Oxau::getCurrentElevation())
{
    if (m_ref)
        m_ref->setPlacement(m_ref->position(), m_ref->rotation() - Oxa::getEcsXAxisRotationFromUcsXAxis(),
                            m_ref->scale());
    setPrompt(moduleString(kLocatePrompt).GetString());
}

OxaEdGeoLocateJig::~OxaEdGeoLocateJig() = default;

void OxaEdGeoLocateJig::setPrompt(const wchar_t* prompt)
{
    setDispPrompt(prompt ? prompt : L"");
}

void OxaEdGeoLocateJig::setKeywords(const wchar_t* keywords)
{
    m_keywords = keywords ? keywords : L"";
}

KoEdJig::DragStatus OxaEdGeoLocateJig::sampler()
{
    // The null-answer bit is read from the present controls before acquireLocation overwrites
    // them, so the creator's setting lasts from one sample to the next.
    return acquireLocation(*this, m_ortho, m_keywords, m_curPoint, m_lastPoint, m_ucsZ, m_elevation,
                           userInputControls() & kNullResponseAccepted);
}

bool OxaEdGeoLocateJig::update()
{
    if ((!m_geo && !m_ref) || samePoint(m_curPoint, m_lastPoint))
        return false;
    m_lastPoint = m_curPoint;
    if (m_geo)
        m_geo->setLocation(m_curPoint);
    else
        m_ref->setPlacement(m_curPoint, m_ref->rotation(), m_ref->scale());
    return true;
}

KoDbEntity* OxaEdGeoLocateJig::entity() const
{
    if (m_geo)
        return m_geo;
    return m_ref;
}

// ---- the block reference ----

OxaEdBlocRefLocateJig::OxaEdBlocRefLocateJig(KoDbBlockReference* ref)
    : m_ref(ref), m_ucsZ(Oxa::getUcsZAxis()), m_elevation(Oxau::getCurrentElevation()),
      m_ucsAngleOffset(Oxa::getEcsXAxisRotationFromUcsXAxis())
{
    // The angles are the rotation as shown in the UCS, before the offset is taken off: update
    // takes it off each time it stores one.
    if (m_ref) {
        const double shown = m_ref->rotation();
        m_ref->setRotation(shown - m_ucsAngleOffset);
        m_curAngle = m_lastAngle = m_initialAngle = shown;
    }
    setPrompt(moduleString(kBlockRefLocatePrompt).GetString());
    m_keywordArray = std::make_unique<OxaKeywordArray>(GetOxaCoreAppName());
    // The order matters: sampler matches kKW1 to kKW4 to the keywords as appended here, Xflip
    // first and Base_point fourth.
    m_keywordArray->append(kLocalXflip, L"Xflip", kOptionXflip);
    m_keywordArray->append(kLocalYflip, L"Yflip", kOptionYflip);
    m_keywordArray->append(kLocalRotate, L"Rotate", kOptionRotate);
    m_keywordArray->append(kLocalBasePoint, L"Base_point", kOptionBasePoint);
    m_keywordArray->makeKeywordList(m_keywords);
}

OxaEdBlocRefLocateJig::~OxaEdBlocRefLocateJig() = default;

void OxaEdBlocRefLocateJig::setPrompt(const wchar_t* prompt)
{
    setDispPrompt(prompt ? prompt : L"");
}

void OxaEdBlocRefLocateJig::setUseKeywords(bool on)
{
    m_useKeywords = on;
    if (!on) {
        m_keywords = L"";
        return;
    }
    // The flips keep the first and second place, so kKW1 and kKW2 mean the same in sampler. This
    // list replaces the constructor's four keywords, and turning keywords on again does not bring
    // Rotate and Base_point back.
    OxaKeywordArray flips(GetOxaCoreAppName());
    flips.append(kLocalXflip, L"Xflip", kOptionXflip);
    flips.append(kLocalYflip, L"Yflip", kOptionYflip);
    flips.makeKeywordList(m_keywords);
}

KoEdJig::DragStatus OxaEdBlocRefLocateJig::sampler()
{
    setSpecialCursorType(kCrosshair);
    setKeywordList(m_keywords.GetString());
    DragStatus status;
    if (m_mode == kLocate) {
        status = acquireLocation(*this, m_ortho, m_keywords, m_curPoint, m_lastPoint, m_ucsZ, m_elevation);
    } else if (m_mode == kRotate) {
        setUserInputControls(controls(kAngleInput));
        status = acquireAngle(m_curAngle, m_lastPoint);
    } else {
        // Base point mode reads no input here.
        return kOther;
    }
    switch (status) {
    case kNull:
        if (m_mode == kRotate) {
            // An empty answer brings back the angle shown at the start. Returned as kNormal it
            // counts as a value, and update stores it if an earlier sample had turned the
            // reference.
            m_curAngle = m_initialAngle;
            return kNormal;
        }
        return status;
    case kNormal:
        if (m_mode == kRotate && m_curAngle == m_lastAngle)
            return kNoChange;
        return status;
    case kKW1:
        // The flip changes the reference right here and leaves the mode alone, so locating can go
        // on.
        Xflip();
        return status;
    case kKW2:
        Yflip();
        return status;
    case kKW3:
        // Takes effect at the next sample, which asks for an angle about the last point.
        m_mode = kRotate;
        return status;
    case kKW4:
        m_mode = kBasePoint;
        return status;
    default:
        return status;
    }
}

bool OxaEdBlocRefLocateJig::update()
{
    if (!m_ref)
        return false;
    if (m_mode == kLocate) {
        if (samePoint(m_curPoint, m_lastPoint))
            return false;
        m_lastPoint = m_curPoint;
        m_ref->setPosition(m_curPoint);
        return true;
    }
    if (m_mode == kRotate) {
        if (m_curAngle == m_lastAngle)
            return false;
        m_lastAngle = m_curAngle;
        // A shown angle of 120 degrees with an offset of 30 is stored as 90. The stored rotation
        // is not read back, so the offset does not add up from sample to sample.
        m_ref->setRotation(m_curAngle - m_ucsAngleOffset);
        return true;
    }
    return false;
}

KoDbEntity* OxaEdBlocRefLocateJig::entity() const
{
    return m_ref;
}

Kova::ErrorStatus OxaEdBlocRefLocateJig::flip(const KoGeVector3d& axis)
{
    if (!m_ref)
        return Kova::eNullObjectPointer;
    KoGeMatrix3d mirror;
    // The line runs through m_lastPoint because a keyword status leaves m_curPoint unprojected.
    // With a last point of (2, 3, 0) and the X axis, a corner at (5, 7, 0) goes to (5, -1, 0),
    // while the last point itself stays put.
    mirror.setToMirroring(KoGeLine3d(m_lastPoint, axis));
    return m_ref->transformBy(mirror);
}

Kova::ErrorStatus OxaEdBlocRefLocateJig::Xflip()
{
    return flip(KoGeVector3d::kXAxis);
}

Kova::ErrorStatus OxaEdBlocRefLocateJig::Yflip()
{
    return flip(KoGeVector3d::kYAxis);
}

// ---- the rotate drags ----

template <class Object>
OxaEdRotateJigT<Object>::OxaEdRotateJigT(Object* object, const KoGePoint3d& basePoint)
    : m_object(object), m_basePoint(basePoint), m_ucsAngleOffset(Oxa::getEcsXAxisRotationFromUcsXAxis())
{
    // As for the block reference's locate drag: the angles are the rotation as shown.
    if (m_object) {
        const double shown = rotationOf(m_object);
        setRotationOf(m_object, shown - m_ucsAngleOffset);
        m_lastAngle = m_curAngle = m_initialAngle = shown;
    }
    // setPrompt prints m_lastAngle, so it has to follow the block that sets it; without an object
    // the prompt shows angle 0.
    setPrompt(moduleString(kRotatePrompt).GetString());
}

template <class Object>
void OxaEdRotateJigT<Object>::setPrompt(const wchar_t* prompt)
{
    if (!prompt) {
        setDispPrompt(L"");
        return;
    }
    wchar_t angle[128] = L"";
    // The size is given in characters, 128, not in bytes. The text is built once and keeps showing
    // the angle of this call while the drag goes on.
    kodbAngToS(m_lastAngle, -1, -1, angle, sizeof angle / sizeof angle[0]);
    OxaRmCString text;
    text.Format(L"\n%s <%s>: ", prompt, angle);
    setDispPrompt(text.GetString());
}

template <class Object>
KoEdJig::DragStatus OxaEdRotateJigT<Object>::sampler()
{
    setUserInputControls(controls(kAngleInput));
    setSpecialCursorType(kCrosshair);
    setKeywordList(m_keywords.GetString());
    const DragStatus status = acquireAngle(m_curAngle, m_basePoint);
    if (status == kCancel)
        return status;
    if (status == kNull) {
        // Started at 90 degrees and dragged to 120, an empty answer sets 90 again, and update
        // turns the object back.
        m_curAngle = m_initialAngle;
        return kNormal;
    }
    return m_curAngle == m_lastAngle ? kNoChange : status;
}

template <class Object>
bool OxaEdRotateJigT<Object>::update()
{
    if (!m_object || m_curAngle == m_lastAngle)
        return false;
    m_lastAngle = m_curAngle;
    setRotationOf(m_object, m_curAngle - m_ucsAngleOffset);
    return true;
}

template <class Object>
KoDbEntity* OxaEdRotateJigT<Object>::entity() const
{
    return m_object;
}

// The member functions are defined in this file, so the instantiations have to be made here.
// Another object class needs its own line, with its own rotationOf and setRotationOf.
template class OxaEdRotateJigT<OxaDbGeo>;
template class OxaEdRotateJigT<KoDbBlockReference>;

// ---- locate, then rotate ----

namespace {

// Takes a shown rotation of 90 degrees with an offset of 30 through both drags: locating stores
// 60, the sum below makes it 90 again, and the rotate jig stores 60. Without the sum it would
// start from 60 and store 30. When a drag ends with another status the result is false and the
// object keeps what was written to it so far; putting it back is left to the caller.
template <class Object, class LocateJig, class RotateJig, class Prepare>
bool placeByDefault(Object* object, Prepare prepare, KoGePoint3d (*location)(const Object*))
{
    KoEdJig::DragStatus status;
    {
        LocateJig locate(object);
        prepare(locate);
        status = locate.drag();
    }
    if (status != KoEdJig::kNormal && status != KoEdJig::kOther)
        return false;
    // The locate drag already turned the stored rotation into the UCS; give the rotate drag the
    // rotation as it was shown, so that the offset is taken off once only.
    if (object)
        setRotationOf(object, rotationOf(object) + Oxa::getEcsXAxisRotationFromUcsXAxis());
    // The location is read after the locate drag, so the object turns about its new place; a null
    // object gets the origin.
    RotateJig rotateJig(object, object ? location(object) : KoGePoint3d::kOrigin);
    status = rotateJig.drag();
    return status == KoEdJig::kNormal || status == KoEdJig::kOther;
}

KoGePoint3d geoLocation(const OxaDbGeo* geo)
{
    return geo->location();
}

KoGePoint3d refPosition(const KoDbBlockReference* ref)
{
    return ref->position();
}

} // namespace

bool oxaPlaceByDefaultJig(OxaDbGeo* geo, bool ortho)
{
    // Ortho goes to the locate drag alone; the rotate jig has no such setting.
    return placeByDefault<OxaDbGeo, OxaEdGeoLocateJig, OxaEdGeoRotateJig>(
        geo, [ortho](OxaEdGeoLocateJig& jig) { jig.setUseOrtho(ortho); }, &geoLocation);
}

bool oxaPlaceByDefaultBlockRefJig(KoDbBlockReference* ref, bool ortho, bool keywords)
{
    return placeByDefault<KoDbBlockReference, OxaEdBlocRefLocateJig, OxaEdBlockRefRotateJig>(
        ref,
        [ortho, keywords](OxaEdBlocRefLocateJig& jig) {
            jig.setUseOrtho(ortho);
            // Replaces the constructor's keyword list, so by this route the user is offered the
            // two flips or no keyword.
            jig.setUseKeywords(keywords);
        },
        &refPosition);
}
