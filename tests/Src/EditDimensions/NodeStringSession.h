// Node strings along the x axis for the node-string grip dimensions, with the set value their
// editable dimension carries.
#pragma once

#include "EditDimensions/OxaEditDimensionLength.h"
#include "EditDimensions/OxaGripDimensionsGridLengthStringRepeatTData.h"
#include "GripSession.h"
#include "OxaEditDimension.h"
#include "OxaGeNestedGridDivision.h"
#include "db/KoDbDimData.h"
#include "db/entities/KoDbDimension.h"

#include <utility>
#include <vector>

inline KoArray<KoGePoint3d> nodesAlongX(const std::vector<double>& xs)
{
    KoArray<KoGePoint3d> nodes;
    for (double x : xs)
        nodes.append(KoGePoint3d(x, 0, 0));
    return nodes;
}

// The host dimension of an edit dimension, built on first use.
inline KoDbDimension* hostOf(OxaEditDimensionLength* d) { return d->dimension()->dimension(); }
// The host dimension's extension-line suppression (first, second).
inline std::pair<bool, bool> suppressOf(OxaEditDimensionLength* d) { return {hostOf(d)->dimse1(), hostOf(d)->dimse2()}; }
inline bool isHidden(const OxaEditDimension* d) { return d->flags() & OxaEditDimension::kInvisible; }

// Cells of a string of the given length with a start offset of 1.
inline OxaGripDimensionsGridLengthStringRepeatTData repeatCells(double length, double cell, bool distribute,
                                                                std::uint32_t flags, double endOffset = 1.0)
{
    OxaGeNestedGridDivisionRepeat div;
    div.setStartOffset(1.0);
    div.setEndOffset(endOffset);
    div.setCellSize(cell);
    div.setDistributeSlack(distribute);
    div.setDistributionFlags(flags);
    OxaGripDimensionsGridLengthStringRepeatTData data;
    EXPECT_EQ(data.set(&div, 0.0, length), Kova::eOk);
    return data;
}

class NodeStringSession : public GripSession {
protected:
    void SetUp() override
    {
        GripSession::SetUp();
        if (HasFatalFailure())
            return;
        setValue.reset(new OxaGripDimSetValue(&grip));
    }

    OxaRefPtr<OxaGripDimSetValue> setValue;
    KoArray<KoDbDimData*> dims;
};
