// Draws a picked object once more to learn which of its display components the user meant
// when several draw on top of one another: instead of drawing, every segment and circular arc
// is measured against a pick ray, and the component that drew the curve nearest the ray
// (nearest the ray's origin among equally near ones) is kept with how many curves tied.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaRmCString.h"
#include "OxaStreamKova.h"
#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"
#include "ge/KoGeLinearEnt3d.h"

#include <cstdint>

class KoGeCurve3d;

// One (display properties, component name) pair met in a stream, with how often it was pushed.
class OXACORE_EXPORT OxaOverlappingGraphicsDisplayCompInfo {
public:
    OxaOverlappingGraphicsDisplayCompInfo() = default;
    OxaOverlappingGraphicsDisplayCompInfo(KoDbObjectId dispPropsId, const OxaRmCString& name)
        : m_dispPropsId(dispPropsId), m_compName(name), m_count(1)
    {
    }
    virtual ~OxaOverlappingGraphicsDisplayCompInfo() = default;

    KoDbObjectId m_dispPropsId;
    OxaRmCString m_compName;
    std::int32_t m_count = 0;
};

class OXACORE_EXPORT OxaOverlappingGraphicsDisplayCompInfoArray {
public:
    OxaOverlappingGraphicsDisplayCompInfoArray() : m_infos(0, 8) {}
    OxaOverlappingGraphicsDisplayCompInfoArray(const OxaOverlappingGraphicsDisplayCompInfoArray&) = delete;
    OxaOverlappingGraphicsDisplayCompInfoArray& operator=(const OxaOverlappingGraphicsDisplayCompInfoArray&) = delete;
    virtual ~OxaOverlappingGraphicsDisplayCompInfoArray();

    // The first entry of that id and exactly that name.
    bool has(KoDbObjectId id, const OxaRmCString& name, int& index) const;
    // Counts one more push of the pair; returns its index.
    int append(KoDbObjectId id, const OxaRmCString& name);
    OxaOverlappingGraphicsDisplayCompInfo* getAt(int index) const;
    int length() const { return m_infos.length(); }

private:
    KoArray<OxaOverlappingGraphicsDisplayCompInfo*> m_infos;
};

class OXACORE_EXPORT OxaStreamDisplayResolveOverlappingGraphics : public OxaStreamKova {
    OXACORE_RX_DECLARE(OxaStreamDisplayResolveOverlappingGraphics);

    OxaStreamDisplayResolveOverlappingGraphics();
    explicit OxaStreamDisplayResolveOverlappingGraphics(KoDbDatabase* db);
    ~OxaStreamDisplayResolveOverlappingGraphics() override;

    // The ray starts `distance` along the view direction from the pick point (in front of the
    // viewer) and runs back through it. One stream serves one pick: nothing is reset.
    void setPickParams(const KoGePoint3d& pickPoint, const KoGeVector3d& viewDir, double distance);
    Kova::ErrorStatus stream(KoDbEntity* entity, bool pushProps = true) override;

    using OxaStreamKova::pushProperties;
    using OxaStreamKova::streamHatch;
    void pushProperties(OxaDispComp* component) override;
    void popProperties() override;
    void streamHatch(const KoGeVector3d& normal, OxaDispCompHatch* hatch, int count, const KoGePoint3d* points,
                     const double* bulges) override;
    void streamHatch(const KoGeCompositeCurve3d& profile, OxaDispCompHatch* hatch) override;
    void streamWcs(const KoGePoint3d* points, int count, bool closed, EntType type,
                   const KoGeVector3d* normal) override;
    void streamArcWcs(const KoGeCircArc3d& arc) override;

    // Returns whether the component was pushed (an invisible one, or one of a parent that is no
    // display-properties object, is not).
    bool pushDispCompInfo(OxaDispComp* component);
    void popDispCompInfo();
    KoDbObjectId currDispPropsId() const;
    int currCompIndex() const;
    OxaRmCString currCompName() const;
    void setLastDrawnDisplayCompInfo();
    void checkForMinimumDistanceToRay(const KoGeCurve3d& curve);
    void drawPickGraphics() {}

    // The results the subentity prompt reads.
    std::int32_t m_candidateCount = 0;
    KoDbObjectId m_lastDispPropsId;
    std::int32_t m_lastCompIndex = -1;
    OxaRmCString m_lastCompName;
    std::int32_t m_lastOccurrence = -1;
    bool m_found = false;

    const KoGeRay3d& pickRay() const { return m_pickRay; }
    const OxaOverlappingGraphicsDisplayCompInfoArray& pairCounts() const { return m_pairCounts; }

private:
    void commonInit();

    KoGePoint3d m_rayOrigin;
    KoGeVector3d m_viewDir{0, 0, 0};
    KoGePoint3d m_pickPoint;
    KoGeRay3d m_pickRay;
    double m_leastRayDistance = 0;
    double m_leastDepth = 0;
    KoArray<KoDbObjectId> m_dispPropsStack;
    KoArray<std::int32_t> m_compIndexStack;
    KoArray<OxaRmCString> m_compNameStack;
    // One entry per component push still in force: the properties depth it was made at and
    // whether it pushed on the stacks above, so every pop undoes exactly its own push.
    struct CompPush {
        int depth;
        bool pushed;
    };
    KoArray<CompPush> m_compPushes;
    OxaOverlappingGraphicsDisplayCompInfoArray m_pairCounts;
};
