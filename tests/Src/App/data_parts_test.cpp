// The objects that the document and drawing data own: reactors on one document or drawing.
#include "HostSession.h"

#include "App/OxaEdInputContextReactor.h"
#include "App/OxaVisualStyleReactor.h"
#include "db/KoDbDatabase.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdCommandLine.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"

#include <memory>

namespace {

class DataPartsTest : public HostSession {};

TEST_F(DataPartsTest, TheInputContextReactorKeepsTheLastCompletedSelection)
{
    answer({L"0,0", L"10,0", L""});
    ASSERT_EQ(kohost::runCommandLine(L"LINE"), Kova::eOk);
    OxaEdInputContextReactor reactor(doc());

    kods_name ss = {0, 0};
    answer({L"ALL", L""});
    ASSERT_EQ(koedSSGet(nullptr, nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    koedSSFree(ss);
    KoDbObjectIdArray ids{KoDbObjectId()}; // replaced, not appended to
    reactor.getLastSelSet(ids);
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0].objectClass(), KoDbLine::desc());

    // A cancelled selection keeps the earlier one.
    answer({L"^C"});
    EXPECT_EQ(koedSSGet(nullptr, nullptr, nullptr, nullptr, ss), KoRes::kCancel);
    reactor.getLastSelSet(ids);
    EXPECT_EQ(ids.length(), 1);
}

TEST_F(DataPartsTest, VisualStyleReactorListsClassesOnce)
{
    OxaVisualStyleReactor reactor(db());
    EXPECT_EQ(reactor.database(), db());
    EXPECT_EQ(reactor.addNotRegenEntityType(nullptr, true), Kova::eInvalidInput);
    EXPECT_EQ(reactor.addNotRegenEntityType(KoDbLine::desc(), true), Kova::eOk);
    EXPECT_EQ(reactor.addNotRegenEntityType(KoDbLine::desc(), false), Kova::eDuplicateClassEntry);
    bool flag = false;
    EXPECT_TRUE(reactor.isNotRegenEntityType(KoDbLine::desc(), &flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(reactor.removeNotRegenEntityType(nullptr), Kova::eInvalidInput);
    EXPECT_EQ(reactor.removeNotRegenEntityType(KoDbLine::desc()), Kova::eOk);
    EXPECT_FALSE(reactor.isNotRegenEntityType(KoDbLine::desc()));
}

TEST_F(DataPartsTest, ADrawingReactorOutlivingItsDrawingForgetsIt)
{
    auto side = std::make_unique<KoDbDatabase>(true, true);
    OxaVisualStyleReactor reactor(side.get());
    side.reset();
    EXPECT_EQ(reactor.database(), nullptr);
}

} // namespace
