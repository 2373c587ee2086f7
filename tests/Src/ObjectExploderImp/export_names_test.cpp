// Symbol names for file versions before 2000: blanks removed, names cut, and names that became
// equal told apart without ever colliding.
#include "ExportSession.h"

#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"

namespace {

OxaRmCStringArray array(const std::vector<std::wstring>& names)
{
    OxaRmCStringArray a;
    for (const auto& n : names)
        a.Add(OxaRmCString(n));
    return a;
}

std::vector<std::wstring> vec(const OxaRmCStringArray& a)
{
    std::vector<std::wstring> v;
    for (int i = 0; i < a.GetSize(); ++i)
        v.emplace_back(a[i].GetString());
    return v;
}

// Compares each pair without regard to case, because "ab" and "AB" count as the same symbol name.
bool unique(const std::vector<std::wstring>& names)
{
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            if (OxaRmCString(names[i]).CompareNoCase(names[j].c_str()) == 0)
                return false;
    return true;
}

// Five letters over the limit of 20 used below, so a plain cut keeps 20 letters and a numbered
// name keeps 18 plus "~1".
const std::wstring k25 = L"ABCDEFGHIJKLMNOPQRSTUVWXY";

TEST(ShortenNames, RemovesBlanksCutsAndNumbersLaterDuplicates)
{
    struct Case {
        std::vector<std::wstring> in;
        std::vector<std::wstring> out;
    };
    const std::wstring k20 = k25.substr(0, 20), k18 = k25.substr(0, 18);
    // The expected names follow one rule: cut far enough to fit the mark, then append it. A
    // full-length name ending in "~1" loses that mark to make room for "~2", whereas the short
    // "Ab~1", which equals "AB~1" without case, has room and becomes "Ab~1~2".
    for (const Case& c : {
             Case{{L"Layer With Blanks", k25}, {L"LayerWithBlanks", k20}},
             Case{{k25, L"a", k25 + L"1", L"b", k25 + L"2", L"c", L"d", L"e", L"f", L"g"},
                  {k20, L"a", k18 + L"~1", L"b", k18 + L"~2", L"c", L"d", L"e", L"f", L"g"}},
             Case{{L"ab", L"AB", L"Ab"}, {L"ab", L"AB~1", L"Ab~1~2"}},
             // Two names that meet are renamed, not refused: an old version must still be writable.
             Case{{L"Plan A", L"PlanA"}, {L"PlanA", L"PlanA~1"}},
             // A name of blanks only still gets a name.
             Case{{L" ", L"   "}, {L"_", L"_~1"}},
         }) {
        // A new exporter for each case keeps the numbering of one list out of the next.
        OxaObjectExploderImp exporter;
        exporter.maxNameLength = 20;
        OxaRmCStringArray out;
        EXPECT_EQ(exporter.shortenNames(array(c.in), out), Kova::eOk);
        EXPECT_EQ(vec(out), c.out);
    }
}

TEST(ShortenLayoutNames, KeepsEveryNameUniqueWithinTheLimit)
{
    struct Case {
        std::vector<std::wstring> in;
        std::vector<std::wstring> out;
    };
    // Layout names come out at no more than 8 characters although maxNameLength is 20, and they
    // keep their blanks. "Plan Level Two" first cuts to "Plan Lev", which is taken, so six
    // characters and "~1" are used.
    for (const Case& c : {
             Case{{L"Plan Level One", L"Plan Level Two", L"Sections"}, {L"Plan Lev", L"Plan L~1", L"Sections"}},
             // A later copy must not take a name that an earlier layout already has.
             Case{{L"ABCDEF~1", L"ABCDEFGH", L"abcdefgh"}, {L"ABCDEF~1", L"ABCDEFGH", L"ABCDEF~2"}},
         }) {
        OxaObjectExploderImp exporter;
        exporter.maxNameLength = 20;
        // The array is changed in place, unlike shortenNames, which fills a second one.
        OxaRmCStringArray names = array(c.in);
        EXPECT_EQ(exporter.shortenLayoutNames(names), Kova::eOk);
        EXPECT_EQ(vec(names), c.out);
        EXPECT_TRUE(unique(vec(names)));
    }
}

// Several viewport records may carry one name because together they form one configuration.
// Numbering them apart would break it up, so equal names must stay equal, and "*ACTIVE" takes the
// spelling of the first "*Active".
TEST(ShortenViewportNames, RecordsSharingANameShareTheShortOne)
{
    OxaObjectExploderImp exporter;
    exporter.maxNameLength = 20;
    OxaRmCStringArray out;
    EXPECT_EQ(exporter.shortenViewportNames(array({L"*Active", L"Two Views Of The Plan A", L"*ACTIVE",
                                                   L"Two Views Of The Plan B"}),
                                            out),
              Kova::eOk);
    EXPECT_EQ(vec(out), (std::vector<std::wstring>{L"*Active", L"TwoViewsOfThePlanA", L"*Active",
                                                   L"TwoViewsOfThePlanB"}));
}

class ShortenTablesTest : public ExportSession {
protected:
    // Hands back the id because the name is what the test changes, so the layer could not be found
    // by it later.
    KoDbObjectId addLayer(const wchar_t* name)
    {
        auto* rec = new KoDbLayerTableRecord;
        rec->setName(name);
        KoDbObjectPointer<KoDbLayerTable> table(db()->layerTableId(), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(table->add(id, rec), Kova::eOk);
        // The table has taken the record over, so it is closed here and not deleted.
        rec->close();
        return id;
    }
    std::wstring nameOf(KoDbObjectId id)
    {
        KoDbObjectPointer<KoDbLayerTableRecord> rec(id, KoDb::kForRead);
        std::wstring name;
        rec->getName(name);
        return name;
    }
};

TEST_F(ShortenTablesTest, LayersGetShortUniqueNames)
{
    struct Case {
        std::vector<std::wstring> in, out;
    };
    // "GroundFloorPlanLayerA" has 21 characters and is cut to 20. Its neighbour then cuts to the
    // same name and gets 18 characters plus "~1". Layers of earlier cases stay in the drawing, so
    // names of different cases must not meet.
    for (const Case& c : {Case{{L"Ground Floor Plan Layer A", L"Ground Floor Plan Layer B"},
                               {L"GroundFloorPlanLayer", L"GroundFloorPlanLay~1"}},
                          // A record may take the name a later record gives up.
                          Case{{L"A B", L"AB"}, {L"AB", L"AB~1"}}, Case{{L" "}, {L"_"}}}) {
        std::vector<KoDbObjectId> ids;
        for (const auto& name : c.in)
            ids.push_back(addLayer(name.c_str()));
        OxaObjectExploderImp exporter;
        exporter.maxNameLength = 20;
        // Switched off for the check after the loop that no message was printed.
        exporter.verbose = false;
        EXPECT_EQ(exporter.shortenAllSymbolNames(db()), Kova::eOk);
        for (size_t i = 0; i < ids.size(); ++i)
            EXPECT_EQ(nameOf(ids[i]), c.out[i]);
    }
    EXPECT_TRUE(numbers().empty()) << "quiet on the export road";
}

TEST_F(ShortenTablesTest, VerboseShorteningNamesEachTable)
{
    // The verbose flag is left at its default, which must be on for the table messages below to
    // appear.
    OxaObjectExploderImp exporter;
    exporter.maxNameLength = 20;
    EXPECT_EQ(exporter.shortenAllSymbolNames(db()), Kova::eOk);
    EXPECT_TRUE(printed(11999));
    EXPECT_TRUE(printed(12004));
    EXPECT_FALSE(printed(12007)) << "short names stay as they are";
}

} // namespace
