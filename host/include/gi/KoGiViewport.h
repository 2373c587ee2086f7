// What a viewport draw knows of the viewport it draws into.
#pragma once

#include "gi/KoGiViewFrame.h"

#include <cstdint>

class KoGiViewport {
public:
    KoGiViewport() = default;
    explicit KoGiViewport(const kohost::KoGiViewFrame& frame, std::uint16_t viewportId = 0)
        : m_frame(frame), m_id(viewportId)
    {
    }
    virtual ~KoGiViewport() = default;

    void getModelToEyeTransform(KoGeMatrix3d& xfm) const;
    void getEyeToModelTransform(KoGeMatrix3d& xfm) const;
    void getWorldToEyeTransform(KoGeMatrix3d& xfm) const { xfm = m_frame.worldToEye(); }
    void getEyeToWorldTransform(KoGeMatrix3d& xfm) const { xfm = m_frame.eyeToWorld(); }
    bool isPerspective() const { return m_frame.isPerspective(); }
    void getCameraLocation(KoGePoint3d& location) const { location = m_frame.position(); }
    void getCameraTarget(KoGePoint3d& target) const { target = m_frame.target(); }
    void getCameraUpVector(KoGeVector3d& upVector) const { upVector = m_frame.upVector(); }
    KoGeVector3d viewDir() const { return m_frame.viewDirection(); }
    double viewSize() const { return m_frame.fieldHeight(); }
    double twist() const { return m_frame.twist(); }
    void getNumPixelsInUnitSquare(const KoGePoint3d& givenWorldpt, KoGePoint2d& pixelArea,
                                  bool includePerspective = true) const
    {
        m_frame.pixelsPerUnit(givenWorldpt, pixelArea, includePerspective);
    }
    // The viewport's number (1 the first model-space viewport, 0 none).
    std::uint16_t viewportId() const { return m_id; }

    const kohost::KoGiViewFrame& frame() const { return m_frame; }
    void setFrame(const kohost::KoGiViewFrame& frame) { m_frame = frame; }
    void setViewportId(std::uint16_t id) { m_id = id; }
    // The model transform of the draw in progress (model = world outside
    // nested drawables); set by the draw that owns this viewport.
    void setModelToWorld(const KoGeMatrix3d& xfm) { m_modelToWorld = xfm; }

private:
    kohost::KoGiViewFrame m_frame;
    std::uint16_t m_id = 0;
    KoGeMatrix3d m_modelToWorld;
};
