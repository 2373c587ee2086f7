/*
 * Holds a camera and a screen size and derives from them the transforms from world to eye space
 * and on to device pixels. Eye space has its origin at the target, with z pointing towards the
 * camera. setFromDirection() ends in setView(), which keeps the up vector at unit length and
 * square to the view direction; the matrices rely on that and are built anew at each call.
 */
#include "gi/KoGiViewFrame.h"

#include <cmath>

namespace kohost {

KoGiViewFrame::KoGiViewFrame() = default;

void KoGiViewFrame::setView(const KoGePoint3d& position, const KoGePoint3d& target,
                            const KoGeVector3d& upVector, double fieldWidth, double fieldHeight,
                            bool perspective)
{
    m_position = position;
    m_target = target;
    // Without this the view direction would have no length and no axes could be built.
    if (m_position.isEqualTo(m_target))
        m_position = m_target + KoGeVector3d::kZAxis;
    // Reads the members just stored, so they have to be final by now.
    const KoGeVector3d dir = viewDirection();
    KoGeVector3d up = upVector.orthoProject(dir);
    // An up vector along the line of sight leaves nothing after projection, so one square to it is
    // chosen.
    if (up.isZeroLength())
        up = dir.crossProduct(dir.perpVector());
    m_up = up.normal();
    // A field without size would divide by zero in every transform.
    m_width = fieldWidth > 0.0 && std::isfinite(fieldWidth) ? fieldWidth : 1.0;
    m_height = fieldHeight > 0.0 && std::isfinite(fieldHeight) ? fieldHeight : 1.0;
    m_perspective = perspective;
}

void KoGiViewFrame::setFromDirection(const KoGePoint3d& target, const KoGeVector3d& viewDirection,
                                     double twist, double fieldWidth, double fieldHeight)
{
    KoGeVector3d dir = viewDirection.normal();
    if (dir.isZeroLength())
        dir = KoGeVector3d::kZAxis;
    KoGeVector3d up = dir.crossProduct(dir.perpVector().normal());
    up.rotateBy(-twist, dir);
    // Keep the camera distance: the field size, not the distance, sets the scale.
    const double dist = m_position.distanceTo(m_target);
    // Also turns perspective off.
    setView(target + dir * (dist > 0.0 ? dist : 1.0), target, up, fieldWidth, fieldHeight, false);
}

void KoGiViewFrame::setScreenSize(int widthPixels, int heightPixels)
{
    m_screenW = widthPixels > 0 ? widthPixels : 1;
    m_screenH = heightPixels > 0 ? heightPixels : 1;
}

KoGeVector3d KoGiViewFrame::viewDirection() const
{
    return (m_position - m_target).normal();
}

double KoGiViewFrame::twist() const
{
    const KoGeVector3d dir = viewDirection();
    const KoGeVector3d baseUp = dir.crossProduct(dir.perpVector().normal());
    // setFromDirection turned baseUp by minus the twist to get the up vector.
    return m_up.angleTo(baseUp, dir);
}

KoGeMatrix3d KoGiViewFrame::eyeToWorld() const
{
    const KoGeVector3d z = viewDirection();
    const KoGeVector3d x = m_up.crossProduct(z);
    return KoGeMatrix3d().setCoordSystem(m_target, x, m_up, z);
}

KoGeMatrix3d KoGiViewFrame::worldToEye() const
{
    // The axes are orthonormal: the inverse is the transposed rotation.
    KoGeMatrix3d m = eyeToWorld();
    const KoGeVector3d t = m.translation();
    // The translation is taken out before transposing, or it would end up in the bottom row.
    m.setTranslation(KoGeVector3d());
    m.transposeIt();
    return m * KoGeMatrix3d::translation(-t);
}

// Puts the target at the middle of the screen and turns y downwards. With a field of 100 by 50 on
// 1000 by 500 pixels, eye point (10, 5) lands on (600, 200).
KoGeMatrix3d KoGiViewFrame::eyeToDevice() const
{
    KoGeMatrix3d m;
    m(0, 0) = m_screenW / m_width;
    m(1, 1) = -m_screenH / m_height;
    m(0, 3) = 0.5 * m_screenW;
    m(1, 3) = 0.5 * m_screenH;
    return m;
}

bool KoGiViewFrame::project(const KoGePoint3d& world, KoGePoint3d& device) const
{
    KoGePoint3d eye = worldToEye() * world;
    if (m_perspective) {
        const double dist = m_position.distanceTo(m_target);
        const double depth = dist - eye.z; // distance in front of the camera
        if (depth <= KoGeContext::gTol.equalPoint())
            return false;
        // Points level with the target keep their size; with the camera 100 away, a point 50
        // nearer has depth 50 and is doubled. z is not scaled.
        const double f = dist / depth;
        eye.x *= f;
        eye.y *= f;
    }
    device = eyeToDevice() * eye;
    return true;
}

void KoGiViewFrame::pixelsPerUnit(const KoGePoint3d& world, KoGePoint2d& pixelArea,
                                  bool includePerspective) const
{
    double f = 1.0;
    if (m_perspective && includePerspective) {
        const double dist = m_position.distanceTo(m_target);
        const double depth = dist - (worldToEye() * world).z;
        // A point at or behind the camera keeps the factor 1.
        if (depth > KoGeContext::gTol.equalPoint())
            f = dist / depth;
    }
    pixelArea.set(f * m_screenW / m_width, f * m_screenH / m_height);
}

} // namespace kohost
