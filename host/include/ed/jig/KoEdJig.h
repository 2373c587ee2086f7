// Drags. drag() samples the input source until an answer ends it: every "~move x,y"
// line is a sample (sampler() acquires it, update() adapts the entity, which is drawn
// again into the transient graphics), a typed value accepts the drag, a keyword answers
// its 1-based index, an empty line -1 (when null responses are accepted), ^C or the end
// of input -4, "~modeless" -17, and other text -3 when other input is accepted.
#pragma once

#include "KoStatus.h"
#include "ge/KoArray.h"
#include "ge/KoGePoint3d.h"

#include <memory>
#include <string>

class KoDbEntity;
namespace kohost {
class KoEdEntityDrawable;
}
class KoDbDimData;
class KoDbObjectId;
typedef KoArray<KoDbDimData*> KoDbDimDataPtrArray;

class KoEdJig {
public:
    enum DragStatus {
        kModeless = -17,
        kNoChange = -6,
        kCancel = -4,
        kOther = -3,
        kNull = -1,
        kNormal = 0,
        kKW1 = 1,
        kKW2,
        kKW3,
        kKW4,
        kKW5,
        kKW6,
        kKW7,
        kKW8,
        kKW9,
    };
    enum UserInputControls {
        kGovernedByOrthoMode = 0x1,
        kNullResponseAccepted = 0x2,
        kDontEchoCancelForDragLines = 0x4,
        kDontUpdateLastPoint = 0x8,
        kNoDwgLimitsErrorChecking = 0x10,
        kNoZeroResponseAccepted = 0x20,
        kNoNegativeResponseAccepted = 0x40,
        kAccept3dCoordinates = 0x80,
        kAcceptMouseUpAsPoint = 0x100,
        kAnyBlankTerminatesInput = 0x200,
        kInitialBlankTerminatesInput = 0x400,
        kAcceptOtherInputString = 0x800,
    };
    enum CursorType {
        kNoSpecialCursor = -1,
        kCrosshair = 0,
        kRectCursor,
        kRubberBand,
        kNotRotated,
        kTargetBox,
        kRotatedCrosshair,
        kCrosshairNoRotate,
        kInvisible,
        kEntitySelect,
        kParallelogram,
        kEntitySelectNoPersp,
        kPkfirstOrGrips,
        kCrosshairDashed,
    };

    KoEdJig();
    virtual ~KoEdJig();

    DragStatus drag();
    virtual DragStatus sampler();
    virtual bool update();
    virtual KoDbEntity* entity() const;
    virtual KoDbDimDataPtrArray* dimData(double pixelSize);
    virtual Kova::ErrorStatus setDimValue(const KoDbDimData* dimData, double dimValue);

    // Adds entity() to the current space of the working database; the jig keeps no
    // pointer to it afterwards. A null id when there is no entity or it cannot be added.
    KoDbObjectId append();

    const wchar_t* keywordList() const { return m_keywords.c_str(); }
    void setKeywordList(const wchar_t* keywords) { m_keywords = keywords ? keywords : L""; }
    const wchar_t* dispPrompt() const { return m_prompt.c_str(); }
    void setDispPrompt(const wchar_t* prompt) { m_prompt = prompt ? prompt : L""; }

    // Points are in world coordinates; typed points are read in the current UCS.
    DragStatus acquirePoint(KoGePoint3d& point);
    DragStatus acquirePoint(KoGePoint3d& point, const KoGePoint3d& basePoint);
    DragStatus acquireDist(double& distance);
    DragStatus acquireDist(double& distance, const KoGePoint3d& basePoint);
    // Radians counter-clockwise from the UCS X axis, as typed in the drawing's units.
    DragStatus acquireAngle(double& angle);
    DragStatus acquireAngle(double& angle, const KoGePoint3d& basePoint);
    DragStatus acquireString(std::wstring& text);

    // The text of the last answer that ended a drag with kOther.
    const std::wstring& otherInput() const { return m_other; }

    CursorType specialCursorType() const { return m_cursor; }
    void setSpecialCursorType(CursorType type) { m_cursor = type; }
    UserInputControls userInputControls() const { return m_controls; }
    void setUserInputControls(UserInputControls controls) { m_controls = controls; }

private:
    enum class Want { kPoint, kDist, kAngle, kString };
    DragStatus acquire(Want want, const KoGePoint3d* base, KoGePoint3d* point, double* value,
                       std::wstring* text);
    void redraw();

    std::wstring m_keywords;
    std::wstring m_prompt;
    CursorType m_cursor = kNoSpecialCursor;
    UserInputControls m_controls = static_cast<UserInputControls>(0);
    bool m_dragging = false;
    bool m_final = false;    // the last acquired input ends the drag
    bool m_prompted = false; // the prompt was shown for this drag
    bool m_shown = false;    // the entity is among the transients
    bool m_read = false;     // the sampler read input
    std::wstring m_other;
    std::unique_ptr<kohost::KoEdEntityDrawable> m_drawable;
};

namespace kohost {
// True while a drag runs.
bool isDragging();
} // namespace kohost
