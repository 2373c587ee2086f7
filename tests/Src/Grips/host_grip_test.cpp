// The framework's grips as the host edits them, through the grip extension of the product's
// objects.
#include "GripSession.h"

#include "EditDimensions/OxaGripDimensionsLength.h"
#include "OxaDbWall.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbTransactionManager.h"
#include "ed/KoEdGrips.h"

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using HostGrip = GripSession;

// A set value whose typed value throws, as a value an object cannot take may.
class ThrowingSetValue : public OxaGripDimSetValue {
public:
    using OxaGripDimSetValue::OxaGripDimSetValue;
    Kova::ErrorStatus setDimValue(double, const KoGeVector3d&, KoGeVector3d&) override
    {
        throw std::runtime_error("value");
    }
};

// One grip at a wall's start, whose length dimension takes typed values through that set value.
class ThrowingGripFactory : public OxaGripFactory {
public:
    ThrowingGripFactory() : OxaGripFactory(L"HostGripTest", OxaDbWall::desc(), true) {}
    Kova::ErrorStatus createGrips(const OxaDbEntity* entity, double, const KoGeVector3d& viewDir,
                                  OxaGripPointArray2& grips) override
    {
        const OxaDbWall* wall = OxaDbWall::cast(entity);
        if (!wall)
            return Kova::eWrongObjectType;
        auto* grip = new OxaGrip(this, wall);
        grip->setBasePoint(wall->startPoint());
        OxaRefPtr<OxaGripDimSetValue> value(new ThrowingSetValue(grip));
        grip->appendDimensions(new OxaGripDimensionsLength(grip, value, wall->endPoint(), KoGeVector3d(0, 1, 0),
                                                           KoGeVector3d(0, 0, 1), viewDir, 1.0, 0, 3));
        grips.appendIfVisible(grip, viewDir);
        return Kova::eOk;
    }
};

// A typed value that throws leaves no transaction of the drawing open behind it: the host's own
// edit transaction around it could not end either.
TEST_F(HostGrip, ATypedValueThatThrowsLeavesNoTransactionOpen)
{
    OxaGripManager* manager = OxaBaseServices::service()->gripManager();
    ASSERT_NE(manager, nullptr);
    auto* factory = new ThrowingGripFactory();
    ASSERT_EQ(manager->registerGripClassFactory(factory), Kova::eOk);
    const KoDbObjectId wall = appendEntity(db()->modelSpaceId(), new OxaDbWall({0, 0, 0}, {10, 0, 0}, 0.5, 3));
    std::vector<std::unique_ptr<KoEdGripData>> grips;
    {
        KoDbObjectPointer<KoDbEntity> entity(wall, KoDb::kForRead);
        ASSERT_EQ(entity.openStatus(), Kova::eOk);
        auto* pe = KoDbGripPointsPE::cast(entity->queryX(KoDbGripPointsPE::desc()));
        ASSERT_NE(pe, nullptr);
        ASSERT_EQ(pe->getGripPoints(entity.object(), 1.0, 5, KoGeVector3d::kZAxis, grips), Kova::eOk);
    }
    ASSERT_EQ(grips.size(), 1u);
    ASSERT_EQ(grips[0]->beginDrag(), Kova::eOk);
    grips[0]->drag(KoGePoint3d(1, 0, 0));
    KoGePoint3d at;
    EXPECT_THROW(grips[0]->typeValue(4, at), std::runtime_error);
    EXPECT_EQ(db()->transactionManager()->numActiveTransactions(), 0);
    grips[0]->endDrag(true);
    grips.clear();
    if (manager->unRegisterGripClassFactory(factory) == Kova::eOk)
        delete factory;
}

} // namespace
