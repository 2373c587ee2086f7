/*
 * Works out the inner cell boundaries of a repeating string and picks from them the reference cell
 * and the slack cells. set and the three setters change the division held here and then run
 * calculate, which derives the results anew. cellParamsAt and distToFirstEdge only read these
 * results and the offsets, so before a successful set they report no cell and a distance of 0.
 */
#include "EditDimensions/OxaGripDimensionsGridLengthStringRepeatTData.h"

#include "OxaGeNestedGridDivision.h"
#include "ge/KoGeTol.h"

#include <cmath>

using TData = OxaGripDimensionsGridLengthStringRepeatTData;

TData::OxaGripDimensionsGridLengthStringRepeatTData() = default;

// copyFields deletes the division it finds, so this relies on the member initializer having made
// m_division null.
TData::OxaGripDimensionsGridLengthStringRepeatTData(const TData& other) { copyFields(other); }

TData& TData::operator=(const TData& other)
{
    // On self-assignment copyFields would delete the very division it is about to copy.
    if (this != &other)
        copyFields(other);
    return *this;
}

TData::~OxaGripDimensionsGridLengthStringRepeatTData()
{
    delete m_division;
    m_positions.setLogicalLength(0);
}

void TData::copyFields(const TData& other)
{
    m_slackDistributed = other.m_slackDistributed;
    m_flag8 = other.m_flag8;
    m_slackAtStart = other.m_slackAtStart;
    m_slackInMiddle = other.m_slackInMiddle;
    m_slackAtEnd = other.m_slackAtEnd;
    m_evenSlack = other.m_evenSlack;
    m_firstIsReference = other.m_firstIsReference;
    m_lastIsReference = other.m_lastIsReference;
    for (int i = 0; i < 4; ++i)
        m_cellIndex[i] = other.m_cellIndex[i];
    m_cellLargerThanLength = other.m_cellLargerThanLength;
    m_cellCount = other.m_cellCount;
    m_refEnd = other.m_refEnd;
    m_refStart = other.m_refStart;
    m_positions = other.m_positions;
    m_overallLength = other.m_overallLength;
    m_cellSize = other.m_cellSize;
    m_length = other.m_length;
    delete m_division;
    m_division = nullptr;
    // Copying from a calculator that was never set would have nothing to copy.
    if (other.m_division) {
        m_division = new OxaGeNestedGridDivisionRepeat();
        m_division->copyFrom(other.m_division);
    }
}

double TData::startOffset() const { return m_division ? m_division->startOffset() : 0.0; }
double TData::endOffset() const { return m_division ? m_division->endOffset() : 0.0; }

// The caller keeps its division; later changes to it do not arrive here until set is called again.
Kova::ErrorStatus TData::set(OxaGeNestedGridDivisionRepeat* division, double, double length)
{
    if (!division)
        return Kova::eInvalidInput;
    // Copied aside first, so that a failing copy leaves the division and the fields matching.
    auto* copy = new OxaGeNestedGridDivisionRepeat();
    const Kova::ErrorStatus es = copy->copyFrom(division);
    if (es != Kova::eOk) {
        delete copy;
        return es;
    }
    delete m_division;
    m_division = copy;
    m_overallLength = length;
    m_length = length;
    m_cellSize = m_division->cellSize();
    calculate();
    return Kova::eOk;
}

void TData::calculate()
{
    // Former results are cleared before the test for a division, and the branches below only have
    // to set what applies.
    m_firstIsReference = m_lastIsReference = m_cellLargerThanLength = false;
    for (int& index : m_cellIndex)
        index = -1;
    m_cellCount = 0;
    m_positions.setLogicalLength(0);
    if (!m_division)
        return;
    const double tol = KoGeContext::gTol.equalPoint();
    const double S = m_division->startOffset(), E = m_division->endOffset(), c = m_cellSize, len = m_length;
    m_slackDistributed = m_division->distributeSlack();
    const std::uint32_t flags = m_division->distributionFlags();
    m_flag8 = flags & 8;
    // The bits do not follow the order of Distribution: 2 stands for the end and 4 for the middle.
    m_slackAtStart = flags & 1;
    m_slackInMiddle = flags & 4;
    m_slackAtEnd = flags & 2;
    // Slack is distributed but no place is named for it, so no single cell is the slack cell and
    // the indices stay -1.
    m_evenSlack = m_slackDistributed && !m_slackAtStart && !m_slackInMiddle && !m_slackAtEnd;

    m_division->fillPositions(m_positions, 0, S, len - E, m_division->lastDistanceMode() == 0 ? m_overallLength : 0.0);
    const int m = m_positions.length();
    // m inner boundaries part the string into m + 1 cells. A length of 10000 with offsets of 500
    // and boundaries at 3500 and 6500 has 3 cells.
    m_cellCount = m + 1;

    if (m_slackDistributed) {
        if (m >= 1) {
            // A cell serves as the reference only if it has the nominal size within the tolerance
            // and is not named as a slack cell. With S = 500, c = 3000 and a first boundary at
            // 3500 the difference is 0, so the first cell qualifies.
            if (std::fabs(m_positions[0] - S - c) <= tol && !m_slackAtStart)
                m_firstIsReference = true;
            else if (std::fabs(len - E - m_positions[m - 1] - c) <= tol && !m_slackAtEnd)
                m_lastIsReference = true;
        } else {
            m_cellLargerThanLength = c > len - S - E;
        }
        if (m_cellCount > 1 && !m_evenSlack) {
            if (m_slackAtStart)
                m_cellIndex[kStart] = 0;
            if (m_slackAtEnd)
                m_cellIndex[kEnd] = m_cellCount - 1;
            if (m_slackInMiddle) {
                // An even count has two middle cells, 1 and 2 out of 4; an odd count has one, 2
                // out of 5, and the second middle stays -1.
                if (m_cellCount % 2 == 0) {
                    m_cellIndex[kMiddle] = m_cellCount / 2 - 1;
                    m_cellIndex[kSecondMiddle] = m_cellCount / 2;
                } else {
                    m_cellIndex[kMiddle] = (m_cellCount - 1) / 2;
                }
            }
        } else if (m_cellCount == 1 && !m_cellLargerThanLength) {
            // The only cell can answer for several positions at once, all with index 0.
            if (m_slackAtStart)
                m_cellIndex[kStart] = 0;
            if (m_slackInMiddle)
                m_cellIndex[kMiddle] = m_cellIndex[kSecondMiddle] = 0;
            if (m_slackAtEnd)
                m_cellIndex[kEnd] = 0;
        }
    } else if (m_cellCount > 1) {
        // Without distributed slack the first cell is taken as the reference without measuring it.
        m_firstIsReference = true;
    } else {
        m_cellLargerThanLength = c > len - S - E;
    }

    if (!m_cellLargerThanLength && m_cellCount > 1 && m_firstIsReference) {
        m_refStart = S;
        m_refEnd = m_positions[0];
    } else if (!m_cellLargerThanLength && m_cellCount > 1 && m_lastIsReference) {
        m_refStart = len - E;
        m_refEnd = m_positions[m - 1];
    } else {
        // No cell of the string serves as the reference, so one of nominal size is laid from the
        // start offset: S = 500 and c = 3000 give 500 to 3500, wherever the boundaries are.
        m_refStart = S;
        m_refEnd = S + c;
    }
}

void TData::setStartOffset(double offset)
{
    if (!m_division || offset == m_division->startOffset())
        return;
    // If the division refuses the offset, the former results stay in place.
    if (m_division->setStartOffset(offset) == Kova::eOk)
        calculate();
}

void TData::setEndOffset(double offset)
{
    if (!m_division || offset == m_division->endOffset())
        return;
    if (m_division->setEndOffset(offset) == Kova::eOk)
        calculate();
}

void TData::setCellSize(double size)
{
    if (!m_division || size == m_cellSize)
        return;
    m_division->setCellSize(size);
    // Read back from the division, so that m_cellSize agrees with what it really holds.
    m_cellSize = m_division->cellSize();
    calculate();
}

Kova::ErrorStatus TData::cellParamsAt(Distribution at, double& start, double& end, int& index) const
{
    start = end = 0.0;
    if (m_cellLargerThanLength || at < kStart || at > kEnd) {
        index = -1;
        return Kova::eInvalidInput;
    }
    const double S = startOffset(), limit = m_length - endOffset();
    const int m = m_positions.length();
    index = m_cellIndex[at];
    if (index < 0)
        return Kova::eInvalidInput;
    // Cell i runs from boundary i - 1 to boundary i; the offsets close the string.
    auto boundary = [&](int i) { return i < 0 ? S : i >= m ? limit : m_positions[i]; };
    // The last cell closes at the end offset. With boundaries at 3500 and 6500 and the limit at
    // 9500 it runs from 6500 to 9500.
    if (at == kEnd) {
        start = m_cellCount == 1 ? S : boundary(m_cellCount - 2);
        end = limit;
    } else {
        start = boundary(index - 1);
        end = boundary(index);
    }
    return Kova::eOk;
}

double TData::distToFirstEdge() const
{
    if (m_cellLargerThanLength)
        return 0.0;
    // More than one cell means at least one inner boundary, so element 0 exists. The distance
    // includes the start offset. A single cell has its first edge where the end offset begins.
    if (m_cellCount > 1)
        return m_positions[0];
    return m_division ? m_length - endOffset() : m_length;
}
