/*
 * Asks the user for a rectangle and carries the parameters of drafting-tool commands.
 * promptForRectangleBoundary turns the picked corners into a profile in UCS coordinates plus the
 * matrix that takes it to world coordinates. OxaUiDraftingToolCmdParams calls it when a command
 * has no linework, and owns the profile and matrix that result. Both parameter classes work out
 * the common class of their objects at construction.
 */
#include "Utils/OxaUiDraftingTools.h"

#include "App/OxaCoreApp.h"
#include "KoResbuf.h"
#include "OxaBaseUcs.h"
#include "OxaBaseUtils.h"
#include "OxaGeCurveUtils.h"
#include "OxaGeProfile.h"
#include "Prompt/OxaUiPromptRectangle.h"
#include "ge/KoGeMatrix3d.h"

namespace {

enum : unsigned int { kFirstCorner = 11933, kSecondCorner = 11934, kCornersCoincide = 12054 };

OxaRmCString moduleString(unsigned int number)
{
    OxaRmCString text;
    text.LoadString(GetOxaCoreAppName(), number);
    return text;
}

} // namespace

// On cancel neither output is touched; on success both are set.
int OxaUiDraftingTools::promptForRectangleBoundary(OxaGeProfile*& profile, KoGeMatrix3d& matrix)
{
    OxaUiPromptRectangle sheet(moduleString(kFirstCorner), moduleString(kSecondCorner), OxaUiPromptRectangle::kUcs);
    KoArray<KoGePoint3d> corners;
    for (;;) {
        if (sheet.go() != OxaUiPr::eOk)
            return KoRes::kCancel;
        corners = sheet.worldCorners();
        // Fewer than four corners means no usable rectangle, so the user gets a message and is
        // asked again until the corners suffice or the prompt is cancelled.
        if (corners.length() >= 4)
            break;
        Oxa::koutPrintf(GetOxaCoreAppName(), kCornersCoincide);
    }
    matrix = Oxa::getUcsToWcsMatrix();
    // The corners arrive in world coordinates; the inverse brings them into the UCS before they
    // are reduced to 2D.
    const KoGeMatrix3d toUcs = matrix.inverse();
    KoGePoint2dArray ring;
    // In the ring corner 0 ends up opposite corner 1, and corner 3 opposite corner 2. Another
    // sequence would join different corners by edges.
    for (int i : {0, 3, 1, 2})
        ring.append(Oxa::point3dTo2d(toUcs * corners[i]));
    // The out profile is the caller's to own: an earlier one there is the caller's to free.
    profile = new OxaGeProfile;
    profile->addRing(new OxaGeRing(ring));
    profile->consistentlyOrientRings();
    return KoRes::kNorm;
}

OxaUiDraftingToolMenuParams::OxaUiDraftingToolMenuParams(const KoDbObjectIdArray& objects,
                                                         OxaUiDraftingTools::MenuItem item)
    : m_objects(objects), m_menuItem(item), m_commonClass(Oxa::commonClass(objects))
{
}

OxaUiDraftingToolMenuParams::~OxaUiDraftingToolMenuParams()
{
    // Only cleared, not deleted: the class object is not owned here.
    m_commonClass = nullptr;
}

OxaUiDraftingToolCmdParams::OxaUiDraftingToolCmdParams(const KoDbObjectIdArray& objects,
                                                       const KoDbObjectIdArray& linework,
                                                       OxaUiDraftingTools::LineworkCommandType type, KoGeLine2d* line,
                                                       KoGeMatrix3d* matrix, bool flag)
    : OxaUiDraftingToolCmdParams(objects, linework, type, line, nullptr, KoGePoint2d(0, 0), matrix, flag)
{
}

// The line, arc and matrix pointers are stored as given and not freed by the destructor, so they
// must outlive every use of this object and its copies.
OxaUiDraftingToolCmdParams::OxaUiDraftingToolCmdParams(const KoDbObjectIdArray& objects,
                                                       const KoDbObjectIdArray& linework,
                                                       OxaUiDraftingTools::LineworkCommandType type, KoGeLine2d* line,
                                                       KoGeCircArc2d* arc, const KoGePoint2d& point,
                                                       KoGeMatrix3d* matrix, bool flag)
    : m_objects(objects), m_linework(linework), m_type(type), m_line(line), m_arc(arc), m_point(point),
      m_matrix(matrix), m_flag(flag), m_objectsClass(Oxa::commonClass(objects)),
      m_lineworkClass(Oxa::commonClass(linework))
{
}

// The boundary profile and matrix are duplicated because each object deletes its own; sharing them
// would free them twice. The line, arc and matrix pointers are shared with the source.
OxaUiDraftingToolCmdParams::OxaUiDraftingToolCmdParams(const OxaUiDraftingToolCmdParams& other)
    : m_objects(other.m_objects), m_linework(other.m_linework), m_type(other.m_type), m_line(other.m_line),
      m_arc(other.m_arc), m_point(other.m_point), m_matrix(other.m_matrix), m_flag(other.m_flag),
      m_boundaryProfile(other.m_boundaryProfile ? other.m_boundaryProfile->clone() : nullptr),
      m_boundaryMatrix(other.m_boundaryMatrix ? new KoGeMatrix3d(*other.m_boundaryMatrix) : nullptr),
      m_objectsClass(other.m_objectsClass), m_lineworkClass(other.m_lineworkClass)
{
}

OxaUiDraftingToolCmdParams::~OxaUiDraftingToolCmdParams()
{
    delete m_boundaryProfile;
    delete m_boundaryMatrix;
}

// Returns 0 when linework exists or a rectangle was given, 2 when the user cancelled, and 1 for
// command type 1, which is checked first and never prompts.
std::int32_t OxaUiDraftingToolCmdParams::getRectangleBoundaryIfEmpty()
{
    if (m_type == static_cast<OxaUiDraftingTools::LineworkCommandType>(1))
        return 1;
    if (!m_linework.isEmpty())
        return 0;
    delete m_boundaryMatrix;
    m_boundaryMatrix = new KoGeMatrix3d;
    // A rectangle asked again replaces the boundary of the one before.
    OxaGeProfile* profile = nullptr;
    // A local pointer takes the result because the prompt overwrites its argument without freeing
    // what was there.
    const int result = OxaUiDraftingTools::promptForRectangleBoundary(profile, *m_boundaryMatrix);
    if (profile) {
        delete m_boundaryProfile;
        m_boundaryProfile = profile;
    }
    if (result == KoRes::kCancel)
        return 2;
    return result == KoRes::kNorm ? 0 : 1;
}
