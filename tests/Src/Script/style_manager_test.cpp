// The command-line style manager over a stand-in for a drawing's style dictionary: the keyword
// loop, the name checks of both modes, and creating, copying, renaming, listing and purging.
#include "ModuleSession.h"

#include "KoResbuf.h"
#include "KoText.h"
#include "OxaBaseUtils.h"
#include "OxaDbDictRecord.h"
#include "OxaDbUtils.h"
#include "OxaDict.h"
#include "OxaStrObjIdList.h"
#include "RefusingReactor.h"
#include "Script/OxaUiScrStyle.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbXrecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include <string>
#include <vector>

namespace {

using Replies = std::vector<std::wstring>;
using Numbers = std::vector<int>;

// What a sibling module's manager of one style kind adds: the editing of one style.
class TestStyles : public OxaUiScrStyle {
public:
    // A null type is passed on as it is, and the base class then chooses its own default text.
    TestStyles(OxaDict* dict, bool alternateNames, const wchar_t* type = L"Test style")
        : OxaUiScrStyle(dict, alternateNames, type)
    {
    }
    // Notes the id instead of asking anything, so that a test can check which styles were handed
    // over and in what order.
    void editStyleObject(KoDbObjectId& id) override { edited.push_back(id); }
    void showStyleObject(const KoDbObjectId&) override {}
    std::vector<KoDbObjectId> edited;
};

// A style kind whose dictionary keeps a standard style.
class StandardStyles : public OxaDict {
public:
    using OxaDict::OxaDict;
    // Makes purging pass over the style named Standard.
    bool hasStandardEntries() const override { return true; }
};

// The helpers read and write the drawing directly, apart from the manager under test, so they
// check its results independently. Each call of replies() also starts the record of messages
// afresh, so numbers(), argsOf() and log() tell of the run after it.
class StyleManagerTest : public ModuleSession {
protected:
    // The helpers and standIn() look the dictionary up by this name, so a test that changes it
    // must do so before it adds styles or builds a manager.
    std::wstring m_dict = L"TEST_STYLES";
    // Makes a new object at each call but no dictionary in the drawing; that comes with the first
    // style.
    OxaDict* standIn() { return new OxaDict(db(), m_dict.c_str()); }

    KoDbObjectId addStyle(const wchar_t* name, const wchar_t* alternate = L"",
                          const wchar_t* description = L"")
    {
        // The last arguments create the dictionary when it is missing. The reading helpers pass
        // false, so looking never creates one.
        const KoDbObjectId dictId = Oxa::namedDictionaryId(db(), m_dict.c_str(), true, OxaDict::desc());
        KoDbObjectPointer<KoDbDictionary> dict(dictId, KoDb::kForWrite);
        auto* record = new OxaDbDictRecord;
        record->setAlternateName(alternate);
        record->setDescription(description);
        KoDbObjectId id;
        EXPECT_EQ(dict->setAt(name, record, id), Kova::eOk);
        // After setAt the record belongs to the drawing and is still open, so it is closed here
        // and not deleted.
        record->close();
        return id;
    }
    // The record names of the dictionary, in its order.
    std::vector<std::wstring> styles()
    {
        std::vector<std::wstring> out;
        KoDbObjectPointer<KoDbDictionary> dict(Oxa::namedDictionaryId(db(), m_dict.c_str(), false),
                                               KoDb::kForRead);
        // A dictionary that does not exist yet counts as one without styles.
        if (dict.openStatus() != Kova::eOk)
            return out;
        // newIterator gives the caller an object of its own, which has to be deleted below.
        KoDbDictionaryIterator* it = dict->newIterator();
        for (; !it->done(); it->next())
            out.push_back(it->name());
        delete it;
        return out;
    }
    KoDbObjectId styleId(const wchar_t* name)
    {
        KoDbObjectPointer<KoDbDictionary> dict(Oxa::namedDictionaryId(db(), m_dict.c_str(), false),
                                               KoDb::kForRead);
        // Stays null when the dictionary or the name is not found, which the tests use to show
        // that a style is gone.
        KoDbObjectId id;
        if (dict.openStatus() == Kova::eOk)
            dict->getAt(name, id);
        return id;
    }
    static std::wstring alternateOf(KoDbObjectId id)
    {
        KoDbObjectPointer<OxaDbDictRecord> r(id, KoDb::kForRead);
        // The text in brackets sets a record that cannot be opened apart from one whose alternate
        // name is empty.
        return r.openStatus() == Kova::eOk ? r->alternateName() : L"<none>";
    }
    static std::wstring descriptionOf(KoDbObjectId id)
    {
        KoDbObjectPointer<OxaDbDictRecord> r(id, KoDb::kForRead);
        return r.openStatus() == Kova::eOk ? r->description() : L"<none>";
    }
    // An object of the drawing that refers to the style, so that purging must keep it.
    void refer(KoDbObjectId style)
    {
        // The reference has to sit in an object of the drawing itself, here a record in the named
        // objects dictionary, to count when purging looks for users.
        KoDbObjectPointer<KoDbDictionary> nod(db()->namedObjectsDictionaryId(), KoDb::kForWrite);
        auto* x = new KoDbXrecord;
        // The buffer belongs to this method. The record takes over its contents in setFromRbChain,
        // so the chain is released right after.
        resbuf* rb = koutNewRb(340);
        kodbGetKodsName(rb->resval.rlname, style);
        x->setFromRbChain(rb, db());
        koutRelRb(rb);
        KoDbObjectId id;
        ASSERT_EQ(nod->setAt(L"TEST_USER", x, id), Kova::eOk);
        x->close();
    }
    void printedOnce(int number)
    {
        EXPECT_EQ(std::count(numbers().begin(), numbers().end(), number), 1) << number;
    }
};

TEST_F(StyleManagerTest, TheEditorRunsTheOperationsItsKeywordsName)
{
    addStyle(L"Wall");
    TestStyles mgr(standIn(), false);
    // N takes Door as the new name, ? takes an empty pattern and lists all, Import is refused, E
    // takes Wall, and the cancel ends the loop.
    replies({L"N", L"Door", L"?", L"", L"Import", L"E", L"Wall", L"^C"});
    mgr.styleEditor();
    // No reply is left over, so each prompt expected was really asked.
    EXPECT_EQ(input().pending(), 0u);
    EXPECT_NE(log().find(L"Test style [New/Copy/Edit/Purge/?]: "), std::wstring::npos) << log();
    EXPECT_EQ(log().find(L"Import/"), std::wstring::npos) << "import and export are not offered";
    // New made the style and handed it over; "?" listed both; Edit handed over the one named.
    EXPECT_EQ(styles(), (std::vector<std::wstring>{L"Door", L"Wall"}));
    EXPECT_EQ(mgr.edited, (std::vector<KoDbObjectId>{styleId(L"Door"), styleId(L"Wall")}));
    EXPECT_EQ(argsOf(11813), std::vector<std::wstring>{L"Door"});
    EXPECT_NE(log().find(L"\n  Door\n  Wall"), std::wstring::npos) << log();
    // One prompt each for N, ?, Import, E and the cancel makes five.
    EXPECT_EQ(occurrences(L"Test style [New/Copy/Edit/Purge/?]: "), 5)
        << "Import was refused and asked again";

    TestStyles defaultType(standIn(), false, nullptr);
    // With a null type the text comes from the module's string table.
    EXPECT_EQ(defaultType.styleType(), OxaRmCString(L"OxaCore70", 11830));
}

TEST_F(StyleManagerTest, NewStyleNamesPassTheSymbolNameChecks)
{
    // Wall and *Old exist before each row. A name with a forbidden character prints 11762 and a
    // taken one 11763, where wall counts as Wall; both ask again. A style made prints 11813.
    struct Case {
        Replies replies;
        Numbers printed;        // the module's messages, in order
        const wchar_t* created; // null: nothing made
    } cases[] = {
        {{L"Door"}, {11813}, L"Door"},
        {{L"bad<name", L"Door"}, {11762, 11813}, L"Door"},
        {{L"wall", L"Door"}, {11763, 11813}, L"Door"},
        {{L"", L"", L"Door"}, {11796, 11813}, L"Door"}, // nothing typed: the list, then again
        {{L"?", L"W*", L"Door"}, {11796, 11813}, L"Door"},
        {{L"?", L"X*", L"Door"}, {11797, 11813}, L"Door"},
        {{L"*Anon"}, {11813}, L"*Anon"}, // the product's anonymous names skip the checks
        {{L"*Old"}, {11815}, nullptr},   // ... but never replace a style
        {{L"^C"}, {}, nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each row gets a dictionary of its own, or the Door made by one row would be a taken name
        // in the next.
        m_dict = L"TEST_STYLES_" + std::to_wstring(++n);
        // The id and the description are compared after each row: a replaced *Old would show a new
        // id or lose its text.
        const KoDbObjectId old = addStyle(L"*Old", L"", L"kept");
        addStyle(L"Wall");
        TestStyles mgr(standIn(), false);
        replies(c.replies);
        const KoDbObjectId made = mgr.newStyle();
        EXPECT_EQ(numbers(), c.printed) << kohost::toUtf8(c.replies.front());
        EXPECT_EQ(input().pending(), 0u);
        if (c.created) {
            EXPECT_EQ(made, styleId(c.created));
            // The new style is handed over for editing exactly once, and it is the one returned.
            EXPECT_EQ(mgr.edited, std::vector<KoDbObjectId>{made});
        } else {
            EXPECT_TRUE(made.isNull());
            EXPECT_TRUE(mgr.edited.empty());
        }
        EXPECT_EQ(styleId(L"*Old"), old);
        EXPECT_EQ(descriptionOf(old), L"kept");
    }
}

// A new style a reactor refuses by a throw as it joins the dictionary: the throw reaches the caller,
// the style is freed (the sanitizers' leak check holds that) and the next one goes in.
TEST_F(StyleManagerTest, ANewStyleARefusedAddGivesBackIsFreed)
{
    RefusingReactor refusing;
    refusing.refuse(OxaDbDictRecord::desc());
    // Goes in although its class is to be refused, because the reactor is not attached to the
    // drawing until after this.
    addStyle(L"Wall");
    TestStyles mgr(standIn(), false);
    db()->addReactor(&refusing);
    replies({L"Door"});
    EXPECT_THROW(mgr.newStyle(), std::runtime_error);
    // The refused name must not stay behind in the dictionary, or the second attempt would find
    // Door taken.
    EXPECT_EQ(styles(), std::vector<std::wstring>{L"Wall"});
    // Lifts the refusal while the reactor stays attached, so the same manager can try the same
    // name again.
    refusing.refuse(nullptr);
    replies({L"Door"});
    const KoDbObjectId made = mgr.newStyle();
    db()->removeReactor(&refusing);
    EXPECT_EQ(made, styleId(L"Door"));
}

TEST_F(StyleManagerTest, WithoutExtendedNamesNamesAreUpperCase)
{
    addStyle(L"Wall");
    // With EXTNAMES at 0 the typed name is put into upper case before it is checked: wall becomes
    // WALL, which is refused because Wall exists, and door is stored as DOOR. The existing Wall
    // keeps its spelling.
    ASSERT_EQ(Oxau::setSysVar(L"EXTNAMES", 0), Kova::eOk);
    TestStyles mgr(standIn(), false);
    replies({L"wall", L"door"});
    mgr.newStyle();
    EXPECT_EQ(argsOf(11763), std::vector<std::wstring>{L"WALL"});
    EXPECT_EQ(styles(), (std::vector<std::wstring>{L"DOOR", L"Wall"}));

    // An existing style is found by the upper-case form too.
    replies({L"wall"});
    mgr.editStyle();
    EXPECT_EQ(mgr.edited.back(), styleId(L"Wall"));
}

TEST_F(StyleManagerTest, AlternateNamesMakeValidFreeRecordNames)
{
    addStyle(L"Brick Wall", L"Old bricks");
    addStyle(L"Brick Wall2", L"");
    TestStyles mgr(standIn(), true);

    // The alternate name is free; its record name is taken twice over.
    replies({L"Brick Wall"});
    // Only Old bricks is in use as an alternate name, so Brick Wall is accepted. As a record name
    // it is taken, and so is Brick Wall2, which leads to Brick Wall3.
    const KoDbObjectId brick = mgr.newStyle();
    EXPECT_EQ(brick, styleId(L"Brick Wall3"));
    EXPECT_EQ(alternateOf(brick), L"Brick Wall");

    // The first reply is refused because it differs from Old bricks only in case. A<B is allowed
    // as an alternate name, but the record name cannot hold the bracket and gets an underscore in
    // its place.
    replies({L"old BRICKS", L"A<B"});
    const KoDbObjectId ab = mgr.newStyle();
    EXPECT_EQ(argsOf(11763), std::vector<std::wstring>{L"old BRICKS"});
    EXPECT_EQ(ab, styleId(L"A_B"));
    EXPECT_EQ(alternateOf(ab), L"A<B");

    // The list shows alternate names, or record names where a style has none.
    replies({L"*"});
    mgr.listStyle();
    // The order is that of the names shown. Brick Wall stands here for the record Brick Wall3,
    // Brick Wall2 has no alternate name and shows its record name, and Old bricks is the record
    // Brick Wall.
    EXPECT_NE(log().find(L"\n  A<B\n  Brick Wall\n  Brick Wall2\n  Old bricks"), std::wstring::npos) << log();

    // Editing finds the style by its alternate name even where the record is named otherwise.
    replies({L"Old bricks"});
    mgr.editStyle();
    // The id is that of the record Brick Wall, not of Brick Wall3, whose alternate name reads the
    // same.
    EXPECT_EQ(mgr.edited.back(), styleId(L"Brick Wall"));
}

TEST_F(StyleManagerTest, AStyleAmongSeveralWithOneAlternateNameIsChosenByNumber)
{
    const KoDbObjectId w1 = addStyle(L"W1", L"Wall");
    const KoDbObjectId w2 = addStyle(L"W2", L"Wall");
    const KoDbObjectId door = addStyle(L"D1", L"Door");
    TestStyles mgr(standIn(), true);
    // Two styles share the alternate name Wall and one has Door. A single match is returned
    // without a question, no match gives eInvalidInput, and a cancelled choice gives eNullObjectId
    // with a null id.
    struct Case {
        const wchar_t* alternate;
        Replies replies;
        Kova::ErrorStatus status;
        KoDbObjectId id;
    } cases[] = {
        {L"wall", {L"2"}, Kova::eOk, w2},
        {L"Wall", {L"3", L"1"}, Kova::eOk, w1}, // out of range: asked again
        {L"Wall", {L"^C"}, Kova::eNullObjectId, KoDbObjectId()},
        {L"door", {}, Kova::eOk, door},
        {L"Window", {}, Kova::eInvalidInput, KoDbObjectId()},
    };
    for (const Case& c : cases) {
        replies(c.replies);
        KoDbObjectId id;
        EXPECT_EQ(mgr.getStyleBasedOnAlternateName(c.alternate, id), c.status) << kohost::toUtf8(c.alternate);
        EXPECT_EQ(id, c.id) << kohost::toUtf8(c.alternate);
        EXPECT_EQ(input().pending(), 0u);
        // True for the three Wall rows, the cancelled one included. The comparison below works
        // both ways: the numbered list must appear for these and must not appear for Door and
        // Window.
        const bool several = c.id != door && c.status != Kova::eInvalidInput;
        EXPECT_EQ(log().find(L"  1.  Wall(W1)\n  2.  Wall(W2)\n") != std::wstring::npos, several) << log();
    }
    // Case does not matter here either, as with the typed names.
    EXPECT_TRUE(mgr.styleWithAlternateNameExists(L"WALL"));
    EXPECT_FALSE(mgr.styleWithAlternateNameExists(L"W1")) << "record names are no alternate names";
}

TEST_F(StyleManagerTest, CopiesKeepTheSourceAndCarryItsProperties)
{
    const KoDbObjectId wall = addStyle(L"Wall", L"", L"Outer walls");
    addStyle(L"*Used");
    TestStyles mgr(standIn(), false);
    // There is no style Door, so 11761 is printed and the source is asked for again; then Wall is
    // copied under the name that follows.
    replies({L"Door", L"Wall", L"Wall copy"});
    mgr.copyStyle();
    EXPECT_EQ(numbers(), (Numbers{11761, 11710}));
    EXPECT_EQ(argsOf(11710), (std::vector<std::wstring>{L"Wall", L"Wall copy"}));
    const KoDbObjectId copy = styleId(L"Wall copy");
    ASSERT_FALSE(copy.isNull());
    EXPECT_NE(copy, wall);
    EXPECT_EQ(descriptionOf(copy), L"Outer walls");
    EXPECT_EQ(descriptionOf(wall), L"Outer walls");

    // The name *Used is not turned down with 11763 and asked again. The copy itself fails with
    // 11712, and the style that holds the name stays as it was.
    replies({L"Wall", L"*Used"});
    mgr.copyStyle();
    EXPECT_EQ(numbers(), (Numbers{11712}));
    EXPECT_EQ(argsOf(11712), (std::vector<std::wstring>{L"Wall", L"*Used"}));
    // Still empty, where a replaced style would carry the text Outer walls.
    EXPECT_EQ(descriptionOf(styleId(L"*Used")), L"");

    replies({L"Wall", L"^C"});
    mgr.copyStyle();
    EXPECT_TRUE(numbers().empty());
    // Wall, *Used and the one copy; the cancelled run added nothing.
    EXPECT_EQ(styles().size(), 3u);
}

TEST_F(StyleManagerTest, ACopyInAlternateNameModeIsKnownByItsOwnName)
{
    addStyle(L"BRICK", L"Brick");
    TestStyles mgr(standIn(), true);
    replies({L"Brick", L"Stone"});
    mgr.copyStyle();
    EXPECT_EQ(argsOf(11710), (std::vector<std::wstring>{L"Brick", L"Stone"}));
    // The copy carries the properties of its source, so its alternate name has to be set anew, or
    // two styles would both be known as Brick.
    EXPECT_EQ(alternateOf(styleId(L"Stone")), L"Stone");
    EXPECT_EQ(alternateOf(styleId(L"BRICK")), L"Brick");
}

TEST_F(StyleManagerTest, PurgeRemovesUnusedMatchingStylesFromTheDrawing)
{
    const KoDbObjectId standard = addStyle(L"Standard");
    const KoDbObjectId wall = addStyle(L"Wall");
    const KoDbObjectId door = addStyle(L"Door");
    const KoDbObjectId used = addStyle(L"Used");
    refer(used);

    TestStyles mgr(new StandardStyles(db(), m_dict.c_str()), false);
    // The pattern matches all four styles, and No turns off the question for each one. Standard is
    // passed over, Used is kept for its reference, and Door and Wall go, with one message each.
    replies({L"*", L"No"});
    mgr.purgeStyle();
    EXPECT_EQ(styles(), (std::vector<std::wstring>{L"Standard", L"Used"}));
    EXPECT_EQ(numbers(), (Numbers{11721, 11721}));
    EXPECT_EQ(argsOf(11721), std::vector<std::wstring>{L"Wall"});
    for (KoDbObjectId gone : {wall, door}) {
        KoDbObject* o = nullptr;
        // Taking the name out of the dictionary is not enough: the object itself has to be erased,
        // which opening it by its old id shows.
        EXPECT_EQ(kodbOpenObject(o, gone, KoDb::kForRead), Kova::eWasErased) << "a purged style is erased";
    }
    EXPECT_FALSE(standard.isErased());

    // Only the standard style and a used one are left: nothing to purge, nothing asked.
    replies({});
    // No replies are queued, as the call has to end with its message before it asks for anything.
    mgr.purgeStyle();
    EXPECT_EQ(numbers(), (Numbers{11832}));

    // A kind without standard entries purges its "Standard" too.
    TestStyles plain(standIn(), false);
    // The pattern S* matches Standard but not Used, so the result does not depend on the reference
    // to Used.
    replies({L"S*", L"No"});
    plain.purgeStyle();
    EXPECT_EQ(styles(), std::vector<std::wstring>{L"Used"});
}

TEST_F(StyleManagerTest, VerifiedPurgeAsksForEachAndStopsOnCancel)
{
    for (const wchar_t* name : {L"A1", L"A2", L"A3", L"B1"})
        addStyle(name);
    TestStyles mgr(standIn(), false);
    // Verify by default; A1 yes, A2 no, A3 cancels the rest.
    replies({L"A*", L"", L"Y", L"N", L"^C"});
    mgr.purgeStyle();
    EXPECT_EQ(input().pending(), 0u);
    // Only A1 is gone: A2 was declined, and the cancel at A3 stops the run without undoing the
    // purge already confirmed.
    EXPECT_EQ(styles(), (std::vector<std::wstring>{L"A2", L"A3", L"B1"}));
    EXPECT_TRUE(numbers().empty()) << "a confirmed purge is not reported";
    EXPECT_NE(log().find(L"Purge the style A2?"), std::wstring::npos) << log();
    // B1 does not match A*, so it is never asked about.
    EXPECT_EQ(log().find(L"Purge the style B1?"), std::wstring::npos);

    // Cancelling the pattern or the question purges nothing.
    for (const Replies& r : {Replies{L"^C"}, Replies{L"*", L"^C"}}) {
        replies(r);
        mgr.purgeStyle();
        // A2, A3 and B1 are still there after each of the two cancelled runs.
        EXPECT_EQ(styles().size(), 3u);
    }
}

TEST_F(StyleManagerTest, RenamingAndDescribingARecord)
{
    const KoDbObjectId wall = addStyle(L"Wall", L"Walls", L"Outer");
    addStyle(L"Door");
    // Both rounds work on one record, so their order counts. The first renames the record Wall to
    // Partition and leaves its alternate name Walls alone; the second starts from Partition and
    // turns both names into Screen.
    for (bool alternateNames : {false, true}) {
        TestStyles mgr(standIn(), alternateNames);
        const wchar_t* from = alternateNames ? L"Partition" : L"Wall";
        const wchar_t* to = alternateNames ? L"Screen" : L"Partition";
        KoDbObjectPointer<OxaDbDictRecord> record(wall, KoDb::kForRead);
        // A taken name is refused (in alternate-name mode a taken alternate name), then the record
        // takes the new one.
        const wchar_t* taken = alternateNames ? L"walls" : L"Door";
        // In the second round the refused name is the record's own alternate name, Walls, in
        // another case.
        replies({taken, to});
        EXPECT_EQ(mgr.editName(record.object()), Kova::eOk);
        EXPECT_EQ(argsOf(11763), std::vector<std::wstring>{taken});
        // Closed before the helpers below open the same record by its id.
        record.close();
        EXPECT_EQ(styleId(to), wall) << kohost::toUtf8(from);
        EXPECT_TRUE(styleId(from).isNull());
        EXPECT_EQ(alternateOf(wall), alternateNames ? L"Screen" : L"Walls");
    }

    TestStyles mgr(standIn(), false);
    KoDbObjectPointer<OxaDbDictRecord> record(wall, KoDb::kForRead);
    replies({L"^C"});
    // A cancelled prompt gives eInvalidInput, while a null record is answered with
    // eNullObjectPointer.
    EXPECT_EQ(mgr.editName(record.object()), Kova::eInvalidInput);
    EXPECT_EQ(mgr.editName(nullptr), Kova::eNullObjectPointer);

    // The description prompt offers the current one; an empty reply keeps it.
    replies({L""});
    EXPECT_EQ(mgr.editDescription(record.object()), Kova::eOk);
    // Read through the pointer still open for read, the same one handed to editDescription in the
    // calls below.
    EXPECT_EQ(record->description(), L"Outer");
    EXPECT_NE(log().find(L"Description <Outer>: "), std::wstring::npos) << log();
    replies({L"Inner walls of the core"});
    EXPECT_EQ(mgr.editDescription(record.object()), Kova::eOk);
    // The cancel comes after a text was accepted, so the last check shows that it leaves that text
    // in place.
    replies({L"^C"});
    EXPECT_EQ(mgr.editDescription(record.object()), Kova::eInvalidInput);
    record.close();
    EXPECT_EQ(descriptionOf(wall), L"Inner walls of the core");
}

TEST_F(StyleManagerTest, AStandInMakesItsDictionaryForTheFirstStyle)
{
    TestStyles mgr(standIn(), false);
    // The manager can be built and asked for a list while the drawing has no such dictionary.
    EXPECT_TRUE(mgr.dictionary()->dictId().isNull());
    // The question mark with an empty pattern lists nothing and prints 11797, then the name is
    // asked for again and First is made.
    replies({L"?", L"", L"First"});
    const KoDbObjectId first = mgr.newStyle();
    EXPECT_EQ(numbers(), (Numbers{11797, 11813})) << "an empty list";
    EXPECT_EQ(first, styleId(L"First"));
    // The manager's own dictionary object has taken on the id of the new dictionary, so later
    // calls work on the one that holds First.
    EXPECT_EQ(mgr.dictionary()->dictId(), Oxa::namedDictionaryId(db(), m_dict.c_str(), false));
}

} // namespace
