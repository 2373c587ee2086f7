// The host drag behind one drag-driven prompt, and the drawable it shows. The drag acquires
// a point, distance or angle, drops samples that change nothing, and lets its owner prompt
// see (and veto) the others; the drawable draws whatever the owner draws.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaDbEntity.h"
#include "OxaRmCString.h"
#include "ed/jig/KoEdJig.h"
#include "ge/KoGePoint3d.h"

class OxaUiPrJigBase;

class OXACORE_EXPORT OxaUiEntityForPromptDynamic : public OxaDbEntity {
public:
    // Takes the working drawing's defaults, on a visible layer where there is one.
    explicit OxaUiEntityForPromptDynamic(OxaUiPrJigBase* owner);

    bool worldDraw(KoGiWorldDraw* wd) override;
    void draw(OxaStreamKova* stream) override;

private:
    OxaUiPrJigBase* m_owner;
};

// Moves an entity that lies on a layer that is off to the current layer, or else to the
// first layer of the table that is on; an entity on a visible layer stays.
OXACORE_EXPORT void verifyLayer(OxaDbEntity* entity);

class OXACORE_EXPORT OxaUiJigForPromptDynamic : public KoEdJig {
public:
    enum AcquireMode : int {
        kPoint = 0,
        kPointFromBase = 1,
        kDistance = 2,
        kDistanceFromBase = 3,
        kAngle = 4,
        kAngleFromBase = 5,
    };

    explicit OxaUiJigForPromptDynamic(OxaUiPrJigBase* owner);
    ~OxaUiJigForPromptDynamic() override;
    OxaUiJigForPromptDynamic(const OxaUiJigForPromptDynamic&) = delete;
    OxaUiJigForPromptDynamic& operator=(const OxaUiJigForPromptDynamic&) = delete;

    DragStatus sampler() override;
    bool update() override;
    KoDbEntity* entity() const override;
    KoDbDimDataPtrArray* dimData(double scale) override;
    Kova::ErrorStatus setDimValue(const KoDbDimData* dimData, double value) override;

    void setUserInputAcquirePoint() { m_mode = kPoint; }
    void setUserInputAcquirePoint(const KoGePoint3d& base);
    void setUserInputAcquireDistance() { m_mode = kDistance; }
    void setUserInputAcquireDistance(const KoGePoint3d& base);
    void setUserInputAcquireAngle() { m_mode = kAngle; }
    void setUserInputAcquireAngle(const KoGePoint3d& base);
    int acquireMode() const { return m_mode; }
    const KoGePoint3d& basePoint() const { return m_base; }

    const KoGePoint3d& getPoint() const { return m_point; }
    void setPoint(const KoGePoint3d& point) { m_point = point; }
    double getDistance() const { return m_distance; }
    void setDistance(double distance) { m_distance = distance; }
    double getAngle() const { return m_angle; }
    void setAngle(double angle) { m_angle = angle; }

    void setUserInputControls(int controls) { m_controls = controls; }
    void addUserInputControls(int controls) { m_controls |= controls; }
    void delUserInputControls(int controls) { m_controls &= ~controls; }
    int userInputControls() const { return m_controls; }
    void setUserInputCursor(int cursor) { m_cursor = cursor; }
    int userInputCursor() const { return m_cursor; }

    void setKeywordList(const OxaRmCString& keywords) { m_keywords = keywords; }
    OxaRmCString keywordList() const { return m_keywords; }

    // The drawable is a preview only: it never joins a drawing.
    KoDbObjectId append();

private:
    int m_controls = 0;
    int m_mode = kPoint;
    int m_cursor = -1;
    OxaRmCString m_keywords;
    KoGePoint3d m_base;
    KoGePoint3d m_point;
    // Different from the current values, so that a new drag's first sample is a change.
    KoGePoint3d m_lastPoint{1.0, 0.0, 0.0};
    double m_distance = 0.0;
    double m_lastDistance = -1.0;
    double m_angle = 0.0;
    double m_lastAngle = -1.0;
    OxaUiPrJigBase* m_owner;
    OxaUiEntityForPromptDynamic* m_drawable;
};
