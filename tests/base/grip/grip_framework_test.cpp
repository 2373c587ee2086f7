// The grip framework's parts that the toolkits rely on: the raw cursor point of a constraint,
// the flag word, bounds and units of an edit dimension.
#include "OxaEditDimension.h"
#include "OxaGrip.h"

#include <gtest/gtest.h>

namespace {

// Projects the raw cursor point onto the x axis through the grip's base point.
class AlongX : public OxaGripConstraint {
public:
    using OxaGripConstraint::OxaGripConstraint;
    Kova::ErrorStatus process(KoGePoint3d& result) override
    {
        if (!grip()->isBasePointSet())
            return Kova::eInvalidInput;
        result = KoGePoint3d(rawPoint().x, grip()->basePoint().y, grip()->basePoint().z);
        return Kova::eOk;
    }
};

TEST(GripFramework, AConstraintMapsTheRecordedCursorNotItsArgument)
{
    OxaGrip grip;
    AlongX constraint(&grip);
    KoGePoint3d result(7, 7, 7);
    EXPECT_EQ(constraint.process(result), Kova::eInvalidInput) << "no locus before the base point";
    grip.setBasePoint(KoGePoint3d(0, 2, 0));
    constraint.filterInputPoint(KoGePoint3d(5, 9, 1));
    ASSERT_EQ(constraint.process(result), Kova::eOk);
    EXPECT_EQ(result, KoGePoint3d(5, 2, 0));
    KoGeVector3d offset(1, 1, 1);
    EXPECT_FALSE(constraint.calculateOffsetVec(nullptr, 3.0, KoGeVector3d(1, 0, 0), offset));
    EXPECT_EQ(offset, KoGeVector3d(0, 0, 0));
}

TEST(GripFramework, EditDimensionFlagsBoundsAndUnits)
{
    OxaEditDimension dim(KoDbObjectId(), nullptr, true);
    dim.setFlags(OxaEditDimension::kEditCleared | OxaEditDimension::kFocal);
    EXPECT_EQ(dim.flags(), OxaEditDimension::kEditCleared | OxaEditDimension::kFocal);
    dim.setEditable(true);
    EXPECT_EQ(dim.flags(), OxaEditDimension::kEditable | OxaEditDimension::kFocal) << "editable clears 8";

    EXPECT_EQ(dim.checkRangeValidity(-1e9), OxaEditDimension::kNoBounds) << "no bounds, no limit";
    dim.setLowerBound(0.0);
    dim.setUpperBound(10.0);
    for (auto [value, check] : {std::pair{-0.1, OxaEditDimension::kBelowLower},
                                {0.0, OxaEditDimension::kInRange},
                                {10.0, OxaEditDimension::kInRange},
                                {10.5, OxaEditDimension::kAboveUpper}})
        EXPECT_EQ(dim.checkRangeValidity(value), check) << value;

    dim.setAlternateDimFactor(25.4);
    EXPECT_DOUBLE_EQ(dim.processedValue(50.8), 2.0);
    dim.setAlternateDimFactor(0.0);
    EXPECT_DOUBLE_EQ(dim.processedValue(3.0), 3.0) << "a zero factor does not divide";

    dim.setNormal(KoGeVector3d(0, 0, -4));
    EXPECT_EQ(dim.normal(), KoGeVector3d(0, 0, -1));
    EXPECT_EQ(dim.referenceNormal(), KoGeVector3d(0, 0, -1));
    dim.setNormal(KoGeVector3d(0, 0, 0));
    EXPECT_EQ(dim.normal(), KoGeVector3d(0, 0, 1));
    EXPECT_EQ(dim.referenceNormal(), KoGeVector3d(0, 0, -1)) << "a zero normal leaves the reference";
}

} // namespace
