// The stream that tells which display component a pick meant: the nearest curve to the pick
// ray wins, ties go to the one nearest the viewer, and the occurrence of the component's
// (properties, name) pair is counted.
#include "ModuleSession.h"
#include "OxaDbDispProps.h"
#include "OxaDbEntity.h"
#include "OxaRxClassDecorator.h"
#include "Prompt/OxaStreamDisplayResolveOverlappingGraphics.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "ge/KoGeCompositeCurve3d.h"
#include "ge/KoGeLinearEnt3d.h"
#include "korx.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Stream = OxaStreamDisplayResolveOverlappingGraphics;

// An add-on object that draws each of its display properties' components as one segment,
// the components in the properties' order.
class StackedBox : public OxaDbEntity {
public:
    KORX_DECLARE(StackedBox);
    KoDbObjectId props;
    std::vector<std::pair<KoGePoint3d, KoGePoint3d>> segments;
    void draw(OxaStreamKova* stream) override
    {
        KoDbObject* obj = nullptr;
        if (kodbOpenObject(obj, props, KoDb::kForRead) != Kova::eOk)
            return;
        auto* p = OxaDbDispProps::cast(obj);
        for (int i = 0; p && i < p->componentCount() && i < static_cast<int>(segments.size()); ++i) {
            stream->pushProperties(p->componentAt(i));
            stream->line(segments[i].first, segments[i].second);
            stream->popProperties();
        }
        obj->close();
    }
};
KORX_DEFINE(StackedBox, OxaDbEntity)

class OverlapStreamTest : public ModuleSession {
protected:
    // Display properties in the drawing with components of those names (a hatch for "Hatch").
    KoDbObjectId addProps(const std::vector<const wchar_t*>& names, std::vector<OxaDispComp*>& comps)
    {
        auto* p = new OxaDbDispProps;
        for (const wchar_t* n : names) {
            OxaDispComp* c = std::wstring(n) == L"Hatch" ? new OxaDispCompHatch : new OxaDispComp;
            p->addDisplayComponent(n, c);
            comps.push_back(c);
        }
        KoDbObjectId id;
        EXPECT_EQ(db()->addKoDbObject(id, p), Kova::eOk);
        p->close();
        return id;
    }
    // A stream looking down the Z axis at the pick point (0, 0, 0) from 100 above.
    static void aimDown(Stream& s) { s.setPickParams(KoGePoint3d(0, 0, 0), KoGeVector3d(0, 0, 1), 100.0); }
    static KoGePoint3d P(double x, double y, double z = 0) { return KoGePoint3d(x, y, z); }
};

TEST_F(OverlapStreamTest, NearestCurveWinsAndTiesGoToTheOneNearestTheViewer)
{
    std::vector<OxaDispComp*> c;
    const KoDbObjectId props = addProps({L"Body", L"Outline", L"Trim"}, c);
    struct Case {
        const char* what;
        // Each segment drawn by the component of that index.
        std::vector<std::tuple<int, KoGePoint3d, KoGePoint3d>> segments;
        int lastIndex, candidates;
    } cases[] = {
        // The second lies 1 off the ray, as the first, but nearer the viewer (z 5).
        {"tie, second nearer", {{0, P(-1, 1), P(1, 1)}, {1, P(-1, 1, 5), P(1, 1, 5)}}, 1, 2},
        // Same distance and same depth: the later one.
        {"tie, same depth", {{0, P(-1, 1), P(1, 1)}, {2, P(1, -1), P(1, 1)}}, 2, 2},
        // A tie farther from the viewer still counts as a candidate but is not recorded.
        {"tie, second deeper", {{1, P(-1, 1, 5), P(1, 1, 5)}, {0, P(-1, 1), P(1, 1)}}, 1, 2},
        // Farther from the ray changes nothing, not even the count.
        {"farther", {{2, P(-1, 1), P(1, 1)}, {0, P(-1, 3, 50), P(1, 3, 50)}}, 2, 1},
        // A nearer one restarts the count.
        {"nearer", {{0, P(-1, 3), P(1, 3)}, {0, P(-1, 3, 1), P(1, 3, 1)}, {1, P(-1, 1), P(1, 1)}}, 1, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Stream s(db());
        aimDown(s);
        for (const auto& [comp, a, b] : k.segments) {
            s.pushProperties(c[static_cast<size_t>(comp)]);
            s.line(a, b);
            s.popProperties();
        }
        EXPECT_TRUE(s.m_found);
        EXPECT_EQ(s.m_lastCompIndex, k.lastIndex);
        EXPECT_EQ(s.m_lastDispPropsId, props);
        EXPECT_EQ(s.m_candidateCount, k.candidates);
        EXPECT_TRUE(s.isBalanced());
    }
}

TEST_F(OverlapStreamTest, ArcsShortSegmentsAndProfileHatches)
{
    std::vector<OxaDispComp*> c;
    addProps({L"Body", L"Hatch"}, c);
    Stream s(db());
    aimDown(s);
    // An arc through the pick point beats a segment 1 away.
    s.pushProperties(c[0]);
    s.line(P(-1, 1), P(1, 1));
    s.popProperties();
    s.pushProperties(c[1]);
    s.circle(P(0, 2), 2.0);
    s.popProperties();
    EXPECT_EQ(s.m_lastCompName, L"Hatch");
    EXPECT_EQ(s.m_candidateCount, 1);

    // A segment shorter than the tolerance, and a hatch bounded by a profile, take no part.
    Stream none(db());
    aimDown(none);
    none.line(P(0, 0), P(1e-12, 0));
    KoArray<KoGeCurve3d*> curves;
    curves.append(new KoGeLineSeg3d(P(-1, 0), P(1, 0)));
    KoGeIntArray own;
    own.append(1);
    none.streamHatch(KoGeCompositeCurve3d(curves, own), static_cast<OxaDispCompHatch*>(c[1]));
    EXPECT_FALSE(none.m_found);
    EXPECT_EQ(none.m_candidateCount, 0);
    EXPECT_EQ(none.m_lastCompIndex, -1);
    EXPECT_EQ(none.m_lastOccurrence, -1);

    // A point-list hatch is measured under its own component, then the outer one is in force.
    Stream h(db());
    aimDown(h);
    h.pushProperties(c[0]);
    const KoGePoint3d square[] = {P(-1, -1), P(1, -1), P(1, 1), P(-1, 1)};
    h.streamHatch(KoGeVector3d::kZAxis, static_cast<OxaDispCompHatch*>(c[1]), 4, square, nullptr);
    EXPECT_EQ(h.m_lastCompIndex, 1);
    EXPECT_EQ(h.currCompIndex(), 0);
    h.popProperties();
    EXPECT_EQ(h.currCompIndex(), -1);
}

TEST_F(OverlapStreamTest, OccurrenceCountsRepeatedPushesOfOnePair)
{
    std::vector<OxaDispComp*> c;
    const KoDbObjectId props = addProps({L"Leaf", L"Frame", L"Leaf"}, c);
    Stream s(db());
    aimDown(s);
    // Index 0 and index 2 share the name: the pair (props, "Leaf") is pushed twice, and the
    // second push draws nearest.
    s.pushProperties(c[0]);
    s.line(P(-1, 2), P(1, 2));
    s.popProperties();
    s.pushProperties(c[1]);
    s.line(P(-1, 3), P(1, 3));
    s.popProperties();
    s.pushProperties(c[2]);
    s.line(P(-1, 1), P(1, 1));
    s.popProperties();
    EXPECT_EQ(s.m_lastCompIndex, 2);
    EXPECT_EQ(s.m_lastCompName, L"Leaf");
    EXPECT_EQ(s.m_lastOccurrence, 2);
    int index = -1;
    ASSERT_TRUE(s.pairCounts().has(props, OxaRmCString(L"Leaf"), index));
    EXPECT_EQ(s.pairCounts().getAt(index)->m_count, 2);
    EXPECT_EQ(s.pairCounts().getAt(99), nullptr);
}

// Components that push nothing (hidden, or of a parent that is no display-properties object)
// leave the enclosing component in force; every pop undoes exactly its own push.
TEST_F(OverlapStreamTest, HiddenComponentsDrawUnderTheEnclosingOne)
{
    std::vector<OxaDispComp*> c;
    addProps({L"Body", L"Hidden"}, c);
    c[1]->setIsVisible(false);
    OxaDispComp orphan;
    Stream s(db());
    aimDown(s);
    s.pushProperties(c[0]);
    s.pushProperties(c[1]);
    s.line(P(-1, 1), P(1, 1));
    s.popProperties();
    EXPECT_EQ(s.m_lastCompIndex, 0);
    EXPECT_EQ(s.currCompIndex(), 0);
    // A component of no object pushes the null entry.
    s.pushProperties(&orphan);
    EXPECT_EQ(s.currCompIndex(), -1);
    EXPECT_TRUE(s.currDispPropsId().isNull());
    s.popProperties();
    EXPECT_EQ(s.currCompIndex(), 0);
    s.popProperties();
    EXPECT_TRUE(s.isBalanced());
    EXPECT_EQ(s.currCompName(), L"");
}

TEST_F(OverlapStreamTest, StreamsAnAddOnObjectAndIsARuntimeClass)
{
    std::vector<OxaDispComp*> c;
    const KoDbObjectId props = addProps({L"Body", L"Outline"}, c);
    StackedBox box;
    box.props = props;
    box.segments = {{P(-1, 1, 0), P(1, 1, 0)}, {P(-1, 1, 9), P(1, 1, 9)}};
    Stream s(db());
    aimDown(s);
    EXPECT_EQ(s.stream(&box, false), Kova::eOk);
    EXPECT_EQ(s.m_lastCompName, L"Outline");
    EXPECT_EQ(s.m_candidateCount, 2);
    EXPECT_EQ(s.m_lastOccurrence, 1);
    EXPECT_TRUE(s.isBalanced());

    // Registered by its decorator under the base stream.
    OxaRxClassDecorator* deco = OxaRxClassDecorator::find(L"OxaStreamDisplayResolveOverlappingGraphics");
    ASSERT_NE(deco, nullptr);
    EXPECT_STREQ(deco->parentName(), L"OxaStreamKova");
    deco->rxInitFn()();
    KoRxClass* cls = Stream::desc();
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->myParent(), OxaStreamKova::desc());
    EXPECT_EQ(cls->proxyFlags(), 70);
    KoRxObject* made = cls->create();
    ASSERT_NE(Stream::cast(made), nullptr);
    EXPECT_FALSE(Stream::cast(made)->m_found);
    delete made;
}

} // namespace
