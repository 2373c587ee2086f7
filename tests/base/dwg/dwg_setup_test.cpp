// The drawing setup object: made on request with the standard values, kept with the drawing.
#include "HostSession.h"

#include "KoText.h"
#include "OxaDbVarsDwgSetup.h"
#include "db/KoDbAnnotationScale.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"
#include "OxaScaleInfo.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <tuple>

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
    EXPECT_EQ(setup->layerStandard(), L"Standard") << "the standard layer key style";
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

// A line that cannot be scaled: its scale throws.
class UnscalableLine : public KoDbLine {
public:
    using KoDbLine::KoDbLine;
    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override
    {
        if (std::fabs(m.scale() - 1) > 1e-12)
            throw std::runtime_error("cannot scale");
        return KoDbLine::transformBy(m);
    }
};

// An object whose scaling throws is closed before the exception reaches the caller: left open for
// write, nothing could open it again.
TEST_F(DwgSetupTest, AnObjectWhoseUnitScalingThrowsIsClosedAgain)
{
    const KoDbObjectId id = appendEntity(db()->modelSpaceId(), new UnscalableLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)));
    KoDbObjectIdArray ids;
    ids.append(id);
    EXPECT_THROW(OxaDbVarsDwgSetup::unitScaleObjects(ids, OxaScaleInfo(25.4), db(), true, true), std::runtime_error);
    KoDbObjectPointer<KoDbLine> line(id, KoDb::kForWrite);
    EXPECT_EQ(line.openStatus(), Kova::eOk);
}

} // namespace

// The drawing's current annotation scale follows the product's drawing scale.
TEST_F(DwgSetupTest, SyncingTheDrawingScaleSwitchesTheCurrentAnnotationScale)
{
    const auto current = [&] {
        std::unique_ptr<KoDbAnnotationScale> s(db()->cannoscale());
        std::wstring name;
        double paper = 0, drawing = 0;
        s->getName(name);
        s->getPaperUnits(paper);
        s->getDrawingUnits(drawing);
        return std::make_tuple(name, drawing / paper);
    };
    bool changed = true;
    EXPECT_EQ(OxaDbVarsDwgSetup::syncDwgScale(db(), changed), Kova::eOk);
    EXPECT_FALSE(changed) << "a drawing without a setup object is left alone";

    OxaDbVarsDwgSetup* setup = nullptr;
    const auto setScale = [&](double scale) {
        ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
        setup->setDwgScale(scale);
        setup->close();
    };
    const std::size_t listedBefore = kodbAnnotationScales(db()).size();

    // A listed scale of the ratio is taken under its own name.
    ASSERT_EQ(kodbAddAnnotationScale(db(), KoDbAnnotationScale(L"Plan 1/35", 2.0, 70.0)), Kova::eOk);
    setScale(35.0);
    EXPECT_EQ(OxaDbVarsDwgSetup::syncDwgScale(db(), changed), Kova::eOk);
    EXPECT_TRUE(changed);
    EXPECT_EQ(current(), std::make_tuple(std::wstring(L"Plan 1/35"), 35.0));
    EXPECT_EQ(OxaDbVarsDwgSetup::syncDwgScale(db(), changed), Kova::eOk);
    EXPECT_FALSE(changed) << "already in step";

    // A ratio nobody lists is added; a name held by another ratio is not reused for it.
    ASSERT_EQ(kodbAddAnnotationScale(db(), KoDbAnnotationScale(L"1:250", 1.0, 200.0)), Kova::eOk);
    setScale(250.0);
    EXPECT_EQ(OxaDbVarsDwgSetup::syncDwgScale(db(), changed), Kova::eOk);
    EXPECT_TRUE(changed);
    EXPECT_EQ(current(), std::make_tuple(std::wstring(L"1:250 (2)"), 250.0));
    setScale(12.5);
    EXPECT_EQ(OxaDbVarsDwgSetup::syncDwgScale(db(), changed), Kova::eOk);
    EXPECT_EQ(current(), std::make_tuple(std::wstring(L"1:12.5"), 12.5));
    EXPECT_EQ(kodbAnnotationScales(db()).size(), listedBefore + 4);

    // No usable scale: nothing is switched.
    for (double bad : {0.0, -4.0}) {
        setScale(bad);
        EXPECT_EQ(OxaDbVarsDwgSetup::syncDwgScale(db(), changed), Kova::eOk);
        EXPECT_FALSE(changed);
        EXPECT_EQ(current(), std::make_tuple(std::wstring(L"1:12.5"), 12.5));
    }
}
