/*
 * Runs an angle drag through the jig and turns its result into a prompt status. m_angle is the
 * stored value, while angle() reads the jig whenever there is one, so a sheet can follow the
 * cursor during the drag. go() gives status() callbacks that put m_angle back, apply the default,
 * or take the jig's angle.
 */
#include "Prompt/OxaUiPromptAngleDynamic.h"

#include "OxaBaseUcs.h"
#include "Prompt/OxaUiJigForPromptDynamic.h"
#include "Utils/OxauVariables.h"
#include "ed/jig/KoEdView.h"

OxaUiPromptAngleDynamic::OxaUiPromptAngleDynamic(const wchar_t* message, const wchar_t* keyWords,
                                                 OxaUiPrJigBase* owner)
    : OxaUiPromptDynamicBase(message, keyWords, owner)
{
}

OxaUiPromptAngleDynamic::~OxaUiPromptAngleDynamic() = default;

KoGePoint3d OxaUiPromptAngleDynamic::basePoint() const
{
    if (m_referenceMode != kNoReference)
        return m_referencePoint;
    KoGePoint3d last;
    if (Oxau::getSysVar(L"LASTPOINT", last) != Kova::eOk)
        return KoGePoint3d::kOrigin;
    return Oxa::ucsToWcs(last);
}

OxaUiPr::Status OxaUiPromptAngleDynamic::go()
{
    if (!m_jig)
        return OxaUiPr::eCancel;
    m_jig->setAngle(m_angle);
    m_jig->setUserInputAcquireAngle(basePoint());

    // The angle is measured in the UCS: a reference axis gets a UCS of its own for the drag,
    // and the one in force before comes back on every way out, a throw included.
    int result;
    {
        struct UcsBack {
            KoGeMatrix3d saved;
            bool changed = false;
            ~UcsBack()
            {
                if (changed)
                    koedSetCurrentUCS(saved);
            }
        } back{Oxa::getUcsToWcsMatrix()};
        if (m_useReferenceAxis) {
            const KoGeVector3d z = Oxa::getUcsZAxis();
            // An axis parallel to Z would give a zero cross product with no direction, so the
            // current UCS stays.
            if (!z.isParallelTo(m_referenceAxis)) {
                // X becomes the axis projected into the UCS plane: with z (0,0,1) and axis
                // (0,2,0), y is (-1,0,0) and x is (0,1,0).
                const KoGeVector3d y = z.crossProduct(m_referenceAxis).normal();
                const KoGeVector3d x = y.crossProduct(z).normal();
                KoGeMatrix3d ucs;
                ucs.setCoordSystem(KoGePoint3d::kOrigin, x, y, z);
                // Raised before the call, so a throw from it restores the UCS too.
                back.changed = true;
                koedSetCurrentUCS(ucs);
            }
        }
        result = drag();
    }
    // Runs after the saved UCS is back in force.
    return status(
        result, [this] { m_jig->setAngle(m_angle); }, [this] { m_jig->setAngle(m_defaultAngle); },
        [this] { m_angle = m_jig->getAngle(); });
}

double OxaUiPromptAngleDynamic::angle() const
{
    return m_jig ? m_jig->getAngle() : m_angle;
}

void OxaUiPromptAngleDynamic::setAngle(double angle)
{
    if (m_jig)
        m_jig->setAngle(angle);
    // Stored even with a jig, because go() starts the jig from m_angle.
    m_angle = angle;
}

void OxaUiPromptAngleDynamic::setReferenceAxis(const KoGeVector3d& axis, bool use)
{
    m_referenceAxis = axis;
    m_useReferenceAxis = use;
}

void OxaUiPromptAngleDynamic::setDefaultAngle(double angle, const wchar_t* text)
{
    m_defaultAngle = angle;
    setDefaultValueText(text);
}
