// The drawing setup object: made on request with the standard values, kept with the drawing.
#include "HostSession.h"

#include "KoText.h"
#include "OxaDbVarsDwgSetup.h"
#include "db/KoDbDatabase.h"

#include <memory>

namespace {

class DwgSetupTest : public HostSession {};

TEST_F(DwgSetupTest, MadeForWriteWithStandardValuesAndKeptInTheFile)
{
    ASSERT_EQ(db()->setMeasurement(KoDb::kMetric), Kova::eOk);
    OxaDbVarsDwgSetup* setup = nullptr;
    EXPECT_TRUE(OxaDbVarsDwgSetup::find(db()).isNull());
    EXPECT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForRead, db()), Kova::eKeyNotFound);
    EXPECT_EQ(setup, nullptr);
    EXPECT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, nullptr), Kova::eNullObjectPointer);

    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->linearUnit(), 25) << "a metric drawing starts in millimetres";
    EXPECT_FALSE(setup->layerFile().empty());
    EXPECT_TRUE(setup->layerStandard().empty());
    setup->setLayerStandard(L"Office & <Plan>");
    setup->setDwgScale(50.0);
    setup->setLastLayerKeyStyleUpdate(1234567890123LL);
    const KoDbObjectId id = setup->objectId();
    setup->close();
    EXPECT_EQ(OxaDbVarsDwgSetup::find(db()), id);

    // A second write open finds the same object.
    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
    EXPECT_EQ(setup->objectId(), id);
    setup->close();

    const std::wstring path = kohost::fromUtf8((tempDir("setup") / "plan.dwg").string());
    ASSERT_EQ(db()->saveAs(path.c_str()), Kova::eOk);
    auto back = std::make_unique<KoDbDatabase>(false, true);
    ASSERT_EQ(back->readDwgFile(path.c_str()), Kova::eOk);
    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForRead, back.get()), Kova::eOk);
    EXPECT_EQ(setup->layerStandard(), L"Office & <Plan>");
    EXPECT_DOUBLE_EQ(setup->dwgScale(), 50.0);
    EXPECT_EQ(setup->lastLayerStyleUpdate(), 1234567890123LL);
    EXPECT_EQ(setup->linearUnit(), 25);
    setup->close();
}

TEST_F(DwgSetupTest, AnImperialDrawingStartsInInches)
{
    ASSERT_EQ(db()->setMeasurement(KoDb::kEnglish), Kova::eOk);
    OxaDbVarsDwgSetup* setup = nullptr;
    ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
    EXPECT_EQ(setup->linearUnit(), 31);
    setup->close();
}

} // namespace
