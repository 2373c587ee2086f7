#include "Grips/OxaGripLineValues.h"

#include "Grips/OxaGripLineGuides.h"
#include "OxaGrip.h"
#include "OxaStreamKova.h"
#include "ge/KoGeLinearEnt3d.h"

#include <cmath>
#include <numbers>

OxaGripLineValues::OxaGripLineValues(const KoArray<double>& values, const KoGePoint3d& reference,
                                     const KoGeVector3d& direction, KoGeVector3d* const& normal)
    : m_values(values), m_valuesFrom(reference), m_valuesDir(direction), m_valuesNormal(normal)
{
    for (int i = 0; i < m_values.length(); ++i) {
        const bool positive = !(m_values[i] < 0.0);
        m_values[i] = std::fabs(m_values[i]);
        m_signs.append(positive ? 1 : 0);
    }
}

KoGeVector3d OxaGripLineValues::across() const
{
    KoGeVector3d v = m_valuesDir;
    return m_valuesNormal ? v.rotateBy(std::numbers::pi / 2, *m_valuesNormal) : v;
}

void OxaGripLineValues::setTickOffset(double offset)
{
    m_tickOffset1 = m_tickOffset2 = offset;
    m_tickVector = across();
}

void OxaGripLineValues::setTickOffset(double first, double second, const KoGeVector3d& tickVector)
{
    m_tickOffset1 = first;
    m_tickOffset2 = second;
    m_tickVector = tickVector;
}

void OxaGripLineValues::setValueOffset(double offset)
{
    m_valueOffset = offset;
    for (int i = 0; i < m_values.length(); ++i)
        m_values[i] += offset;
}

Kova::ErrorStatus OxaGripLineValues::snapToValue(KoGePoint3d& result) const
{
    if (m_values.isEmpty())
        return Kova::eInvalidInput;
    // Measured from where the locus put the grip, which may be its base point after a snap.
    const double d = m_valuesFrom.distanceTo(result);
    double chosen = m_values[0];
    for (int i = 1; i < m_values.length(); ++i)
        if (std::fabs(d - m_values[i]) < std::fabs(d - chosen))
            chosen = m_values[i];
    result = m_valuesFrom + m_valuesDir * chosen;
    return Kova::eOk;
}

void OxaGripLineValues::drawValues(OxaStreamKova* stream, OxaGripConstraint& constraint,
                                   const KoGePoint3d& inPlane) const
{
    const OxaGrip& grip = *constraint.grip();
    if (m_drawGuide) {
        // A right angle from the snapped grip to the cursor.
        const KoGeLine3d across(grip.proposedPoint(), this->across());
        const KoGePoint3d f = across.closestPointTo(inPlane);
        constraint.pushGraphics(stream, OxaGripConstraint::kGuide);
        OxaGripLine::streamLine(stream, f, inPlane);
        OxaGripLine::streamLine(stream, f, grip.proposedPoint());
        constraint.popGraphics(stream);
    }
    if (!m_drawTicks || m_values.isEmpty())
        return;
    const KoGeVector3d& t = m_tickVector;
    const double s = m_tickLength;
    const KoGePoint3d a = m_valuesFrom + t * m_tickOffset1;
    const KoGePoint3d aHalf = a + t * (0.5 * s), aFull = a + t * s;
    const KoGePoint3d b = m_valuesFrom - t * m_tickOffset2;
    const KoGePoint3d bHalf = b - t * (0.5 * s), bFull = b - t * s;
    for (int i = 0; i < m_values.length(); ++i) {
        const KoGeVector3d off = m_valuesDir * m_values[i];
        // A value given negative is marked by a short red tick.
        const bool positive = valueSign(i);
        stream->pushColor(positive ? kPositiveTickColor : kNegativeTickColor);
        OxaGripLine::streamLine(stream, a + off, (positive ? aFull : aHalf) + off);
        OxaGripLine::streamLine(stream, b + off, (positive ? bFull : bHalf) + off);
        stream->popColor();
    }
}
