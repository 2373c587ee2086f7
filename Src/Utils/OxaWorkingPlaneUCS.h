// A working plane kept as the host's current UCS. At most one is active per drawing; the grip
// toolkit uses it for grips dragged in a plane.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaWorkingPlane.h"
#include "db/KoDbDatabaseReactor.h"

#include <cstdint>
#include <vector>

class KoDbDatabase;
class KoGeVector3d;
class OxaGrip;

class OXACORE_EXPORT OxaWorkingPlaneUCS : public OxaWorkingPlane {
public:
    // 0: the plane counts as current while the UCS Z axis is parallel to its normal; 1: only
    // while it points the same way.
    enum ComparisonMode : std::int32_t { kParallel = 0, kCodirectional = 1 };

    explicit OxaWorkingPlaneUCS(const KoGePlane& plane, std::int32_t mode = kParallel);
    ~OxaWorkingPlaneUCS() override;

    bool isActivateAllowed() const;
    Kova::ErrorStatus activate() override;
    Kova::ErrorStatus deactivate() override;
    Kova::ErrorStatus getCurrentWorkingPlane(KoGePlane& plane) override;
    Kova::ErrorStatus setCurrentWorkingPlane(const KoGePlane& plane) override;
    // In the viewport that getCurrentWorkingPlane last read.
    Kova::ErrorStatus restoreWorkingPlane(const KoGePlane& plane) override;

    // The plane of a grip's axes through its base point, its X axis turned so that the plane
    // faces away from normal; null for no grip or one without a base point. The caller owns it.
    static OxaWorkingPlaneUCS* setOnGrip(OxaGrip* grip, const KoGeVector3d& normal);

    std::int32_t comparisonMode() const { return m_mode; }
    void setComparisonMode(std::int32_t mode) { m_mode = mode; }
    std::int32_t viewportNumber() const { return m_viewport; }

    // The drawings that have an active UCS working plane.
    static std::vector<KoDbDatabase*> workingPlaneOwnerDb;

private:
    // Drops the registration when the drawing goes before the plane does.
    struct OwnerWatch : KoDbDatabaseReactor {
        explicit OwnerWatch(OxaWorkingPlaneUCS* p) : plane(p) {}
        void goodbye(const KoDbDatabase* db) override;
        OxaWorkingPlaneUCS* plane;
    };
    void releaseOwner();

    std::int32_t m_mode;
    std::int32_t m_viewport = -1;
    KoDbDatabase* m_ownerDb = nullptr; // the drawing activate registered; null once it is gone
    OwnerWatch m_watch{this};
    bool m_skipRestore = false;
};
