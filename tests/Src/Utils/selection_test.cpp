// The pick-first selection, single picks by point or handle, closed curves and polyline points
// read from the command line.
#include "UtilsFixture.h"
#include "db/KoDbHostApplicationServices.h"
#include "KoText.h"
#include "App/OxaBaseEditorReactor.h"
#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "Utils/OxauSelection.h"
#include "db/entities/KoDbCircle.h"
#include "db/entities/KoDbPolyline.h"
#include "ed/KoEdIo.h"
#include "ed/jig/KoGiTransientManager.h"
#include "ed/select/KoEdSelection.h"
#include "kodb.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace {

class SelectionTest : public StartedUtilsSession {
protected:
    KoDbObjectId addPolyline(std::initializer_list<KoGePoint2d> points, bool closed)
    {
        auto* pline = new KoDbPolyline;
        unsigned int i = 0;
        for (const KoGePoint2d& p : points)
            pline->addVertexAt(i++, p);
        pline->setClosed(closed);
        pline->setDatabaseDefaults(db());
        return appendEntity(db()->currentSpaceId(), pline);
    }

    KoDbObjectId addCircle(KoGePoint3d center, double radius)
    {
        auto* circle = new KoDbCircle(center, KoGeVector3d::kZAxis, radius);
        circle->setDatabaseDefaults(db());
        return appendEntity(db()->currentSpaceId(), circle);
    }
};

// Replies that note how many temporary vectors are on screen when each is read.
class WatchingInput : public kohost::KoEdInputSource {
public:
    explicit WatchingInput(std::initializer_list<std::wstring> lines) : m_lines(lines) {}
    bool readLine(std::wstring& line) override
    {
        vectorsOnScreen.push_back(kohost::grDrawVectors().size());
        if (m_lines.empty())
            return false;
        line = m_lines.front();
        m_lines.pop_front();
        return true;
    }
    std::vector<size_t> vectorsOnScreen;

private:
    std::deque<std::wstring> m_lines;
};

TEST_F(SelectionTest, PickfirstSetRoundTrip)
{
    KoDbObjectIdArray ids;
    ids.append(db()->paperSpaceVportId());
    EXPECT_EQ(Oxau::getPickfirst(ids), KoRes::kNorm);
    EXPECT_EQ(ids.length(), 0) << "no pick-first set leaves the array empty";

    const KoDbObjectId a = addLine({0, 0, 0}, {1, 0, 0});
    const KoDbObjectId b = addLine({0, 1, 0}, {1, 1, 0});
    KoDbObjectIdArray chosen;
    chosen.append(b);
    chosen.append(KoDbObjectId());
    chosen.append(a);
    EXPECT_TRUE(Oxau::selectObjectsInEditor(chosen));
    ASSERT_EQ(Oxau::getPickfirst(ids), KoRes::kNorm);
    ASSERT_EQ(ids.length(), 2) << "the null id is skipped";
    EXPECT_EQ(ids[0], b);
    EXPECT_EQ(ids[1], a);

    EXPECT_TRUE(Oxau::selectObjectInEditor(a));
    Oxau::getPickfirst(ids);
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], a);

    EXPECT_TRUE(Oxau::selectObjectsInEditor(KoDbObjectIdArray()));
    Oxau::getPickfirst(ids);
    EXPECT_EQ(ids.length(), 0) << "an empty array clears the pick-first set";
}

TEST_F(SelectionTest, CurrentSelectionIsTheGripCommandsSnapshotOrTheHostsLast)
{
    const KoDbObjectId a = addLine({0, 0, 0}, {1, 0, 0});
    const KoDbObjectId b = addLine({0, 1, 0}, {1, 1, 0});
    kods_name ss = {0, 0};
    answer({L"#" + a.handle().ascii(), L""});
    ASSERT_EQ(koedSSGet(nullptr, nullptr, nullptr, nullptr, ss), KoRes::kNorm);
    koedSSFree(ss);
    KoDbObjectIdArray ids;
    EXPECT_EQ(Oxau::getCurrentSelectionSet(ids, db()), Kova::eOk);
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], a);

    OxaCoreServices* hub = OxaCoreServices::service();
    ASSERT_NE(hub, nullptr);
    OxaDocumentDataOxaCore* data = hub->getDocumentData(doc());
    ASSERT_NE(data, nullptr);
    data->pickfirstIds().removeAll();
    data->pickfirstIds().append(b);
    hub->editorReactor()->commandWillStart(L"GRIP_MOVE");
    ASSERT_TRUE(data->gripCommandActive());
    EXPECT_EQ(Oxau::getCurrentSelectionSet(ids, db()), Kova::eOk);
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], b);
    hub->editorReactor()->commandEnded(L"GRIP_MOVE");

    // Without a working drawing there is no selection to give: the module's "no drawing" status.
    kodbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(Oxau::getCurrentSelectionSet(ids, nullptr), Kova::eExplodeBeforeTransform);
    kodbHostApplicationServices()->setWorkingDatabase(db());
}

TEST_F(SelectionTest, SelectEntityByPick)
{
    const KoDbObjectId line = addLine({0, 0, 0}, {10, 0, 0});
    KoDbObjectId id;
    answer({L"5,0"});
    EXPECT_TRUE(Oxau::selectEntity(L"Pick it", id));
    EXPECT_EQ(id, line);
    EXPECT_NE(log().find(L"Pick it"), std::wstring::npos);

    clearLog();
    answer({L"50,50"});
    EXPECT_FALSE(Oxau::selectEntity(nullptr, id));
    EXPECT_EQ(count(11818), 1);
    EXPECT_NE(log().find(moduleText(11841, L"")), std::wstring::npos) << "a null prompt asks with our words";

    answer({L"5,0"});
    KoDbEntity* entity = Oxau::selectEntity(nullptr, KoDb::kForWrite);
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->objectId(), line);
    EXPECT_TRUE(entity->isWriteEnabled());
    entity->close();
    answer({L""});
    EXPECT_EQ(Oxau::selectEntity(nullptr, KoDb::kForRead), nullptr);
    EXPECT_EQ(count(11818), 2);
}

TEST_F(SelectionTest, EntityOrObjectByPickOrHandle)
{
    const KoDbObjectId line = addLine({0, 0, 0}, {10, 0, 0});
    KoDbObjectId id;
    answer({L"5,0"});
    EXPECT_TRUE(Oxau::getEntityOrObject(id));
    EXPECT_EQ(id, line);

    // A handle reaches objects that cannot be picked.
    id = KoDbObjectId();
    const KoDbObjectId layers = db()->layerTableId();
    answer({L"", layers.handle().ascii()});
    EXPECT_TRUE(Oxau::getEntityOrObject(id));
    EXPECT_EQ(id, layers);

    const struct {
        std::wstring handle;
        int noSuchHandle;
    } refused[] = {{L"", 0}, {L"FFFFFF", 1}, {L"zz", 1}};
    for (const auto& r : refused) {
        clearLog();
        const int before = count(11758);
        id = KoDbObjectId();
        answer({L"", r.handle});
        EXPECT_FALSE(Oxau::getEntityOrObject(id)) << kohost::toUtf8(r.handle);
        EXPECT_TRUE(id.isNull());
        EXPECT_EQ(count(11758) - before, r.noSuchHandle) << kohost::toUtf8(r.handle);
    }

    // An erased object has no handle to give any more.
    KoDbObjectPointer<KoDbEntity>(line, KoDb::kForWrite)->erase();
    answer({L"", line.handle().ascii()});
    EXPECT_FALSE(Oxau::getEntityOrObject(id));
}

TEST_F(SelectionTest, ClosedCurveAsksAgainAfterAnOpenOne)
{
    addPolyline({{0, 0}, {10, 0}, {10, 10}}, false);
    const KoDbObjectId closedPline = addPolyline({{20, 0}, {30, 0}, {30, 10}}, true);
    const KoDbObjectId circle = addCircle({50, 0, 0}, 5);
    addLine({0, 40, 0}, {10, 40, 0});

    KoDbObjectId id;
    answer({L"5,0", L"55,0"});
    EXPECT_TRUE(Oxau::promptForSingleClosedCurve(OxaRmCString(L"Select a boundary"), id));
    EXPECT_EQ(id, circle);
    EXPECT_EQ(count(11896), 1);

    answer({L"25,0"});
    EXPECT_TRUE(Oxau::promptForSingleClosedCurve(OxaRmCString(L"Select a boundary"), id));
    EXPECT_EQ(id, closedPline);

    // An open curve selected beforehand is refused once (the prompt takes the pick-first set
    // away); then the user is asked.
    KoDbObjectIdArray pickfirst;
    pickfirst.append(addPolyline({{0, 20}, {10, 20}}, false));
    ASSERT_TRUE(Oxau::selectObjectsInEditor(pickfirst));
    answer({L"55,0"});
    EXPECT_TRUE(Oxau::promptForSingleClosedCurve(OxaRmCString(L"Select a boundary"), id));
    EXPECT_EQ(id, circle);
    EXPECT_EQ(count(11896), 2);

    // A line is no curve the prompt takes; then the user gives up.
    id = KoDbObjectId();
    answer({L"5,40", L"^C"});
    EXPECT_FALSE(Oxau::promptForSingleClosedCurve(OxaRmCString(L"Select a boundary"), id));
    EXPECT_TRUE(id.isNull());
}

TEST_F(SelectionTest, PolylinePointsWithRubberLines)
{
    auto watching = std::make_unique<WatchingInput>(
        std::initializer_list<std::wstring>{L"0,0", L"0,0", L"5,0", L"5,5", L""});
    WatchingInput* in = watching.get();
    kohost::setDefaultInput(std::move(watching));

    KoGePoint3dArray points;
    EXPECT_EQ(Oxau::getPlinePointArrayFromUser(points), 0);
    ASSERT_EQ(points.length(), 3) << "the repeated first point is taken once";
    EXPECT_EQ(points[1], KoGePoint3d(5, 0, 0));
    EXPECT_EQ(points[2], KoGePoint3d(5, 5, 0));
    // One rubber line per segment while asking, none left afterwards.
    const std::vector<size_t> expected = {0, 0, 0, 1, 2};
    EXPECT_EQ(in->vectorsOnScreen, expected);
    EXPECT_TRUE(kohost::grDrawVectors().empty());
    EXPECT_EQ(count(11811), 0);
}

TEST_F(SelectionTest, PolylineOfOnePointIsTooShort)
{
    KoGePoint3dArray points;
    answer({L"3,4", L""});
    EXPECT_EQ(Oxau::getPlinePointArrayFromUser(points), 3);
    ASSERT_EQ(points.length(), 1);
    EXPECT_EQ(points[0], KoGePoint3d(3, 4, 0));
    EXPECT_EQ(count(11811), 1);
    EXPECT_TRUE(kohost::grDrawVectors().empty());

    // The points already in the array do not count: one more is still too few.
    answer({L"6,7", L""});
    EXPECT_EQ(Oxau::getPlinePointArrayFromUser(points), 3);
    ASSERT_EQ(points.length(), 2);
    EXPECT_EQ(count(11811), 2);
}

} // namespace
