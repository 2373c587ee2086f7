// The classes the schedule-data user interface offers: drawing objects by their readable names,
// and the style classes their component specifications say they work with.
#include "../App/ReactSession.h"

#include "OxaDbMvBlock.h"
#include "OxaDbWall.h"
#include "OxaScheduleDataServices.h"
#include "ScheduleData/OxaCoreUiScheduleData.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbLayerTable.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbCurve.h"
#include "db/entities/KoDbLine.h"
#include "db/entities/KoDbText.h"

namespace {

// Each test builds its own OxaCoreUiScheduleData and reads the two maps it holds, while the
// unwanted classes and component specifications are set on the one service that
// OxaScheduleDataServices::service() hands out.
class ScheduleClassMapTest : public ReactSession {
protected:
    // Looks for the class name, which is the key, not for the readable name it maps to.
    static bool has(const OxaCoreUiScheduleData::ClassMap& map, const wchar_t* name)
    {
        return map.count(name) != 0;
    }
};

TEST_F(ScheduleClassMapTest, EntityClassesAreListedByTheNameAPersonReads)
{
    OxaCoreUiScheduleData data;
    const auto& entities = data.entityClasses();
    // ASSERT stops the test here, as at() below needs the key to be present.
    ASSERT_TRUE(has(entities, L"KoDbLine"));
    EXPECT_EQ(entities.at(L"KoDbLine"), L"Line");
    // The readable name is the class name without its prefix: OxaDbMvBlockRef gives MvBlockRef as
    // KoDbLine gives Line.
    EXPECT_EQ(entities.at(L"OxaDbMvBlockRef"), L"MvBlockRef");
    EXPECT_TRUE(has(entities, L"KoDbEntity")) << "the root class is an entity class too";
    EXPECT_FALSE(has(entities, L"KoDbDictionary")) << "no objects that are not drawn";
    EXPECT_FALSE(has(entities, L"OxaDbMvBlockDef"));
    EXPECT_TRUE(data.styleClasses().empty()) << "no module has said what its classes work with";
}

TEST_F(ScheduleClassMapTest, UnwantedClassesAndTheirChildrenAreLeftOutOnARebuild)
{
    OxaScheduleDataServices* services = OxaScheduleDataServices::service();
    ASSERT_NE(services, nullptr);
    OxaCoreUiScheduleData data;
    ASSERT_TRUE(has(data.entityClasses(), L"KoDbCircle"));
    // The mark is set on the service, and createEntityMap then rebuilds the maps of the same data
    // object. KoDbCircle goes because it descends from KoDbCurve; KoDbText is no curve and stays.
    services->addUnwantedQueryOnClass(KoDbCurve::desc());
    data.createEntityMap();
    EXPECT_FALSE(has(data.entityClasses(), L"KoDbCurve"));
    EXPECT_FALSE(has(data.entityClasses(), L"KoDbCircle"));
    EXPECT_TRUE(has(data.entityClasses(), L"KoDbText"));
    services->removeUnwantedQueryOnClass(KoDbCurve::desc());
    data.createEntityMap();
    EXPECT_TRUE(has(data.entityClasses(), L"KoDbCircle"));
}

TEST_F(ScheduleClassMapTest, StyleClassesComeFromTheComponentSpecifications)
{
    OxaCompSpecFactory* factory = OxaScheduleDataServices::service()->compSpecFactory();
    ASSERT_NE(factory, nullptr);
    // A wall works with its style (a style record), with a layer record (no style, and no
    // entity) and with a line (an entity).
    auto* wall = new OxaCompSpec(OxaDbWall::desc());
    wall->addWorksWith(OxaDbMvBlockDef::desc());
    wall->addWorksWith(KoDbLayerTableRecord::desc());
    wall->addWorksWith(KoDbLine::desc());
    ASSERT_EQ(factory->registerSpec(wall), Kova::eOk);
    // A class a schedule may not ask about brings nothing.
    auto* hidden = new OxaCompSpec(KoDbText::desc());
    hidden->addWorksWith(KoDbDictionary::desc());
    ASSERT_EQ(factory->registerSpec(hidden), Kova::eOk);
    // The mark has to be set before data is built below, because its constructor already fills the
    // maps the test reads.
    OxaScheduleDataServices::service()->addUnwantedQueryOnClass(KoDbText::desc());
    EXPECT_EQ(factory->registerSpec(new OxaCompSpec(nullptr)), Kova::eNullObjectPointer);

    OxaCoreUiScheduleData data;
    const auto& styles = data.styleClasses();
    // The wall brings three classes, less the line, which is an entity, so two remain. The hidden
    // text specification adds none.
    EXPECT_EQ(styles.size(), 2u);
    ASSERT_TRUE(has(styles, L"OxaDbMvBlockDef"));
    EXPECT_EQ(styles.at(L"OxaDbMvBlockDef"), L"MvBlockDef");
    EXPECT_TRUE(has(styles, L"KoDbLayerTableRecord"));
    EXPECT_FALSE(has(styles, L"KoDbLine"));
    EXPECT_FALSE(has(styles, L"KoDbDictionary"));

    // One call drops what is registered for the wall, so the second finds nothing under that
    // class. The text specification is still registered at the rebuild and still brings nothing.
    EXPECT_EQ(factory->unregisterSpecs(OxaDbWall::desc()), Kova::eOk);
    EXPECT_EQ(factory->unregisterSpecs(OxaDbWall::desc()), Kova::eKeyNotFound);
    data.createEntityMap();
    EXPECT_TRUE(data.styleClasses().empty());
}

} // namespace
