#include "HostSession.h"
#include "OxaAppDictionary.h"
#include "OxaAppNol.h"
#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "OxaDatabaseDataMgr.h"
#include "OxaDispRepMgr.h"
#include "OxaGripManager.h"
#include "OxaObjRelGraph.h"
#include "ap/KoApDocManager.h"
#include "db/KoDbDatabase.h"
#include "rx/KoRxSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class PlainApp : public OxaAppNol {
public:
    explicit PlainApp(const wchar_t* name) : OxaAppNol(name, nullptr, m_ext, L"Plain") {}

private:
    AFX_EXTENSION_MODULE m_ext;
};

int gFactories = 0;
class CountedFactory : public OxaGripFactory {
public:
    CountedFactory() { ++gFactories; }
    ~CountedFactory() override { --gFactories; }
};

class OxaBaseServicesTest : public HostSession {};

TEST_F(OxaBaseServicesTest, LivesWhileAnyApplicationDependsOnIt)
{
    PlainApp a(L"OxaA70"), b(L"OxaB70");
    EXPECT_EQ(OxaBaseServices::service(), nullptr);
    EXPECT_EQ(OxaBaseServices::unRegisterService(&a), Kova::eNotApplicable);

    ASSERT_EQ(OxaBaseServices::registerService(&a), Kova::eOk);
    OxaBaseServices* hub = OxaBaseServices::service();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(korxServiceDictionary()->at(L"OxaBaseServices"), hub);
    ASSERT_EQ(OxaBaseServices::registerService(&b), Kova::eOk);
    EXPECT_EQ(OxaBaseServices::service(), hub);
    EXPECT_EQ(hub->dependencyCount(), 2);

    // The base application and the drawing packets exist with the service.
    OxaAppNol* base = OxaAppDictionary::getApp(L"OxaBase70");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base, hub->baseApp());
    EXPECT_EQ(base->appRegistryInfo()->key(), std::wstring(kohost::kProductRootKey) + L"\\OXA\\OxaBase70");
    OxaDatabaseDataOxaBase* packet = hub->getDatabaseData(db());
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->database(), db());
    EXPECT_FALSE(packet->dwgInFieldsTriggered());
    // Each drawing has its own relationship graph and display manager.
    ASSERT_NE(hub->objRelGraph(db()), nullptr);
    EXPECT_EQ(hub->objRelGraph(db())->database(), db());
    ASSERT_NE(hub->dispRepMgr(db()), nullptr);
    EXPECT_EQ(hub->dispRepMgr(db())->database(), db());
    std::vector<OxaDatabaseData*> all;
    hub->getAllDatabaseData(all);
    EXPECT_EQ(all, (std::vector<OxaDatabaseData*>{packet}));

    EXPECT_EQ(OxaBaseServices::unRegisterService(&a), Kova::eOk);
    EXPECT_EQ(OxaBaseServices::service(), hub);
    EXPECT_EQ(OxaBaseServices::unRegisterService(&b), Kova::eOk);
    EXPECT_EQ(OxaBaseServices::service(), nullptr);
    EXPECT_FALSE(korxServiceDictionary()->has(L"OxaBaseServices"));
    EXPECT_EQ(OxaAppDictionary::getApp(L"OxaBase70"), nullptr);
    EXPECT_EQ(OxaDatabaseDataMgrDictionary::getMgr(L"OxaBase70"), nullptr);

    // A new start makes a new service.
    ASSERT_EQ(OxaBaseServices::registerService(&a), Kova::eOk);
    EXPECT_NE(OxaBaseServices::service(), nullptr);
    EXPECT_EQ(OxaBaseServices::registerService(nullptr), Kova::eNullObjectPointer);
}

TEST_F(OxaBaseServicesTest, NotesADrawingReadFromAFile)
{
    std::filesystem::path file = tempDir("dwg") / "plan.dwg";
    ASSERT_EQ(db()->saveAs(file.wstring().c_str()), Kova::eOk);
    PlainApp a(L"OxaA70");
    ASSERT_EQ(OxaBaseServices::registerService(&a), Kova::eOk);
    KoDbDatabase* made = db();
    EXPECT_FALSE(OxaBaseServices::service()->getDatabaseData(made)->dwgInFieldsTriggered());
    ASSERT_EQ(kodocManager()->appContextOpenDocument(file.wstring().c_str()), Kova::eOk);
    KoDbDatabase* opened = kodocManager()->curDocument()->database();
    ASSERT_NE(opened, made);
    EXPECT_FALSE(OxaBaseServices::service()->getDatabaseData(made)->dwgInFieldsTriggered());
    OxaDatabaseDataOxaBase* packet = OxaBaseServices::service()->getDatabaseData(opened);
    ASSERT_NE(packet, nullptr);
    EXPECT_TRUE(packet->dwgInFieldsTriggered());
    EXPECT_FALSE(packet->dxfInFieldsTriggered());
}

TEST_F(OxaBaseServicesTest, GripManagerOwnsItsFactories)
{
    PlainApp a(L"OxaA70");
    ASSERT_EQ(OxaBaseServices::registerService(&a), Kova::eOk);
    OxaGripManager* grips = OxaBaseServices::service()->gripManager();
    ASSERT_NE(grips, nullptr);
    grips->setHoverGripColor(5);
    EXPECT_EQ(grips->hoverGripColor(), 5);

    auto* f1 = new CountedFactory;
    auto* f2 = new CountedFactory;
    EXPECT_EQ(grips->registerGripClassFactory(f1), Kova::eOk);
    EXPECT_EQ(grips->registerGripClassFactory(f2), Kova::eOk);
    EXPECT_EQ(grips->registerGripClassFactory(f1), Kova::eDuplicateKey);
    EXPECT_EQ(grips->registerGripClassFactory(nullptr), Kova::eNullObjectPointer);
    EXPECT_EQ(grips->gripClassFactories(), (std::vector<OxaGripFactory*>{f1, f2}));

    EXPECT_EQ(grips->unRegisterGripClassFactory(f2), Kova::eOk);
    EXPECT_EQ(grips->unRegisterGripClassFactory(f2), Kova::eKeyNotFound);
    delete f2; // given back
    EXPECT_EQ(gFactories, 1);
    OxaBaseServices::unRegisterService(&a);
    EXPECT_EQ(gFactories, 0);
}

} // namespace
