// Input points: every cursor move ("~move x,y") during a request is reported to the
// point monitors of the current document, with the objects under the cursor.
#pragma once

#include "KoHost.h"
#include "KoStatus.h"
#include "db/KoDbObjectId.h"
#include "ed/select/KoEdInputContextReactor.h"
#include "ge/KoArray.h"
#include "gi/KoGiRecorder.h"
#include "ge/KoGePoint3d.h"
#include "rx/KoRxObject.h"

#include <cstdint>
#include <string>
#include <vector>

class KoApDocument;
class KoGiViewportDraw;

class KoEdInputPoint {
public:
    KoApDocument* document() const { return m_document; }
    bool pointComputed() const { return true; }
    int history() const { return m_history; }
    const KoGePoint3d& lastPoint() const { return m_last; }
    const KoGePoint3d& rawPoint() const { return m_raw; }
    const KoGePoint3d& grippedPoint() const { return m_raw; }
    const KoGePoint3d& cartesianSnappedPoint() const { return m_raw; }
    const KoGePoint3d& osnappedPoint() const { return m_raw; }
    const KoGePoint3d& computedPoint() const { return m_raw; }
    // The view the cursor moves in; null when the document has none.
    KoGiViewportDraw* drawContext() const { return m_draw; }
    // Top-level objects under the cursor, topmost first.
    const KoArray<KoDbObjectId>& pickedEntities() const { return m_picked; }
    // For each picked object the path to the innermost object under the cursor,
    // outermost container first.
    const KoArray<KoDbObjectIdArray>& nestedPickedEntities() const { return m_nested; }
    // The graphics marker under the cursor of each picked object.
    const KoArray<std::int64_t>& gsSelectionMark() const { return m_markers; }
    const KoArray<KoDbObjectId>& keyPointEntities() const { return m_keyPoints; }
    const wchar_t* tooltipString() const { return m_tooltip.c_str(); }

    // Filled by the host.
    KoApDocument* m_document = nullptr;
    int m_history = 0;
    KoGePoint3d m_last, m_raw;
    KoGiViewportDraw* m_draw = nullptr;
    KoArray<KoDbObjectId> m_picked;
    KoArray<KoDbObjectIdArray> m_nested;
    KoArray<std::int64_t> m_markers;
    KoArray<KoDbObjectId> m_keyPoints;
    std::wstring m_tooltip;
};

class KoEdInputPointMonitorResult {
public:
    void setAdditionalTooltipString(const wchar_t* text) { m_tooltip = text ? text : L""; }
    const wchar_t* additionalTooltipString() const { return m_tooltip.c_str(); }
    void setAppendToTooltipStr(bool on) { m_append = on; }
    bool appendToTooltipStr() const { return m_append; }

private:
    std::wstring m_tooltip;
    bool m_append = true;
};

class KoEdInputPointMonitor : public KoRxObject {
public:
    KORX_DECLARE(KoEdInputPointMonitor);
    // The older form; the newer one calls it unless a monitor overrides the newer one.
    virtual Kova::ErrorStatus monitorInputPoint(bool& appendToTooltipStr, wchar_t*& additionalTooltipString,
                                                KoGiViewportDraw* drawContext, KoApDocument* document,
                                                bool pointComputed, int history, const KoGePoint3d& lastPoint,
                                                const KoGePoint3d& rawPoint, const KoGePoint3d& computedPoint,
                                                const KoArray<KoDbObjectId>& apertureEntities,
                                                const KoArray<KoDbObjectIdArray>& nestedApertureEntities,
                                                const KoArray<std::int64_t>& gsSelectionMark,
                                                const wchar_t* tooltipString);
    virtual Kova::ErrorStatus monitorInputPoint(const KoEdInputPoint& input,
                                                KoEdInputPointMonitorResult& output);
    virtual bool excludeFromOsnapCalculation(const KoArray<KoDbObjectId>& nestedEntity,
                                             std::int64_t gsSelectionMark);
};

class KoDbEntity;
class KoGiViewport;
class KoRxClass;

// Decides picks of the objects of some classes itself, and which parts of them a pick
// selects. Added to a document's input-point manager.
class KoEdSubSelectFilter {
public:
    virtual ~KoEdSubSelectFilter() = default;
    // The classes (and their derived classes) whose picks this filter decides.
    virtual Kova::ErrorStatus subSelectClassList(KoArray<KoRxClass*>& classes);
    // Whether a pick at pickPoint (world) looking along viewDir hits the entity; the sizes
    // are those of the pick box in drawing units. The default asks the entity's graphics.
    virtual bool selectEntity(const KoGePoint3d& pickPoint, const KoGeVector3d& viewDir,
                              const KoGeVector3d& xDir, double width, double height, int flags,
                              const KoGiViewport* viewport, KoDbEntity* entity) const;
    virtual Kova::ErrorStatus subSelectEntity(const KoGePoint3d& pickPoint, const KoGeVector3d& viewDir,
                                              const KoGeVector3d& xDir, double width, double height,
                                              int selectType, bool augment, bool isInPickfirstSet, bool every,
                                              const KoGiViewport* viewport, KoDbEntity* entity,
                                              KoArray<KoDbFullSubentPath>& paths);
    virtual bool reSubSelectEntity(KoDbEntity* entity, KoArray<KoDbFullSubentPath>& paths);
    virtual Kova::ErrorStatus cancelSubSelect(KoDbEntity* entity);
    virtual Kova::ErrorStatus cancelAllSubSelect();
    virtual bool onKey(unsigned int key);
    virtual bool isSubSelected(KoDbEntity* entity) const;
    // The form the host calls; flags bit 0x80 marks a pick for the dynamic UCS. The default
    // calls the form with the int flag word.
    virtual bool selectEntity(const KoGePoint3d& pickPoint, const KoGeVector3d& viewDir,
                              const KoGeVector3d& xDir, double width, double height, long flags,
                              const KoGiViewport* viewport, KoDbEntity* entity) const;
};

class KoEdInputPointManager {
public:
    // eDuplicateKey when already added, eNullObjectPointer for null.
    Kova::ErrorStatus addPointMonitor(KoEdInputPointMonitor* monitor);
    Kova::ErrorStatus removePointMonitor(KoEdInputPointMonitor* monitor);
    Kova::ErrorStatus addInputContextReactor(KoEdInputContextReactor* reactor);
    Kova::ErrorStatus removeInputContextReactor(KoEdInputContextReactor* reactor);
    // Forced picking computes the objects under the cursor at every move even without
    // monitors; calls nest, each on matched by an off.
    Kova::ErrorStatus turnOnForcedPick();
    Kova::ErrorStatus turnOffForcedPick();
    int forcedPickCount() const { return m_forcedPick; }

    Kova::ErrorStatus addSubSelectFilter(KoEdSubSelectFilter* filter);
    Kova::ErrorStatus removeSubSelectFilter(KoEdSubSelectFilter* filter);
    const std::vector<KoEdSubSelectFilter*>& subSelectFilters() const { return m_subSelect; }

    const std::vector<KoEdInputPointMonitor*>& monitors() const { return m_monitors; }
    const std::vector<KoEdInputContextReactor*>& reactors() const { return m_reactors; }
    // The additional tooltip texts of the last cursor move.
    const std::vector<std::wstring>& lastTooltips() const { return m_tooltips; }
    // What the monitors drew on the draw context of the last cursor move: the host shows it
    // until the next move.
    const kohost::KoGiRecording& lastMonitorGraphics() const { return m_graphics; }
    // Whether the cursor moved yet, and where it last was (world).
    bool cursorHasMoved() const { return m_history > 0; }
    const KoGePoint3d& lastCursorPoint() const { return m_last; }

private:
    friend void koedCursorMovedImpl(KoEdInputPointManager&, const KoGePoint3d&);
    std::vector<KoEdInputPointMonitor*> m_monitors;
    std::vector<KoEdInputContextReactor*> m_reactors;
    std::vector<KoEdSubSelectFilter*> m_subSelect;
    std::vector<std::wstring> m_tooltips;
    kohost::KoGiRecording m_graphics;
    int m_forcedPick = 0;
    int m_history = 0;
    KoGePoint3d m_last;
};

// The selection filter of a document: an input-context reactor whose filter and rollover
// calls every selection in that document makes.
Kova::ErrorStatus addSSgetFilterInputContextReactor(KoApDocument* doc, KoEdSSGetFilter* filter);
Kova::ErrorStatus removeSSgetFilterInputContextReactor(KoApDocument* doc, KoEdSSGetFilter* filter);

namespace kohost {

// While one lives, a request of the host's own (pick, selection, drag) is reading
// input and handles cursor moves itself.
struct KoEdOwnRequest {
    KoEdOwnRequest();
    ~KoEdOwnRequest();
    KoEdOwnRequest(const KoEdOwnRequest&) = delete;
    KoEdOwnRequest& operator=(const KoEdOwnRequest&) = delete;
};

// The input-point manager of a document (the current one for null); null without one.
KoEdInputPointManager* inputPointManager(KoApDocument* doc = nullptr);
// Selections in the document may select an object more than once.
void setAllowDuplicateSelection(KoApDocument* doc, bool allow);
bool allowDuplicateSelection(KoApDocument* doc);
// The selection filters of a document, in the order they were added.
std::vector<KoEdSSGetFilter*> selectionFilters(KoApDocument* doc = nullptr);
const std::vector<KoEdSSGetFilter*>& selectionFilterList(KoApDocument* doc = nullptr);
// Calls f on every selection filter of the current document; one removed meanwhile is skipped.
template <class F> void forEachSelectionFilter(F f)
{
    forEachStillListed(selectionFilterList(), f);
}
// The cursor moved to a world point: the monitors of the current document hear it.
void cursorMoved(const KoGePoint3d& wcs);
// The monitors hear the last cursor move again (nothing before the first move).
void cursorMovedAgain();

// Calls f on every input-context reactor of the current document, filters included; one removed
// meanwhile is skipped.
template <class F> void forEachInputContextReactor(F f)
{
    if (KoEdInputPointManager* m = inputPointManager())
        forEachStillListed(m->reactors(), f);
}

} // namespace kohost
