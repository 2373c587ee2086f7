/*
 * Divides a stretch of a grid into cells of a fixed size and reports the positions between them.
 * The base class holds the offsets and the last-distance mode and adds no positions; the repeating
 * class overrides the filling. It counts whole cells, places the remainder according to its
 * settings, then walks the cells and appends each inner boundary.
 */
#include "OxaGeNestedGridDivision.h"

#include <cmath>
#include <vector>

KORX_DEFINE(OxaGeNestedGridDivision, KoRxObject)
KORX_DEFINE(OxaGeNestedGridDivisionRepeat, OxaGeNestedGridDivision)

namespace {

// Zero passes; negative numbers, infinity and NaN do not.
bool isLength(double v) { return std::isfinite(v) && v >= 0.0; }

// Relative slack below which a length counts as whole cells (rounding of sums of cells).
constexpr double kWholeTol = 1e-9;

} // namespace

Kova::ErrorStatus OxaGeNestedGridDivision::setStartOffset(double offset)
{
    if (!isLength(offset))
        return Kova::eInvalidInput;
    m_startOffset = offset;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGeNestedGridDivision::setEndOffset(double offset)
{
    if (!isLength(offset))
        return Kova::eInvalidInput;
    m_endOffset = offset;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGeNestedGridDivision::fillPositions(KoArray<double>&, int, double, double, double) const
{
    return Kova::eOk;
}

Kova::ErrorStatus OxaGeNestedGridDivision::copyFrom(const KoRxObject* other)
{
    const auto* src = OxaGeNestedGridDivision::cast(other);
    if (!src)
        return Kova::eWrongObjectType;
    m_startOffset = src->m_startOffset;
    m_endOffset = src->m_endOffset;
    m_lastMode = src->m_lastMode;
    return Kova::eOk;
}

Kova::ErrorStatus OxaGeNestedGridDivisionRepeat::setCellSize(double size)
{
    if (!std::isfinite(size) || size <= 0.0)
        return Kova::eInvalidInput;
    m_cellSize = size;
    return Kova::eOk;
}

// Positions are appended for level 0 alone; other levels succeed with nothing added. From 0 to 10
// with cells of 3, the cells are 3, 3, 3, 1 and the positions 3, 6, 9. With the slack spread and
// no flag set, three cells of 3.33 give 3.33 and 6.67.
Kova::ErrorStatus OxaGeNestedGridDivisionRepeat::fillPositions(KoArray<double>& positions, int level, double start,
                                                               double end, double last) const
{
    if (level != 0)
        return Kova::eOk;
    if (!std::isfinite(start) || !std::isfinite(end) || !std::isfinite(last))
        return Kova::eInvalidInput;
    const double length = end - start;
    if (!(length > 0.0))
        return Kova::eOk;
    const double c = m_cellSize;
    double whole = std::floor(length / c);
    double slack = length - whole * c;
    // Rounding can leave the quotient just below a whole number: 0.3 / 0.1 floors to 2 with a
    // slack of almost 0.1, which must count as a third cell and not as a remainder.
    if (slack > c * (1.0 - kWholeTol)) {
        whole += 1.0;
        slack = 0.0;
    } else if (slack < c * kWholeTol) {
        slack = 0.0;
    }
    // Cells beyond what an int counts cannot be shown; such a division has none.
    if (whole > 1e6)
        return Kova::eInvalidInput;

    std::vector<double> cells(static_cast<std::size_t>(whole), c);
    if (slack > 0.0) {
        if (!m_distributeSlack || cells.empty()) {
            cells.push_back(slack);
        } else {
            const std::size_t n = cells.size();
            const bool atStart = m_flags & kSlackAtStart, atEnd = m_flags & kSlackAtEnd;
            const bool inMiddle = m_flags & kSlackInMiddle;
            const int places = int(atStart) + int(atEnd) + int(inMiddle);
            if (places == 0) {
                for (double& cell : cells)
                    cell += slack / static_cast<double>(n);
            } else {
                // The flagged places share the slack equally. With cells 3, 3, 3 and a slack of 1,
                // the start flag alone gives 4, 3, 3 and the middle flag alone 3, 4, 3.
                const double share = slack / places;
                if (atStart)
                    cells[0] += share;
                if (atEnd)
                    cells[n - 1] += share;
                if (inMiddle && n % 2 == 1) {
                    cells[(n - 1) / 2] += share;
                } else if (inMiddle) {
                    // An even count has two middle cells: each takes half.
                    cells[n / 2 - 1] += share / 2.0;
                    cells[n / 2] += share / 2.0;
                }
            }
        }
    }
    double at = start;
    // The last cell ends at `end`, which is not reported. Comparing `i + 1` also keeps an empty
    // list from wrapping the unsigned size.
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
        at += cells[i];
        // In mode 0 a positive `last` is an absolute limit; a position equal to it is kept.
        if (lastDistanceMode() == 0 && last > 0.0 && at > last)
            break;
        positions.append(at);
    }
    return Kova::eOk;
}

Kova::ErrorStatus OxaGeNestedGridDivisionRepeat::copyFrom(const KoRxObject* other)
{
    const auto* src = OxaGeNestedGridDivisionRepeat::cast(other);
    if (!src)
        return Kova::eWrongObjectType;
    // The cast has already proved the type, so the base copy cannot fail halfway.
    OxaGeNestedGridDivision::copyFrom(other);
    m_cellSize = src->m_cellSize;
    m_distributeSlack = src->m_distributeSlack;
    m_flags = src->m_flags;
    return Kova::eOk;
}
