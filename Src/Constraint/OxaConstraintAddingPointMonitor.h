// While a host constraint command asks for a part of an object, shows which part of a product
// object a pick would take: the edge (or, picking vertices, the vertex) nearest to the cursor,
// drawn by the object's own extension as a transient.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "Constraint/OxaDocInputAttachment.h"
#include "ed/select/KoEdInputPointManager.h"
#include "gi/KoGiDrawable.h"

class OXACORE_EXPORT OxaConstraintAddingEdgeSubentDisplay : public KoGiDrawable {
public:
    explicit OxaConstraintAddingEdgeSubentDisplay(const KoDbFullSubentPath& path);

    bool isPersistent() const override { return false; }
    KoDbObjectId id() const override { return KoDbObjectId(); }
    void setGsNode(KoGsNode* node) override { m_gsNode = node; }
    KoGsNode* gsNode() const override { return m_gsNode; }
    const KoDbFullSubentPath& path() const { return m_path; }

protected:
    std::uint32_t subSetAttributes(KoGiDrawableTraits*) override { return 0; }
    bool subWorldDraw(KoGiWorldDraw*) override { return false; }
    void subViewportDraw(KoGiViewportDraw* vd) override;

private:
    KoGsNode* m_gsNode = nullptr;
    KoDbFullSubentPath m_path;
};

class OXACORE_EXPORT OxaConstraintAddingPointMonitor : public KoEdInputPointMonitor {
    OXACORE_RX_DECLARE(OxaConstraintAddingPointMonitor);

    OxaConstraintAddingPointMonitor();
    ~OxaConstraintAddingPointMonitor() override;
    OxaConstraintAddingPointMonitor(const OxaConstraintAddingPointMonitor&) = delete;
    OxaConstraintAddingPointMonitor& operator=(const OxaConstraintAddingPointMonitor&) = delete;

    void registerPointMonitor();
    void unRegisterPointMonitor();
    bool addTransient();
    bool eraseTransient();

    using KoEdInputPointMonitor::monitorInputPoint;
    Kova::ErrorStatus monitorInputPoint(const KoEdInputPoint& input, KoEdInputPointMonitorResult& output) override;

    void drawSubent(const KoEdInputPoint& input);
    // The part of a product object under the cursor: 8 when no picked object has parts.
    Kova::ErrorStatus retrieveSelectedSubEnts(const KoEdInputPoint& input, KoDbFullSubentPath& path);

    // The transient now shown, or null.
    const OxaConstraintAddingEdgeSubentDisplay* drawable() const { return m_drawable; }

private:
    OxaConstraintAddingEdgeSubentDisplay* m_drawable = nullptr;
    OxaDocInputAttachment m_attached;
};
