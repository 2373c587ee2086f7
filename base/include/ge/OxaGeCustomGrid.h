// A custom grid: grid lines of any shape, each one a segment or an arc in the grid's plane.
#pragma once

#include "OxaBaseExport.h"
#include "ge/KoGeCurve2d.h"

#include <vector>

class OXABASE_EXPORT OxaGeCustomGridSegment {
public:
    // A copy of a segment or an arc; any other curve gives an empty segment.
    explicit OxaGeCustomGridSegment(const KoGeCurve2d& curve);
    OxaGeCustomGridSegment(const OxaGeCustomGridSegment& other);
    OxaGeCustomGridSegment& operator=(const OxaGeCustomGridSegment& other);
    ~OxaGeCustomGridSegment();

    // Null for an empty segment.
    const KoGeCurve2d* curve() const { return m_curve; }
    bool isArc() const;
    bool isSameAs(const OxaGeCustomGridSegment& other) const;

private:
    KoGeCurve2d* m_curve = nullptr;
};

class OXABASE_EXPORT OxaGeCustomGrid {
public:
    OxaGeCustomGrid() = default;
    OxaGeCustomGrid(const OxaGeCustomGrid& other);
    OxaGeCustomGrid& operator=(const OxaGeCustomGrid& other);
    ~OxaGeCustomGrid();

    // Takes the segment.
    void appendSegment(OxaGeCustomGridSegment* segment);
    int numSegments() const { return static_cast<int>(m_segments.size()); }
    const OxaGeCustomGridSegment* segmentAt(int i) const { return m_segments[static_cast<size_t>(i)]; }
    // Ends a run of appends: empty segments and repeats of a segment held already are dropped
    // (a pointer to a dropped segment is no longer valid). The number dropped.
    int updateSegments();

private:
    void clear();
    std::vector<OxaGeCustomGridSegment*> m_segments;
};
