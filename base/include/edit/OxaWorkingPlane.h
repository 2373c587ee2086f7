// A plane that, while active, is the plane the user works in; deactivating it gives back the
// plane that was in use before. Subclasses say where the working plane is kept (the UCS, ...).
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "ge/KoGePlane.h"

class OXABASE_EXPORT OxaWorkingPlane {
public:
    OxaWorkingPlane() = default;
    explicit OxaWorkingPlane(const KoGePlane& plane) : m_plane(plane) {}
    virtual ~OxaWorkingPlane() = default;
    OxaWorkingPlane(const OxaWorkingPlane&) = delete;
    OxaWorkingPlane& operator=(const OxaWorkingPlane&) = delete;

    // Reads the plane in use, then makes this one the working plane. eOk when already active.
    virtual Kova::ErrorStatus activate();
    // Gives back the plane read by activate. eOk when not active.
    virtual Kova::ErrorStatus deactivate();

    virtual Kova::ErrorStatus getCurrentWorkingPlane(KoGePlane& plane) = 0;
    virtual Kova::ErrorStatus setCurrentWorkingPlane(const KoGePlane& plane) = 0;
    // Puts back a plane read by getCurrentWorkingPlane where it was read.
    virtual Kova::ErrorStatus restoreWorkingPlane(const KoGePlane& plane) = 0;

    bool isActive() const { return m_active; }
    const KoGePlane& plane() const { return m_plane; }
    void setPlane(const KoGePlane& plane) { m_plane = plane; }

private:
    bool m_active = false;
    KoGePlane m_plane;
    KoGePlane m_previous;
};
