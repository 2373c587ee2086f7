// Node strings along the x axis for the node-string grip dimensions, with the set value their
// editable dimension carries.
#pragma once

#include "GripSession.h"
#include "OxaEditDimension.h"

#include <vector>

inline KoArray<KoGePoint3d> nodesAlongX(const std::vector<double>& xs)
{
    KoArray<KoGePoint3d> nodes;
    for (double x : xs)
        nodes.append(KoGePoint3d(x, 0, 0));
    return nodes;
}

class NodeStringSession : public GripSession {
protected:
    void SetUp() override
    {
        GripSession::SetUp();
        setValue.reset(new OxaGripDimSetValue(&grip));
    }

    OxaRefPtr<OxaGripDimSetValue> setValue;
    KoArray<KoDbDimData*> dims;
};
