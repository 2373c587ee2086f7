// What travels with a drafting-tool request: the selected objects and, for a tool command,
// the linework it works with. The command manager hands these bags to the command objects
// that serve the selected objects' classes. A tool that needs a boundary and got no linework
// asks the user for a rectangle.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGePoint2d.h"

#include <cstdint>

class KoGeCircArc2d;
class KoGeLine2d;
class KoGeMatrix3d;
class KoRxClass;
class OxaGeProfile;

class OXACORE_EXPORT OxaUiDraftingTools {
public:
    // The values are the sibling modules'; a linework command of type 1 needs no boundary.
    enum MenuItem : int {};
    enum LineworkCommandType : int {};

    // A rectangle asked by two corners, as a profile in the XY plane of the UCS (matrix: UCS to
    // world). 5100, or -5002 when cancelled; the caller owns the profile.
    static int promptForRectangleBoundary(OxaGeProfile*& profile, KoGeMatrix3d& matrix);
};

class OXACORE_EXPORT OxaUiDraftingToolMenuParams {
public:
    OxaUiDraftingToolMenuParams() = default;
    OxaUiDraftingToolMenuParams(const KoDbObjectIdArray& objects, OxaUiDraftingTools::MenuItem item);
    virtual ~OxaUiDraftingToolMenuParams();

    const KoDbObjectIdArray& objects() const { return m_objects; }
    OxaUiDraftingTools::MenuItem menuItem() const { return m_menuItem; }
    KoRxClass* commonClass() const { return m_commonClass; }

private:
    KoDbObjectIdArray m_objects{0, 8};
    OxaUiDraftingTools::MenuItem m_menuItem{};
    KoRxClass* m_commonClass = nullptr;
};

class OXACORE_EXPORT OxaUiDraftingToolCmdParams {
public:
    OxaUiDraftingToolCmdParams() = default;
    // The line, arc and matrix stay the caller's.
    OxaUiDraftingToolCmdParams(const KoDbObjectIdArray& objects, const KoDbObjectIdArray& linework,
                               OxaUiDraftingTools::LineworkCommandType type, KoGeLine2d* line = nullptr,
                               KoGeMatrix3d* matrix = nullptr, bool flag = false);
    OxaUiDraftingToolCmdParams(const KoDbObjectIdArray& objects, const KoDbObjectIdArray& linework,
                               OxaUiDraftingTools::LineworkCommandType type, KoGeLine2d* line, KoGeCircArc2d* arc,
                               const KoGePoint2d& point, KoGeMatrix3d* matrix, bool flag);
    // The copy owns clones of the boundary profile and matrix.
    OxaUiDraftingToolCmdParams(const OxaUiDraftingToolCmdParams& other);
    OxaUiDraftingToolCmdParams& operator=(const OxaUiDraftingToolCmdParams&) = delete;
    virtual ~OxaUiDraftingToolCmdParams();

    // 1 for a command that needs no boundary, 0 when there is linework or a rectangle was
    // given, 2 when the rectangle was cancelled, 1 when it failed otherwise.
    std::int32_t getRectangleBoundaryIfEmpty();

    const KoDbObjectIdArray& objects() const { return m_objects; }
    const KoDbObjectIdArray& linework() const { return m_linework; }
    OxaUiDraftingTools::LineworkCommandType lineworkCommandType() const { return m_type; }
    KoGeLine2d* line() const { return m_line; }
    KoGeCircArc2d* arc() const { return m_arc; }
    const KoGePoint2d& point() const { return m_point; }
    KoGeMatrix3d* matrix() const { return m_matrix; }
    bool flag() const { return m_flag; }
    const OxaGeProfile* boundaryProfile() const { return m_boundaryProfile; }
    const KoGeMatrix3d* boundaryMatrix() const { return m_boundaryMatrix; }
    KoRxClass* objectsClass() const { return m_objectsClass; }
    KoRxClass* lineworkClass() const { return m_lineworkClass; }

private:
    KoDbObjectIdArray m_objects{0, 8};
    KoDbObjectIdArray m_linework{0, 8};
    OxaUiDraftingTools::LineworkCommandType m_type{};
    KoGeLine2d* m_line = nullptr;
    KoGeCircArc2d* m_arc = nullptr;
    KoGePoint2d m_point{0, 0};
    KoGeMatrix3d* m_matrix = nullptr;
    bool m_flag = false;
    OxaGeProfile* m_boundaryProfile = nullptr;
    KoGeMatrix3d* m_boundaryMatrix = nullptr;
    KoRxClass* m_objectsClass = nullptr;
    KoRxClass* m_lineworkClass = nullptr;
};
