// The symbol-name prompt: listing with "?", the default on an empty reply, typed names that
// exist or not, for layers and blocks.
#include "Prompt/OxaUiPromptSymbol.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbLayerTable.h"
#include "sel_fixture.h"

#include <gtest/gtest.h>

namespace {

using S = OxaUiPr::Status;

class SymbolPromptTest : public SelPromptSession {
protected:
    void SetUp() override
    {
        SelPromptSession::SetUp();
        if (HasFatalFailure())
            return;
        walls = layerId(L"Walls");
        doors = layerId(L"Doors");
    }
public:
    // Public because the case table forms pointers to these members through SymbolPromptTest,
    // which protected access does not allow from the derived test classes.
    KoDbObjectId walls, doors;
};

TEST_F(SymbolPromptTest, RepliesAndTheirResults)
{
    struct Case {
        const char* what;
        const wchar_t* def;
        bool hasDefault;
        std::vector<std::wstring> replies;
        S status;
        // A pointer to member, so that a row names the layer and the id is read from the running
        // fixture.
        KoDbObjectId SymbolPromptTest::*found; // null: no record
        const wchar_t* name;
    } cases[] = {
        {"typed existing name", L"", true, {L"doors"}, S::eOk, &SymbolPromptTest::doors, L"doors"},
        {"typed unknown name", L"Walls", true, {L"Roof"}, S::eNone, nullptr, L"Roof"},
        {"empty takes the default", L"Walls", true, {L""}, S::eNone, &SymbolPromptTest::walls, L"Walls"},
        {"empty without a default", L"", false, {L""}, S::eNone, nullptr, L""},
        {"listing, then a name", L"", true, {L"?", L"?W*", L"Walls"}, S::eOk, &SymbolPromptTest::walls, L"Walls"},
        {"cancel", L"Walls", true, {L"^C"}, S::eCancel, &SymbolPromptTest::walls, L"Walls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OxaUiPromptSymbol prompt(L"Layer name", KoDbLayerTableRecord::desc());
        prompt.setDefault(c.def, c.hasDefault);
        replies(c.replies);
        EXPECT_EQ(prompt.go(), c.status);
        KoDbObjectId id;
        // After a cancel no id is given out, even with a valid default. The layer and name in that
        // row are not compared.
        if (c.status == S::eCancel) {
            EXPECT_EQ(prompt.getObjectId(id), Kova::eNotApplicable);
            continue;
        }
        // eNone alone does not mean that there is no record: the default "Walls" gives eNone with
        // an id, the unknown "Roof" gives eNone without one.
        if (c.found) {
            EXPECT_EQ(prompt.getObjectId(id), Kova::eOk);
            EXPECT_EQ(id, this->*c.found);
        } else {
            EXPECT_EQ(prompt.getObjectId(id), Kova::eNotApplicable);
            EXPECT_TRUE(id.isNull());
        }
        OxaRmCString name;
        // getName tells whether there is a name at all, not whether a record exists, so "Roof"
        // counts. The name stays as typed: "doors", although the layer is "Doors".
        EXPECT_EQ(prompt.getName(name), *c.name != 0);
        EXPECT_EQ(name, c.name);
    }
}

TEST_F(SymbolPromptTest, PromptLinesAndListings)
{
    OxaUiPromptSymbol prompt(L"Layer name", KoDbLayerTableRecord::desc());
    prompt.setDefault(L"Walls", true);
    // The question mark lists and asks again, so the prompt line appears twice before Enter takes
    // the default.
    replies({L"?", L""});
    EXPECT_EQ(prompt.go(), S::eNone);
    EXPECT_EQ(occurrences(L"\nLayer name <Walls>: "), 2);
    // Every layer, each on its own line, once.
    for (const wchar_t* n : {L"0\n", L"Walls\n", L"Doors\n"})
        EXPECT_EQ(occurrences(n), 1) << n;

    OxaUiPromptSymbol plain(L"Block name", KoDbBlockTableRecord::desc());
    plain.setDefault(L"", false);
    addBlock(L"Chair");
    // Finds "Chair" in spite of the small letter. Queuing new replies also starts a new output
    // count, so the layers listed above do not disturb the check for "Walls".
    replies({L"?", L"chair"});
    EXPECT_EQ(plain.go(), S::eOk);
    EXPECT_EQ(occurrences(L"\nBlock name: "), 2);
    EXPECT_EQ(occurrences(L"Chair\n"), 1);
    EXPECT_EQ(occurrences(L"Walls\n"), 0);
}

} // namespace
