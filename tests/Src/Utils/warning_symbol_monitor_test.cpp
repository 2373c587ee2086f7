// The tooltip of a warning symbol: which warnings it lists, its markup read back as XML, the
// help topic, the line for objects inside references, and the results that set no tooltip.
#include "KoText.h"
#include "UtilsFixture.h"

#include "OxaDbEntityWarningData.h"
#include "OxaDbWall.h"
#include "OxaGsMarkerInfoMap.h"
#include "OxaObjectId.h"
#include "Utils/OxaWarningSymbolMonitor.h"
#include "db/KoDbBlockTable.h"
#include "db/entities/KoDbBlockReference.h"
#include "ed/select/KoEdInputPointManager.h"
#include "ed/select/KoEdPick.h"
#include "gi/KoGiRecorder.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

// A symbol is found only when the marker under the cursor equals the one its node was registered
// with, so the helpers on both sides default to this value.
constexpr std::int64_t kSymbol = 7;

// The helpers build both halves of a lookup: warn() and symbol() store warnings and marker nodes
// under an object, over() and nestedOver() describe a pick, and hover() runs the monitor on it.
class WarningSymbolMonitorTest : public StartedUtilsSession {
protected:
    void SetUp() override
    {
        StartedUtilsSession::SetUp();
        // An ASSERT in the base SetUp leaves just that function, so the failure is checked before
        // db() is used for the recorder.
        if (HasFatalFailure())
            return;
        m_recorder = std::make_unique<kohost::KoGiRecorder>(kKoGiStandardDisplay, db());
    }
    void TearDown() override
    {
        // The recorder was built on the session's database, so it goes before the base class tears
        // the session down.
        m_recorder.reset();
        StartedUtilsSession::TearDown();
    }

    KoDbObjectId addWall(const KoDbObjectId& block = KoDbObjectId())
    {
        auto* wall = new OxaDbWall({0, 0, 0}, {4000, 0, 0}, 200, 2500);
        wall->setDatabaseDefaults(db());
        return appendEntity(block.isNull() ? db()->modelSpaceId() : block, wall);
    }
    // A warning of the object with one problem and its solutions.
    static OxaDbEntityWarningData* warn(const KoDbObjectId& object, const wchar_t* problem,
                                        std::vector<std::wstring> solutions, const wchar_t* help = L"",
                                        const wchar_t* image = L"")
    {
        auto w = std::make_unique<OxaDbEntityWarningData>(object);
        w->addProblemSolutionPair(OxaWarningProblemSolutionsPair(problem, std::move(solutions)));
        w->setHelpTopic(help);
        w->setImageSource(image);
        // Ownership moves into the object's warning array; the returned pointer is a borrowed one
        // that the tests pass on to symbol().
        return OxaDbEntityWarningData::warningArray(object, true)->append(std::move(w));
    }
    // The object's warning symbol at the marker, standing for the warnings.
    static void symbol(const OxaObjectId& key, std::vector<OxaDbEntityWarningData*> warnings,
                       std::int64_t marker = kSymbol)
    {
        auto node = std::make_unique<OxaGsMarkerWarningSymbolInfoNode>(marker);
        for (OxaDbEntityWarningData* w : warnings)
            node->addWarningData(w);
        OxaGsMarkerInfoMap::gsMarkerInfoTreeForObjectId(key, true)->addInfoNode(std::move(node));
    }
    KoEdInputPoint over(std::vector<KoDbObjectId> picked, std::int64_t marker = kSymbol)
    {
        KoEdInputPoint input;
        input.m_draw = m_recorder->viewportDraw();
        for (const KoDbObjectId& id : picked)
            input.m_picked.append(id);
        input.m_markers.append(marker);
        return input;
    }
    KoEdInputPoint nestedOver(const KoDbObjectIdArray& path)
    {
        // The top-level pick is the outermost reference, while the full path down to the object
        // goes into m_nested; path must not be empty because first() is read.
        KoEdInputPoint input = over({path.first()});
        input.m_nested.append(path);
        return input;
    }
    // The monitor's status; the tooltip it handed over, parsed, in doc.
    Kova::ErrorStatus hover(const KoEdInputPoint& input, pugi::xml_document& doc)
    {
        KoEdInputPointMonitorResult result;
        // A sentinel tells an unset tooltip from an empty one. When the monitor sets nothing, doc
        // is not loaded and keeps what an earlier call left in it.
        result.setAdditionalTooltipString(L"untouched");
        const Kova::ErrorStatus es = m_monitor.monitorInputPoint(input, result);
        const std::wstring tip = result.additionalTooltipString();
        if (tip != L"untouched") {
            EXPECT_EQ(tip, m_monitor.toolTip().str());
            // load_buffer takes a size in bytes, hence the multiplication, and encoding_wchar
            // because tip is wide text. Markup that is not well-formed fails here, before its
            // panels are read.
            const pugi::xml_parse_result parsed = doc.load_buffer(tip.data(), tip.size() * sizeof(wchar_t),
                                                                  pugi::parse_default, pugi::encoding_wchar);
            EXPECT_TRUE(parsed) << parsed.description() << "\n" << kohost::toUtf8(tip);
        }
        return es;
    }
    // The panels of the tooltip, named by what they show.
    static std::vector<std::string> panels(const pugi::xml_document& doc)
    {
        // Flattens each child of the root to one string: a Rectangle becomes "---", and a panel
        // with a label and a value, such as "Problem:" and "Too short", becomes "Problem: Too
        // short".
        std::vector<std::string> out;
        for (pugi::xml_node n : doc.child("StackPanel").children()) {
            const std::string name = n.name();
            if (name == "Rectangle") {
                out.push_back("---");
                continue;
            }
            pugi::xml_node first = n.first_child();
            // Text may sit in the Text attribute or in the element's content; both are read the
            // same way here.
            std::string text = first.attribute("Text") ? first.attribute("Text").value() : first.text().get();
            if (std::string(first.name()) == "Image") {
                // The help line shows its text, an image panel its source.
                out.push_back(n.child("TextBlock") ? n.child("TextBlock").text().get()
                                                   : first.attribute("Source").value());
                continue;
            }
            std::string second;
            if (pugi::xml_node next = first.next_sibling("TextBlock"))
                second = next.attribute("Text") ? next.attribute("Text").value() : next.text().get();
            out.push_back(second.empty() ? text : text + " " + second);
        }
        return out;
    }

    OxaWarningSymbolMonitor m_monitor;
    std::unique_ptr<kohost::KoGiRecorder> m_recorder;
};

TEST_F(WarningSymbolMonitorTest, TheTooltipListsTheObjectsWarningsUnderTheSymbol)
{
    const KoDbObjectId wall = addWall(), other = addWall();
    // This warning belongs to the other wall but is put into this wall's symbol, so its owner is
    // what has to keep it out of the tooltip.
    OxaDbEntityWarningData* foreign = warn(other, L"Not this wall's", {});
    OxaDbEntityWarningData* own =
        warn(wall, L"Walls A & B <overlap>", {L"Move \"A\"", L"Erase B"}, L"walls.HTM", L"/Img/overlap.png");
    OxaDbEntityWarningData* late = warn(wall, L"Too short", {});
    // The callback fills in its message when the tooltip is made: its pair joins "Too short" in
    // the same warning, and its help topic gives that warning a help line of its own.
    late->setMessageSource([](OxaDbEntityWarningData& w) {
        w.addProblemSolutionPair(OxaWarningProblemSolutionsPair(L"Made when shown", {L"Lengthen it"}));
        w.setHelpTopic(L"second.htm");
    });
    symbol(OxaObjectId(wall), {foreign, own, late});

    pugi::xml_document doc;
    ASSERT_EQ(hover(over({wall}), doc), Kova::eOk);
    pugi::xml_node root = doc.child("StackPanel");
    EXPECT_STREQ(root.attribute("xmlns:src").value(), "clr-namespace:Velmor.Windows;assembly=VuWindows");
    EXPECT_STREQ(root.attribute("kow:ToolTipHelpService.HelpSource").value(), "");
    // The first topic counts, without its ".htm" in any case.
    EXPECT_STREQ(root.attribute("kow:ToolTipHelpService.HelpTopic").value(), "walls");
    // The foreign warning is skipped, yet the next one starts with a separator: it is the second.
    const std::vector<std::string> expected = {
        "---",
        "Problem: Walls A & B <overlap>",
        "Solution: Move \"A\"",
        "Solution: Erase B",
        "/Img/overlap.png",
        "---",
        " Press F1 for more help",
        "---",
        "Problem: Too short",
        "Problem: Made when shown",
        "Solution: Lengthen it",
        "---",
        " Press F1 for more help",
    };
    EXPECT_EQ(panels(doc), expected);
    // Parsing undoes the escapes, so the raw markup is searched as well: & must be written as
    // &#38; and < as &#60;.
    EXPECT_NE(m_monitor.toolTip().Find(L"A &#38; B &#60;overlap&#62;"), -1);
}

TEST_F(WarningSymbolMonitorTest, OnlyAnExactHtmEndingIsCutFromTheHelpTopic)
{
    struct Case {
        const wchar_t* topic;
        const char* shown;
    } cases[] = {
        {L"Guide.htm", "Guide"},       {L"Guide.HtM", "Guide"}, {L"Guide.html", "Guide.html"},
        {L"Guide.htmx", "Guide.htmx"}, {L".htm", ""},           {L"a&b.htm", "a&b"},
    };
    for (const Case& c : cases) {
        // A fresh wall for each topic, since the first topic of an object's warnings is the one
        // that counts.
        const KoDbObjectId wall = addWall();
        symbol(OxaObjectId(wall), {warn(wall, L"Problem", {}, c.topic)});
        pugi::xml_document doc;
        ASSERT_EQ(hover(over({wall}), doc), Kova::eOk);
        EXPECT_STREQ(doc.child("StackPanel").attribute("kow:ToolTipHelpService.HelpTopic").value(), c.shown)
            << kohost::toUtf8(c.topic);
    }
}

TEST_F(WarningSymbolMonitorTest, PicksWithoutAWarningSymbolSetNoTooltip)
{
    const KoDbObjectId wall = addWall(), bare = addWall(), plain = addWall();
    // The complete setup: warning, node and marker agree, so the cases that pick this wall miss
    // the tooltip for the one thing they change.
    symbol(OxaObjectId(wall), {warn(wall, L"Problem", {})});
    warn(bare, L"No symbol drawn", {});
    // A node of another kind at the marker is no warning symbol.
    warn(plain, L"Problem", {});
    OxaGsMarkerInfoMap::gsMarkerInfoTreeForObjectId(plain, true)
        ->addInfoNode(std::make_unique<OxaGsMarkerInfoNode>(kSymbol));
    const KoDbObjectId line = UtilsSession::addLine({0, 0, 0}, {1, 0, 0});

    // Without a viewport the monitor declines with eOk, unlike the other cases, which return an
    // error status.
    KoEdInputPoint noView = over({wall});
    noView.m_draw = nullptr;
    struct Case {
        const char* what;
        KoEdInputPoint input;
        Kova::ErrorStatus status;
    } cases[] = {
        {"no view", noView, Kova::eOk},
        {"nothing picked", over({}), Kova::eInvalidInput},
        {"two picked", over({wall, bare}), Kova::eInvalidInput},
        {"not a product object", over({line}), Kova::eIllegalEntityType},
        {"no warnings", over({addWall()}), Kova::eNullObjectPointer},
        {"no marker information", over({bare}), Kova::eNullObjectPointer},
        {"another marker", over({wall}, kSymbol + 1), Kova::eNullObjectPointer},
        {"another kind of node", over({plain}), Kova::eNullObjectPointer},
    };
    for (const Case& c : cases) {
        // Called directly, not through hover(), because the sentinel must be seen to survive each
        // of these returns.
        KoEdInputPointMonitorResult result;
        result.setAdditionalTooltipString(L"untouched");
        EXPECT_EQ(m_monitor.monitorInputPoint(c.input, result), c.status) << c.what;
        EXPECT_STREQ(result.additionalTooltipString(), L"untouched") << c.what;
    }
}

TEST_F(WarningSymbolMonitorTest, ObjectsInsideReferencesNameTheirReference)
{
    const KoDbObjectId block = addBlock(L"Doors & Frames");
    const KoDbObjectId inner = addWall(block);
    const KoDbObjectId ref = appendEntity(db()->modelSpaceId(), new KoDbBlockReference({0, 0, 0}, block));
    // Outermost reference first, the object itself last.
    KoDbObjectIdArray path{ref, inner};
    // The warning symbol of the wall as this reference shows it.
    symbol(OxaObjectId(inner, KoDbObjectIdArray{ref}), {warn(inner, L"Problem", {})});

    pugi::xml_document doc;
    ASSERT_EQ(hover(nestedOver(path), doc), Kova::eOk);
    ASSERT_FALSE(panels(doc).empty());
    EXPECT_EQ(panels(doc).front(), "In the block Doors & Frames");

    // Seen on its own, the wall has no symbol; a reference on its own is no object of its own.
    const KoDbObjectId alone = addWall(block);
    symbol(OxaObjectId(alone), {warn(alone, L"Problem", {})});
    // The symbol was stored under the bare id, but the lookup uses the id together with the
    // reference path, so the keys differ and no node is found.
    EXPECT_EQ(hover(nestedOver(KoDbObjectIdArray{ref, alone}), doc), Kova::eNullObjectPointer);
    // The last id of the path is taken as the object; with the reference alone that is a block
    // reference, not a product object.
    EXPECT_EQ(hover(nestedOver(KoDbObjectIdArray{ref}), doc), Kova::eIllegalEntityType);

    // A reference to another drawing names its file.
    {
        // The inner scope closes the record before the next hover needs to read it.
        KoDbObjectPointer<KoDbBlockTableRecord> rec(block, KoDb::kForWrite);
        ASSERT_EQ(rec->setPathName(L"/refs/site & plan.dwg"), Kova::eOk);
    }
    // Node and path are the same as before; only the record's path name changed, which switches
    // the wording from block to external reference.
    ASSERT_EQ(hover(nestedOver(path), doc), Kova::eOk);
    EXPECT_EQ(panels(doc).front(), "In the external reference /refs/site & plan.dwg");
}

TEST_F(WarningSymbolMonitorTest, TheHostsRolloverOverAReferencedWallShowsItsTooltip)
{
    const KoDbObjectId block = addBlock(L"Walls");
    const KoDbObjectId inner = addWall(block);
    const KoDbObjectId ref = appendEntity(db()->modelSpaceId(), new KoDbBlockReference({0, 0, 0}, block));
    // The wall runs from x = 0 to 4000 and the reference sits at the origin, so x = 2000 lies
    // halfway along it.
    const KoGePoint3d onWall(2000, 0, 0);
    const std::vector<kohost::KoEdPickHit> hits = kohost::picksAt(onWall, true);
    ASSERT_EQ(hits.size(), 1u);
    ASSERT_EQ(hits[0].path, (KoDbObjectIdArray{ref, inner}));
    // The node takes the marker of the real hit instead of kSymbol, because that is what the host
    // reports when the cursor reaches this point.
    symbol(OxaObjectId(inner, KoDbObjectIdArray{ref}), {warn(inner, L"Blocked door", {L"Move the door"})},
           hits[0].marker);

    KoEdInputPointManager* points = kohost::inputPointManager();
    ASSERT_EQ(points->addPointMonitor(&m_monitor), Kova::eOk);
    kohost::cursorMoved(onWall);
    // Removed before the assertions below: a fatal one would leave the test with the host still
    // pointing at a member of the fixture.
    points->removePointMonitor(&m_monitor);
    ASSERT_EQ(points->lastTooltips().size(), 1u);
    EXPECT_EQ(points->lastTooltips()[0], m_monitor.toolTip().str());
    EXPECT_NE(m_monitor.toolTip().Find(L"Text=\"In the block Walls\""), -1)
        << kohost::toUtf8(m_monitor.toolTip().str());
    EXPECT_NE(m_monitor.toolTip().Find(L">Blocked door</TextBlock>"), -1);
}

} // namespace
