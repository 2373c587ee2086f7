// While a dimension command runs and TAB is held, draws the conceptual curves of every product
// object under the cursor as red bands two pixels wide: what a pick would dimension. And the
// input-context reactor that keeps whether a dimension command's pick took an object.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "Constraint/OxaDocInputAttachment.h"
#include "ed/select/KoEdInputPointManager.h"

class KoEdCommand;
class KoGeCurve2d;
class OxaStreamKoGi;

class OXACORE_EXPORT OxaDimAddingPointMonitor : public KoEdInputPointMonitor {
    OXACORE_RX_DECLARE(OxaDimAddingPointMonitor);

    using KoEdInputPointMonitor::monitorInputPoint;
    Kova::ErrorStatus monitorInputPoint(const KoEdInputPoint& input, KoEdInputPointMonitorResult& output) override;

    // The curve at a signed distance (to its left for a positive one), a new curve the caller
    // owns; null when there is none.
    static KoGeCurve2d* getOffsetCurve(const KoGeCurve2d* curve, double distance);
    // A band of the width along the curve, filled red.
    static void drawThickCurve(OxaStreamKoGi& stream, const KoGeCurve2d* curve, double width);
    // The conceptual curves of the object, in its own coordinate system.
    static void drawTemporaryGraphics(OxaStreamKoGi& stream, const KoDbObjectId& id);
};

class OXACORE_EXPORT OxaEdDimInputContextReactor : public KoEdSSGetFilter {
public:
    void beginNentsel(const wchar_t* prompt, bool pickFlag, int initGetFlags, const wchar_t* keywords) override;
    void endNentsel(int returnStatus, const KoDbObjectId& pickedEntity, const KoGePoint3d& pickedPoint,
                    const KoGeMatrix3d& xform, const resbuf* nest, const wchar_t* keyword) override;

    // For the dimension commands that pick objects (DIMORDINATE does not), on the current
    // document; taken off that same document again.
    void registerContextReactor(KoEdCommand* cmd);
    void unRegisterContextReactor(KoEdCommand* cmd);

private:
    OxaDocInputAttachment m_attached;
};
