// Picking components of one of the product's objects: the first pick fixes the object, a
// component picked again is taken back, the highlight follows the picks, and of components
// drawn on top of one another the one the pick ray meets is chosen.
#include "../Utils/UtilsFixture.h"

#include "OxaBaseServices.h"
#include "OxaBaseUtils.h"
#include "OxaDbDispProps.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDispRepMgr.h"
#include "OxaDbEntity.h"
#include "OxaDispComp.h"
#include "OxaGsMarkerInfoMap.h"
#include "OxaStreamKova.h"
#include "Prompt/OxaUiPrSubentity.h"
#include "Prompt/OxaUiPrSubentityNameHighlight.h"
#include "Utils/OxaUiSubentitySSGetFilter.h"
#include "db/entities/KoDbLine.h"
#include "ed/select/KoDbFullSubentPath.h"
#include "db/KoDbObjectPointer.h"
#include "gi/KoGiSubEntityTraits.h"
#include "gi/KoGiWorldDraw.h"
#include "gs/KoGsHighlight.h"
#include "korx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using S = OxaUiPr::Status;

// Three sides of a square, each with a marker of its own: 1 bottom, 2 right, 3 top.
class ThreeSided : public OxaDbEntity {
public:
    // The runtime class declared here is what the prompts compare with their allowed classes and
    // what a filter names as the class it serves.
    KORX_DECLARE(ThreeSided);
    // Shifts the figure along x: the sides lie on the square from (offset, 0) to (offset + 10,
    // 10). Shapes at 0 and 30 therefore do not touch, and a pick at 35,0 meets the bottom of the
    // second one.
    double offset = 0;
    bool worldDraw(KoGiWorldDraw* wd) override
    {
        const KoGePoint3d sides[3][2] = {{{offset, 0, 0}, {offset + 10, 0, 0}},
                                         {{offset + 10, 0, 0}, {offset + 10, 10, 0}},
                                         {{offset + 10, 10, 0}, {offset, 10, 0}}};
        // The marker is set before the side it belongs to, since the traits apply to the geometry
        // drawn after them. Numbering starts at 1 because gsMarkerAt answers 0 for "no marker".
        for (int i = 0; i < 3; ++i) {
            wd->subEntityTraits().setSelectionMarker(i + 1);
            wd->geometry().polyline(2, sides[i]);
        }
        return true;
    }
    // The pick-ray stream sees one component of the properties per segment, all at one place.
    KoDbObjectId props;
    // Draws other geometry than worldDraw: as many identical segments as the properties have
    // components. Nothing but the component pushed around a segment tells it from the others. A
    // shape whose props were not set draws nothing here, as the null id cannot be opened.
    void draw(OxaStreamKova* stream) override
    {
        KoDbObjectPointer<OxaDbDispProps> p(props, KoDb::kForRead);
        if (p.openStatus() != Kova::eOk)
            return;
        for (int i = 0; i < p->componentCount(); ++i) {
            // Push and pop enclose exactly one line, so a segment is never drawn under the
            // properties of the component before it.
            stream->pushProperties(p->componentAt(i));
            stream->line(KoGePoint3d(offset, 0, 0), KoGePoint3d(offset + 10, 0, 0));
            stream->popProperties();
        }
    }
};
// Registers the class as a child of OxaDbEntity. That is why a prompt allowing OxaDbEntity accepts
// the shape, while one allowing exactly OxaDbEntity refuses it.
KORX_DEFINE_CREATABLE(ThreeSided, OxaDbEntity, L"OXA_TEST_THREESIDED", L"OxaCoreTest")

class SubentityPromptTest : public StartedUtilsSession {
protected:
    void SetUp() override
    {
        // A fatal assertion in the base SetUp leaves only that function, so the failure has to be
        // asked for here before the drawing is used.
        StartedUtilsSession::SetUp();
        if (HasFatalFailure())
            return;
        m_shape = add(0);
    }
    // The offset is set while the object is still private to this function. After appendEntity the
    // raw pointer is not used again; callers go on with the id.
    KoDbObjectId add(double offset)
    {
        auto* e = new ThreeSided;
        e->offset = offset;
        return appendEntity(db()->currentSpaceId(), e);
    }
    // Asks the host which parts are lit, not the prompt which markers it holds, so the tests can
    // tell a highlight left behind from a pick that was kept.
    std::vector<std::int64_t> highlighted(KoDbObjectId id) const
    {
        std::vector<std::int64_t> out;
        for (const KoDbSubentId& s : kohost::highlightedParts(id))
            out.push_back(s.index());
        return out;
    }
    // Copies the markers in the prompt's order, so a comparison with Markers checks the order of
    // the picks as well as their values.
    static std::vector<std::int64_t> markersOf(OxaUiPrSubentity& p)
    {
        const KoArray<std::int64_t>& m = p.gsMarkers();
        return std::vector<std::int64_t>(m.begin(), m.end());
    }
    using Markers = std::vector<std::int64_t>;
    // The shape at offset 0, used by the tests as the right object: 5,0 meets its bottom (1), 10,5
    // its right side (2) and 5,10 its top (3).
    KoDbObjectId m_shape;
};

TEST_F(SubentityPromptTest, OnePickTakesOneComponent)
{
    OxaUiPrSubentity prompt(L"Select a side", L"");
    prompt.addAllowedClass(OxaDbEntity::desc());
    // One reply is enough: without multiple selection the first valid pick ends the prompt, and no
    // Enter is queued.
    answer({L"5,0"});
    EXPECT_EQ(prompt.go(), S::eOk);
    EXPECT_EQ(prompt.objectId(), m_shape);
    EXPECT_TRUE(prompt.isValidSubEntData());
    ASSERT_EQ(prompt.pickCount(), 1);
    EXPECT_EQ(prompt.gsMarkerAt(0), 1);
    // With one pick, 0 is the sole valid index. Both neighbours, 1 and -1, must answer 0 instead
    // of reading outside the list.
    EXPECT_EQ(prompt.gsMarkerAt(1), 0) << "no marker past the last";
    EXPECT_EQ(prompt.gsMarkerAt(-1), 0);
    EXPECT_TRUE(prompt.pickPointAt(0).isEqualTo(KoGePoint3d(5, 0, 0)));
    EXPECT_FALSE(prompt.pickVectorAt(0).isZeroLength());
    EXPECT_TRUE(highlighted(m_shape).empty()) << "the highlight goes with the prompt";
    // Once the run has fixed its object, a main entity is refused even when it is that same
    // object.
    EXPECT_EQ(prompt.setMainEntity(m_shape), Kova::eInvalidInput);

    EXPECT_TRUE(prompt.correctClass(m_shape));
    OxaUiPrSubentity exact(L"", L"");
    // The second argument limits the match to the class itself. ThreeSided derives from
    // OxaDbEntity, so it passes the prompt above and fails this one.
    exact.addAllowedClass(OxaDbEntity::desc(), true);
    EXPECT_FALSE(exact.correctClass(m_shape)) << "only the class itself";
    EXPECT_FALSE(OxaUiPrSubentity(L"", L"").correctClass(m_shape)) << "no class allowed";
}

TEST_F(SubentityPromptTest, PicksToggleComponentsUntilEnter)
{
    OxaUiPrSubentity prompt(L"Select sides", L"Done");
    prompt.addAllowedClass(OxaDbEntity::desc());
    prompt.setAllowMultipleSelect(true);
    // The keyword ends the run in place of Enter. Unlike Enter it keeps the highlight, because the
    // command may run the same prompt again and carry on with the picks.
    answer({L"5,0", L"10,5", L"Done"});
    EXPECT_EQ(prompt.go(), S::eKeyWord);
    EXPECT_EQ(markersOf(prompt), (Markers{1, 2}));
    EXPECT_EQ(highlighted(m_shape), (Markers{1, 2})) << "a keyword leaves the highlight";

    // A second run goes on with them: the bottom again takes it back.
    answer({L"5,0", L"5,10", L""});
    // Starting from {1, 2}, the pick at 5,0 takes 1 back and the pick at 5,10 adds 3, which gives
    // {2, 3}.
    EXPECT_EQ(prompt.go(), S::eOk);
    EXPECT_EQ(markersOf(prompt), (Markers{2, 3}));
    // Points are taken back together with their markers: index 1 now belongs to the top side, not
    // to the right side picked second in the first run.
    EXPECT_TRUE(prompt.pickPointAt(1).isEqualTo(KoGePoint3d(5, 10, 0)));
    EXPECT_TRUE(highlighted(m_shape).empty());
}

TEST_F(SubentityPromptTest, WrongPicksAreRefusedAndAskedAgain)
{
    const KoDbObjectId other = add(30);
    OxaUiPrSubentity prompt(L"Select sides", L"");
    prompt.addAllowedClass(OxaDbEntity::desc());
    prompt.setAllowMultipleSelect(true);
    // The first pick fixes m_shape. 35,0 lies on the other shape and is refused with a message,
    // 50,50 meets nothing, 10,5 adds the right side and Enter ends the run: five replies, five
    // prompt lines, two markers.
    answer({L"5,0", L"35,0", L"50,50", L"10,5", L""});
    EXPECT_EQ(prompt.go(), S::eOk);
    EXPECT_EQ(count(11861), 1) << "another object";
    EXPECT_EQ(occurrences(L"Select sides: "), 5) << "a missed pick is asked again";
    EXPECT_EQ(markersOf(prompt), (Markers{1, 2}));
    // The refused object must not be left lit, since the prompt clears the highlight of its own
    // object at the end and would not come back to this one.
    EXPECT_TRUE(highlighted(other).empty());
}

TEST_F(SubentityPromptTest, EnterBeforeAnyPick)
{
    struct Case {
        bool allowNone;
        std::vector<std::wstring> replies;
        S status;
    };
    // With none allowed, the empty reply ends the prompt at once. Otherwise it is asked again and
    // the second reply decides: ^C cancels, 10,5 takes the right side.
    const Case cases[] = {
        {true, {L""}, S::eNone},
        {false, {L"", L"^C"}, S::eCancel},
        {false, {L"", L"10,5"}, S::eOk},
    };
    for (const Case& c : cases) {
        OxaUiPrSubentity prompt(L"Select a side", L"");
        prompt.addAllowedClass(OxaDbEntity::desc());
        prompt.setAllowNone(c.allowNone);
        for (const std::wstring& r : c.replies)
            input().push(r);
        EXPECT_EQ(prompt.go(), c.status) << c.allowNone << " " << c.replies.size();
    }
    // Counted after the loop, so it covers all three cases: neither the accepted nor the refused
    // empty reply prints this message.
    EXPECT_EQ(count(11818), 0);
}

// Builds the nested list that describes one pick: the method, an entity name, the marker 7, then
// an inner list with a short, the point and, if wanted, the direction. The caller owns the
// returned head.
resbuf* pickList(int method, bool withVector)
{
    kods_name name = {1, 2};
    resbuf* head = koutBuildList(KoRt::kListBegin, KoRt::kShort, method, KoRt::kEName, name, KoRt::kLong, 7,
                                 KoRt::kListBegin, KoRt::kShort, 0, 0);
    // koutBuildList returns the head of a whole chain, so the last node has to be found before the
    // next piece is hooked on. The same holds after the point and the direction, which are one
    // node long.
    resbuf* tail = head;
    while (tail->rbnext)
        tail = tail->rbnext;
    const double point[3] = {1, 2, 3}, dir[3] = {0, 1, 0};
    tail->rbnext = koutBuildList(KoRt::kPoint3d, point, 0);
    tail = tail->rbnext;
    if (withVector) {
        tail->rbnext = koutBuildList(KoRt::kPoint3d, dir, 0);
        tail = tail->rbnext;
    }
    // Closes the inner and the outer list. Without a vector this list end directly follows the
    // point, which is the case the reader must not take for a direction.
    tail->rbnext = koutBuildList(KoRt::kListEnd, KoRt::kListEnd, 0);
    return head;
}

TEST_F(SubentityPromptTest, ReadsTheDescriptionOfASinglePick)
{
    struct Case {
        int method;
        bool withVector;
        bool read;
        KoGeVector3d vector;
    };
    // Method 1 is read, and a missing direction becomes the z axis. Method 2 is refused although
    // the rest of its list has the same form.
    const Case cases[] = {
        {1, true, true, {0, 1, 0}},
        {1, false, true, {0, 0, 1}}, // the entry after the point is no point
        {2, true, false, {}},        // a window
    };
    for (const Case& c : cases) {
        resbuf* list = pickList(c.method, c.withVector);
        // Starts at a value the list does not hold, so the 7 checked below must have come from the
        // reader.
        std::int64_t marker = -1;
        KoGePoint3d point;
        KoGeVector3d vector;
        const bool read = OxaUiPrSubentity::retrieveResBuf(list, marker, point, vector);
        ASSERT_EQ(read, c.read) << c.method;
        if (!read)
            continue; // released by the reader
        EXPECT_EQ(marker, 7);
        EXPECT_TRUE(point.isEqualTo(KoGePoint3d(1, 2, 3)));
        EXPECT_TRUE(vector.isEqualTo(c.vector));
        // A list that was read still belongs to the caller. A refused one is already gone, and
        // releasing it here would free it twice.
        koutRelRb(list);
    }
    // Of the three lists, the window alone prints the message; the missing direction is accepted
    // silently.
    EXPECT_EQ(count(11839), 1);
}

TEST_F(SubentityPromptTest, OfStackedComponentsTheOneTheRayMeetsIsChosen)
{
    // Three components share the name Leaf, so the name alone cannot identify one and its place
    // among them has to decide.
    auto* props = new OxaDbDispProps;
    for (int i = 0; i < 3; ++i)
        props->addDisplayComponent(L"Leaf", new OxaDispComp);
    KoDbObjectId propsId;
    ASSERT_EQ(db()->addKoDbObject(propsId, props), Kova::eOk);
    // Closed before the pick-ray drawing, which opens the same properties for read.
    props->close();
    {
        // The block ends the write access to the shape before the overlap check needs to open and
        // draw it.
        KoDbObjectPointer<ThreeSided> shape(m_shape, KoDb::kForWrite);
        shape->props = propsId;
    }
    // The drawing's display configurations, "Plan" for the view.
    ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
    KoDbObjectId plan;
    ASSERT_EQ(OxaDictDispRepConfig(db(), true).getAt(L"Plan", plan), Kova::eOk);
    ASSERT_EQ(OxaBaseServices::service()->dispRepMgr(db())->setDefaultViewConfigId(plan), Kova::eOk);

    OxaGsMarkerInfoTree tree;
    // The markers are added out of order. The expected 30 is the third in rising order, matching
    // the third component, while the last one added is 20. The name in capitals must still match
    // "Leaf".
    for (KoGsMarker m : {30, 10, 20})
        tree.addInfoNode(std::make_unique<OxaGsMarkerDisplayCompInfoNode>(m, propsId, L"LEAF"));
    // A node of another kind with the same properties and name. It must not shift the count of the
    // three display components.
    tree.addInfoNode(std::make_unique<OxaGsMarkerViewportInfoNode>(5, 2, propsId, L"Leaf"));

    // The three lie on one another: the last drawn, the third of the name, wins.
    KoArray<std::int64_t> markers(0, 8);
    markers.append(10);
    // The picked marker 10 stands for the first Leaf. The ray meets all three at the same place
    // and the third is drawn last, so 10 is replaced by 30 in the same array.
    OxaUiPrSubentity::adjustSelectionForPossibleOverlappingGraphics(m_shape, KoGePoint3d(5, 0, 0), &tree, markers);
    ASSERT_EQ(markers.length(), 1);
    EXPECT_EQ(markers[0], 30);

    // A hatch is taken as picked.
    OxaGsMarkerInfoTree hatched;
    hatched.addInfoNode(std::make_unique<OxaGsMarkerMaterialDisplayCompInfoNode>(10, propsId, 5, L"Leaf"));
    // The call above left 30 in the array; it has to start from the picked 10 again for the next
    // check to mean anything.
    markers.removeAll();
    markers.append(10);
    OxaUiPrSubentity::adjustSelectionForPossibleOverlappingGraphics(m_shape, KoGePoint3d(5, 0, 0), &hatched, markers);
    EXPECT_EQ(markers[0], 10);
    // So is a pick on no object.
    OxaUiPrSubentity::adjustSelectionForPossibleOverlappingGraphics(KoDbObjectId(), KoGePoint3d(5, 0, 0), &tree,
                                                                    markers);
    EXPECT_EQ(markers[0], 10);
}

// Accepts picks on the sides listed.
class SidesChecker : public OxaUiSubentityChecker {
public:
    explicit SidesChecker(std::vector<long long> sides) : m_sides(std::move(sides)) {}
    // Decides by the marker alone; the object and the pick point are ignored.
    bool isValid(const KoDbObjectId&, KoGePoint3d, long long marker) const override
    {
        return std::find(m_sides.begin(), m_sides.end(), marker) != m_sides.end();
    }

private:
    std::vector<long long> m_sides;
};

// Serves the three-sided objects: the rollover highlights the right side only.
class SidesFilter : public OxaUiSubentitySSGetFilter {
public:
    explicit SidesFilter(const OxaUiSubentityChecker* checker = nullptr, KoRxClass* cls = ThreeSided::desc())
        : OxaUiSubentitySSGetFilter(checker), m_cls(cls)
    {
    }
    // The class a filter is registered under. A prompt keeps one filter for a class, and a null
    // class gives it nothing to serve.
    KoRxClass* worksWith() const override { return m_cls; }
    int ssgetRolloverFilter(const KoDbFullSubentPath&, KoDbFullSubentPath& highlight, KoDbObjectId& id,
                            KoArray<std::int64_t>& markers) const override
    {
        // Needs a highlight path with at least one object, because last() is taken without a
        // check.
        id = highlight.objectIds().last();
        markers.removeAll();
        // Reports the same marker that is lit below, whatever side is under the cursor, so the
        // caller's record agrees with the screen.
        markers.append(2);
        KoDbObjectPointer<OxaDbEntity> e(id, KoDb::kForRead);
        e->highlightGsMarkers({2});
        return 0;
    }

private:
    KoRxClass* m_cls;
};

class NameHighlightTest : public SubentityPromptTest {
protected:
    // The arguments of the last message of that number.
    std::vector<std::wstring> argsOf(int number) const
    {
        // Searches from the newest message back, as a test may cause the same number twice and
        // wants the later arguments.
        for (auto it = messages().rbegin(); it != messages().rend(); ++it)
            if (it->module == L"OxaCore70" && it->number == number)
                return it->args;
        // An empty result also fits a message without arguments, so a test that needs to know
        // whether it was printed uses count.
        return {};
    }
    // Lies five units below the shape, so a pick at 5,-5 meets the line alone, an object that is
    // no ThreeSided.
    KoDbObjectId addLine()
    {
        return appendEntity(db()->currentSpaceId(), new KoDbLine(KoGePoint3d(0, -5, 0), KoGePoint3d(10, -5, 0)));
    }
};

TEST_F(NameHighlightTest, WrongObjectsAreNamedOrCannotBePicked)
{
    addLine();
    // The order of the rounds matters: messages add up over both, so the notifying round brings
    // the count to 1 and the silent one must leave it there.
    for (bool notify : {true, false}) {
        OxaUiPrSubentityNameHighlight prompt(L"Select a side", L"");
        prompt.addAllowedClass(ThreeSided::desc());
        prompt.insertDispName(ThreeSided::desc(), OxaRmCString(L"Frame"));
        prompt.setNotifyValidNames(notify);
        answer({L"5,-5", L"10,5"});
        EXPECT_EQ(prompt.go(), S::eOk) << notify;
        EXPECT_EQ(prompt.gsMarkerAt(0), 2) << notify;
        EXPECT_EQ(count(11840), 1) << "once, for the notifying prompt only";
        if (notify) {
            EXPECT_EQ(argsOf(11840), (std::vector<std::wstring>{L"Frame"}));
        }
    }
}

TEST_F(NameHighlightTest, TheMessageIsBuiltOnce)
{
    addLine();
    OxaUiPrSubentityNameHighlight prompt(L"Select a side", L"");
    prompt.addAllowedClass(ThreeSided::desc());
    prompt.addAllowedClass(OxaDbEntity::desc(), true);
    prompt.insertDispName(ThreeSided::desc(), OxaRmCString(L"Frame"));
    // The first call composes the text from the allowed classes, in the order they were added: the
    // inserted name for one, the class's own display name for the other.
    prompt.showWrongObjectTypeMessage();
    const std::wstring entity = Oxa::classTypeToDisplayName(OxaDbEntity::desc()).GetString();
    EXPECT_EQ(argsOf(11840), (std::vector<std::wstring>{L"Frame, " + entity}));
    // Removing the name changes later lookups through dispName, which falls back to the class's
    // display name, but not the text already composed.
    prompt.removeDispName(ThreeSided::desc());
    prompt.showWrongObjectTypeMessage();
    EXPECT_EQ(argsOf(11840), (std::vector<std::wstring>{L"Frame, " + entity})) << "not rebuilt";
    OxaRmCString name;
    prompt.dispName(ThreeSided::desc(), name);
    EXPECT_EQ(name, Oxa::classTypeToDisplayName(ThreeSided::desc()));
}

TEST_F(NameHighlightTest, FiltersByClassAndTheirCheckers)
{
    OxaUiPrSubentityNameHighlight prompt(L"Select a side", L"");
    EXPECT_EQ(prompt.registerFilter(nullptr), static_cast<Kova::ErrorStatus>(506));
    // Success hands the filter over even though it serves no class, so the caller must not delete
    // it.
    EXPECT_EQ(prompt.registerFilter(new SidesFilter(nullptr, nullptr)), Kova::eOk) << "taken and dropped";
    ASSERT_EQ(prompt.registerFilter(new SidesFilter(new SidesChecker({2, 3}))), Kova::eOk);
    // Held by a unique_ptr and passed with get(), because a refused duplicate stays with the
    // caller. Were it accepted, it would be deleted twice.
    auto second = std::make_unique<SidesFilter>();
    EXPECT_EQ(prompt.registerFilter(second.get()), Kova::eDuplicateKey) << "the caller keeps the second";

    prompt.addAllowedClass(ThreeSided::desc());
    // Both picks are on the allowed class, so the checker decides: marker 1 is not in {2, 3} and
    // is refused, marker 3 is taken.
    answer({L"5,0", L"5,10"});
    EXPECT_EQ(prompt.go(), S::eOk);
    EXPECT_EQ(count(11840), 1) << "the checker refused the bottom";
    EXPECT_EQ(prompt.gsMarkerAt(0), 3);
}

TEST_F(NameHighlightTest, RolloverGoesThroughTheClassFilterAndEndsWithTheCancel)
{
    const KoDbObjectId line = addLine();
    OxaUiPrSubentityNameHighlight prompt(L"Select a side", L"");
    prompt.addAllowedClass(ThreeSided::desc());
    ASSERT_EQ(prompt.registerFilter(new SidesFilter()), Kova::eOk);

    KoDbFullSubentPath onLine(line, KoDbSubentId());
    // The highlight path starts as a copy of the picked one because the filter edits it in place;
    // an emptied path means that nothing is to be lit.
    KoDbFullSubentPath lineHighlight = onLine;
    prompt.ssgetRolloverFilter(onLine, lineHighlight);
    EXPECT_TRUE(lineHighlight.objectIds().isEmpty()) << "a class not allowed is not highlighted";

    KoDbFullSubentPath onShape(m_shape, KoDbSubentId());
    KoDbFullSubentPath shapeHighlight = onShape;
    // Here the class is allowed and has a filter, so SidesFilter chooses the highlight and the
    // prompt remembers the object.
    prompt.ssgetRolloverFilter(onShape, shapeHighlight);
    EXPECT_EQ(prompt.rolloverObject(), m_shape);
    EXPECT_EQ(highlighted(m_shape), (Markers{2}));
    prompt.ssgetRolloverFilter(onShape, shapeHighlight);
    EXPECT_EQ(highlighted(m_shape), (Markers{2})) << "the last rollover's highlight replaces the one before";

    // The rollover took place before go, yet the cancel must still clear both its highlight and
    // the remembered object.
    answer({L"^C"});
    EXPECT_EQ(prompt.go(), S::eCancel);
    EXPECT_TRUE(highlighted(m_shape).empty());
    EXPECT_TRUE(prompt.rolloverObject().isNull());
}

} // namespace
