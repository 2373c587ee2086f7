// Where the cells of a repeating node string fall: the reference cell of the nominal size, the
// first edge, and the slack cells at the start, in the middle and at the end that take up the
// rest of the length. Works on its own copy of the owner's repeat division; all lengths are
// distances along the string from its start node.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "ge/KoArray.h"

class OxaGeNestedGridDivisionRepeat;

class OXACORE_EXPORT OxaGripDimensionsGridLengthStringRepeatTData {
public:
    enum Distribution : int { kStart = 0, kMiddle = 1, kSecondMiddle = 2, kEnd = 3 };

    OxaGripDimensionsGridLengthStringRepeatTData();
    // Copies hold a division of their own; a source without one gives a copy without one.
    OxaGripDimensionsGridLengthStringRepeatTData(const OxaGripDimensionsGridLengthStringRepeatTData& other);
    OxaGripDimensionsGridLengthStringRepeatTData& operator=(const OxaGripDimensionsGridLengthStringRepeatTData& other);
    virtual ~OxaGripDimensionsGridLengthStringRepeatTData();

    // Takes a copy of division for a string of the given length and calculates. A failing copy
    // (or a null division) is answered and nothing else changes.
    Kova::ErrorStatus set(OxaGeNestedGridDivisionRepeat* division, double unused, double length);
    void calculate();
    // Each recalculates when the value differs from the division's.
    void setStartOffset(double offset);
    void setEndOffset(double offset);
    void setCellSize(double size);
    // The slack cell of a distribution position: eOk with its ends and index, eInvalidInput
    // (index -1) when there is none.
    Kova::ErrorStatus cellParamsAt(Distribution at, double& start, double& end, int& index) const;
    // From the string's start to the first cell boundary.
    double distToFirstEdge() const;

    bool isSlackDistributed() const { return m_slackDistributed; }
    bool isEvenSlack() const { return m_evenSlack; }
    bool isFirstCellReference() const { return m_firstIsReference; }
    bool isLastCellReference() const { return m_lastIsReference; }
    bool isCellLargerThanLength() const { return m_cellLargerThanLength; }
    int cellCount() const { return m_cellCount; }
    int cellIndex(Distribution at) const { return at >= kStart && at <= kEnd ? m_cellIndex[at] : -1; }
    double referenceCellStart() const { return m_refStart; }
    double referenceCellEnd() const { return m_refEnd; }
    const KoArray<double>& positions() const { return m_positions; }
    double length() const { return m_length; }
    double cellSize() const { return m_cellSize; }
    const OxaGeNestedGridDivisionRepeat* division() const { return m_division; }

private:
    void copyFields(const OxaGripDimensionsGridLengthStringRepeatTData& other);
    double startOffset() const;
    double endOffset() const;

    bool m_slackDistributed = false;
    bool m_flag8 = false;
    bool m_slackAtStart = false;
    bool m_slackInMiddle = false;
    bool m_slackAtEnd = false;
    bool m_evenSlack = false;
    bool m_firstIsReference = false;
    bool m_lastIsReference = false;
    int m_cellIndex[4] = {-1, -1, -1, -1};
    bool m_cellLargerThanLength = false;
    int m_cellCount = 0;
    double m_refEnd = 0.0;
    double m_refStart = 0.0;
    KoArray<double> m_positions{0, 8};
    double m_overallLength = 0.0;
    OxaGeNestedGridDivisionRepeat* m_division = nullptr;
    double m_cellSize = 0.0;
    double m_length = 0.0;
};
