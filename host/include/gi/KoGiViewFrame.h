// The geometry of a view: camera, target, up vector, field size and screen
// size, with the transforms between world, eye and device coordinates.
//
// Eye coordinates have their origin at the target, z towards the camera, y up
// and x to the right. Device coordinates are pixels from the upper left corner
// of the screen, y downwards. A view set from a direction and a twist takes its
// axes from the arbitrary-axis rule (KoGeContext::gOrthoVector): x = the unit
// orthogonal vector of the view direction, y = direction x x, both turned by
// minus the twist about the direction.
#pragma once

#include "koge.h"

namespace kohost {

class KoGiViewFrame {
public:
    KoGiViewFrame(); // plan view of the XY plane, 1 x 1 units on 100 x 100 pixels

    // Camera position, target and up vector; the up vector is made
    // perpendicular to the line of sight (a parallel one is replaced by the
    // arbitrary-axis choice).
    void setView(const KoGePoint3d& position, const KoGePoint3d& target, const KoGeVector3d& upVector,
                 double fieldWidth, double fieldHeight, bool perspective = false);
    // From a direction (target to camera) and a twist (radians).
    void setFromDirection(const KoGePoint3d& target, const KoGeVector3d& viewDirection, double twist,
                          double fieldWidth, double fieldHeight);
    void setScreenSize(int widthPixels, int heightPixels);
    void setLensLength(double lensLength) { m_lens = lensLength; }

    KoGePoint3d position() const { return m_position; }
    KoGePoint3d target() const { return m_target; }
    KoGeVector3d upVector() const { return m_up; }
    // Unit vector from the target towards the camera.
    KoGeVector3d viewDirection() const;
    double fieldWidth() const { return m_width; }
    double fieldHeight() const { return m_height; }
    bool isPerspective() const { return m_perspective; }
    double lensLength() const { return m_lens; }
    int screenWidth() const { return m_screenW; }
    int screenHeight() const { return m_screenH; }
    // Twist of the up vector against the arbitrary-axis y of the direction,
    // the angle setFromDirection took.
    double twist() const;

    KoGeMatrix3d worldToEye() const;
    KoGeMatrix3d eyeToWorld() const;
    // Eye x, y to pixels (z kept): a parallel projection; for perspective
    // views use project().
    KoGeMatrix3d eyeToDevice() const;
    KoGeMatrix3d worldToDevice() const { return eyeToDevice() * worldToEye(); }
    // The world point in device coordinates, with perspective foreshortening
    // when the view is perspective; false for a point behind the camera.
    bool project(const KoGePoint3d& world, KoGePoint3d& device) const;
    // Pixels per drawing unit at a point (x and y): the screen size over the
    // field size, scaled by depth in perspective views when asked.
    void pixelsPerUnit(const KoGePoint3d& world, KoGePoint2d& pixelArea, bool includePerspective) const;

private:
    KoGePoint3d m_position{0, 0, 1};
    KoGePoint3d m_target;
    KoGeVector3d m_up{0, 1, 0};
    double m_width = 1.0;
    double m_height = 1.0;
    double m_lens = 50.0;
    bool m_perspective = false;
    int m_screenW = 100;
    int m_screenH = 100;
};

} // namespace kohost
