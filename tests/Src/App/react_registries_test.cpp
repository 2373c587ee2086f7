// The registries of entity inspectors and rollover monitors that the services hub owns.
#include "ReactSession.h"

#include "EntityInspector/OxaEntityInspectorMgr.h"
#include "Misc/OxaRolloverPointMonitorMgr.h"
#include "OxaDbEntity.h"
#include "db/entities/KoDbLine.h"
#include "osx/OxaEntityInspectorPointMonitor.h"

#include <algorithm>
#include <vector>

namespace {

// Exercises two registries that hold pointers to monitors and inspectors: register, ask for the
// participants, unregister. Monitors are ordered by priority and inspectors chosen by class; both
// queries replace the content of the caller's vector and report eNotApplicable when nothing fits.
// The registered probes are locals of the tests, so they are unregistered before the test returns.
// A last test, needing no session, checks how inspector lines are joined into one text.
class ReactRegistriesTest : public ReactSession {};

class ProbeMonitor : public OxaRolloverPointMonitorBase {};

class ProbeInspector : public OxaEntityInspectorBase {
public:
    Kova::ErrorStatus inspect(const KoDbObjectId&, OxaRmCStringArray&) override { return Kova::eOk; }
    // Keeps the document it was called with, which shows that the manager passed the reset on.
    void resetCache(const KoApDocument* doc) override { resetFor = doc; }
    const KoApDocument* resetFor = nullptr;
};

TEST_F(ReactRegistriesTest, MonitorsKeepTheirPrioritiesApart)
{
    OxaRolloverPointMonitorMgr* mgr = hub->rolloverPointMonitorMgr();
    ProbeMonitor before, between, clash;
    EXPECT_EQ(mgr->registerMonitor(&clash, 400, true), Kova::eDuplicateKey)
        << "the inspector monitor holds 400";
    EXPECT_EQ(mgr->registerMonitor(&between, 250, false), Kova::eOk);
    EXPECT_EQ(mgr->registerMonitor(&between, 260, false), Kova::eDuplicateKey) << "a monitor is listed once";
    EXPECT_EQ(mgr->registerMonitor(&before, 50, true), Kova::eOk);

    std::vector<std::pair<KoEdInputPointMonitor*, OxaRolloverPointMonitorData>> all;
    ASSERT_EQ(mgr->getParticipatingMonitors(all), Kova::eOk);
    std::vector<int> priorities;
    for (const auto& [monitor, info] : all)
        priorities.push_back(info.priority);
    EXPECT_TRUE(std::is_sorted(priorities.begin(), priorities.end()));
    // Fatal, because front() and back() below are undefined on an empty vector.
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all.front().first, &before);
    EXPECT_TRUE(all.front().second.flag);
    EXPECT_EQ(all.back().first, static_cast<KoEdInputPointMonitor*>(hub->entityInspectorPointMonitor()));

    EXPECT_EQ(mgr->unregisterMonitor(&between), Kova::eOk);
    EXPECT_EQ(mgr->unregisterMonitor(&between), Kova::eKeyNotFound);
    EXPECT_EQ(mgr->unregisterMonitor(&before), Kova::eOk);

    OxaRolloverPointMonitorMgr empty;
    // The vector still holds the earlier result, so finding it empty shows that a query without
    // participants clears it too.
    EXPECT_EQ(empty.getParticipatingMonitors(all), Kova::eNotApplicable);
    EXPECT_TRUE(all.empty());
}

TEST_F(ReactRegistriesTest, InspectorsTakePartForTheirClassesAndDerivedOnes)
{
    OxaEntityInspectorMgr* mgr = hub->entityInspectorMgr();
    ProbeInspector forEntities, forLines;
    // The null class in the list does not make the registration fail.
    ASSERT_EQ(mgr->registerInspector(&forEntities, {nullptr, KoDbEntity::desc()}), Kova::eOk);
    EXPECT_EQ(mgr->registerInspector(&forEntities, {KoDbLine::desc()}), Kova::eDuplicateKey);
    ASSERT_EQ(mgr->registerInspector(&forLines, {KoDbLine::desc()}), Kova::eOk);

    // Starts with an entry of its own, so a query that appended would be caught with three
    // entries.
    std::vector<OxaEntityInspectorBase*> found{&forLines};
    EXPECT_EQ(mgr->getParticipatingInspectors(found, KoDbLine::desc()), Kova::eOk);
    EXPECT_EQ(found, (std::vector<OxaEntityInspectorBase*>{&forEntities, &forLines}));
    EXPECT_EQ(mgr->getParticipatingInspectors(found, KoDbEntity::desc()), Kova::eOk);
    // Asking for the base class leaves forLines out: inspectors serve their classes and those
    // derived from them, not the bases.
    EXPECT_EQ(found, (std::vector<OxaEntityInspectorBase*>{&forEntities}));
    EXPECT_EQ(mgr->getParticipatingInspectors(found, KoDbObject::desc()), Kova::eNotApplicable);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(mgr->getParticipatingInspectors(found, nullptr), Kova::eInvalidInput);

    mgr->resetInspectorsCaches(curDoc());
    EXPECT_EQ(forEntities.resetFor, curDoc());
    EXPECT_EQ(forLines.resetFor, curDoc());
    EXPECT_EQ(mgr->unregisterInspector(&forLines), Kova::eOk);
    EXPECT_EQ(mgr->unregisterInspector(&forLines), Kova::eKeyNotFound);
    EXPECT_EQ(mgr->unregisterInspector(&forEntities), Kova::eOk);
}

TEST(ReactInspectorLines, BlankLinesGiveOneBreakEach)
{
    struct Case {
        const wchar_t* start;
        std::vector<const wchar_t*> lines;
        const wchar_t* joined;
    };
    // An opening text line replaces "old", while an opening blank keeps it and adds a break. In
    // the first case "Wall" is followed by its own break, the two blanks add one each, and "Door"
    // comes after three. In the second, the break after "Wall" and the one for the blank make two.
    const Case cases[] = {
        {L"old", {L"Wall", L"", L"", L"Door"}, L"Wall\n\n\nDoor"},
        {L"old", {L"Wall", L""}, L"Wall\n\n"},
        {L"old", {L"", L"Door"}, L"old\nDoor"},
        {L"old", {}, L"old"},
    };
    for (const Case& c : cases) {
        OxaRmCStringArray lines;
        for (const wchar_t* l : c.lines)
            lines.Add(l);
        OxaRmCString text(c.start);
        OxaEntityInspectorBase::appendLines(text, lines);
        EXPECT_EQ(std::wstring(text.GetString()), c.joined);
    }
}

} // namespace
