// The version, drawing-unit, insertion-unit and reference-configuration commands.
#include "CmdSession.h"

#include "OxaAppNol.h"
#include "OxaBaseServices.h"
#include "OxaDatabaseData.h"
#include "OxaDbColumn.h"
#include "OxaDbDispRepConfig.h"
#include "OxaDbVarsDwgSetup.h"
#include "OxaDispRepMgr.h"
#include "OxaStrObjIdList.h"
#include "OxaAppStamp.h"
#include "OxaRmStrings.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbRegAppTable.h"
#include "db/KoDbXref.h"
#include "db/entities/KoDbBlockReference.h"
#include "db/entities/KoDbLine.h"

#include <algorithm>

namespace {

// Runs the unit, insertion-unit, version and reference-configuration commands with scripted
// replies, then checks what they printed and what they left in the drawing. setUnits writes a
// known setup first, run feeds the replies, and setup() reads the values back. In the replies an
// empty string takes the default that is offered and "^C" cancels. asked looks for a message's
// text in the log, while printed looks for its number. XrefConfigTest adds a reference drawing
// whose insertion can be given a configuration of its own.
class VersionCommandsTest : public CmdSession {
protected:
    // The setup object of the drawing with these units (format and precision too).
    void setUnits(int unit, int format = 2, int precision = 0)
    {
        OxaDbVarsDwgSetup* setup = nullptr;
        ASSERT_EQ(OxaDbVarsDwgSetup::get(setup, KoDb::kForWrite, db()), Kova::eOk);
        setup->setLinearUnit(unit);
        setup->setLinearDisplayFormat(format);
        setup->setLinearPrecision(precision);
        // The tests look for 7 and 8 again to see that a command has left the area and volume
        // units alone.
        setup->setAreaDisplayUnit(7);
        setup->setVolumeDisplayUnit(8);
        setup->setMatchInsunits(true);
        // Closed before a command runs, since the command opens the same setup.
        setup->close();
    }
    // Holds plain copies, so no test keeps the setup open while a command needs it.
    struct Setup {
        int unit, format, precision, areaUnit, areaPrecision, volumeUnit;
        std::wstring areaSuffix;
        bool scaleOnInsert, match;
    };
    Setup setup()
    {
        OxaDbVarsDwgSetup* s = nullptr;
        EXPECT_EQ(OxaDbVarsDwgSetup::get(s, KoDb::kForRead, db()), Kova::eOk);
        // The values are assigned by position, so their order has to follow the members of Setup.
        Setup out{s->linearUnit(),    s->linearDisplayFormat(), s->linearPrecision(),
                  s->areaDisplayUnit(), s->areaPrecision(),     s->volumeDisplayUnit(),
                  s->areaSuffix(),      s->scaleOnInsert(),     s->matchInsunits()};
        s->close();
        return out;
    }
    // A question asked with the message's text.
    bool asked(unsigned int number) const
    {
        const std::wstring* text = OxaRm::findString(L"OxaCore70", number);
        std::wstring t = text ? *text : L"?";
        // With position 0, rfind can match only at the very start, so this drops one leading line
        // break. The text is then found wherever it stands in a line of the log.
        if (t.rfind(L"\n", 0) == 0)
            t.erase(0, 1);
        return log().find(t) != std::wstring::npos;
    }
    bool printed(int number) const
    {
        const std::vector<int> all = numbers();
        return std::find(all.begin(), all.end(), number) != all.end();
    }
};

TEST_F(VersionCommandsTest, KeepingTheUnitOffersItsOwnFormatAndNoRescale)
{
    // Format 1 and precision 3 differ from the defaults of setUnits. Finding them again shows that
    // the command offered the drawing's own values.
    setUnits(24, 1, 3);
    // Unit: the default (4, centimeters); format 3 is refused for a metric unit, then the
    // default; precision and both questions by default.
    ASSERT_EQ(run(L"-OxaDwgUnits", {L"", L"3", L"", L"", L"", L""}), Kova::eOk);
    EXPECT_EQ(count(L"4. centimeters"), 1);
    EXPECT_EQ(count(L"3. Engineering"), 0);
    const Setup s = setup();
    EXPECT_EQ(s.unit, 24);
    EXPECT_EQ(s.format, 1);
    EXPECT_EQ(s.precision, 3);
    EXPECT_EQ(s.areaUnit, 7);
    EXPECT_FALSE(printed(11559));
    // The question about rescaling is not put, because the unit stays at 24.
    EXPECT_FALSE(asked(11576));
}

TEST_F(VersionCommandsTest, AChangeOfUnitGroupSetsAreaAndVolumeUnits)
{
    struct Case {
        int from;
        std::wstring choice;
        int unit, areaUnit, volumeUnit;
        std::wstring areaSuffix;
    };
    // Choosing 6 takes the drawing from 31 to 2, another group, so area and volume become 55 and
    // 96 and the suffix is written. Going from 30 to 31 stays within one group and keeps the 7 and
    // 8 of setUnits and the empty suffix.
    for (const Case& c : {Case{31, L"6", 2, 55, 96, L"m\u00B2"}, Case{25, L"2", 30, 56, 130, L"SF"},
                          Case{30, L"1", 31, 7, 8, L""}}) {
        setUnits(c.from);
        {
            OxaDbVarsDwgSetup* s = nullptr;
            ASSERT_EQ(OxaDbVarsDwgSetup::get(s, KoDb::kForWrite, db()), Kova::eOk);
            // setUnits does not touch the suffix. Without this the SF of the second round would
            // still be there in the third, which expects none.
            s->setAreaSuffix(L"");
            s->close();
        }
        // Unit, format 1, precision 2, scale on insert, match, then no rescale.
        ASSERT_EQ(run(L"-OxaDwgUnits", {c.choice, L"1", L"2", L"No", L"", L"No"}), Kova::eOk);
        const Setup s = setup();
        EXPECT_EQ(s.unit, c.unit) << c.from;
        EXPECT_EQ(s.areaUnit, c.areaUnit) << c.from;
        EXPECT_EQ(s.volumeUnit, c.volumeUnit) << c.from;
        EXPECT_EQ(s.areaSuffix, c.areaSuffix) << c.from;
        // The area precision is checked only where the group changed; 7 marks the round in which
        // the area unit stayed.
        if (c.areaUnit != 7) {
            EXPECT_EQ(s.areaPrecision, 2);
        }
        EXPECT_FALSE(s.scaleOnInsert);
        EXPECT_TRUE(asked(11576)) << c.from;
    }
}

TEST_F(VersionCommandsTest, OnlyFractionalFormatsListThePrecisionsAsFractions)
{
    for (int format = 1; format <= 5; ++format) {
        // Back to precision 0 in each round, so the 5 found at the end comes from the command.
        setUnits(31, 1, 0);
        // Choice 1 is unit 31, which the drawing already has. No rescaling is offered, and five
        // replies are enough.
        ASSERT_EQ(run(L"-OxaDwgUnits", {L"1", std::to_wstring(format), L"5", L"", L""}), Kova::eOk);
        EXPECT_EQ(printed(11559), format > 3) << format;
        // The same choice 5 appears as a fraction for formats 4 and 5 only, though it is accepted
        // for all five.
        EXPECT_EQ(count(L"5. 1/32\""), format > 3 ? 1 : 0) << format;
        EXPECT_EQ(setup().format, format);
        EXPECT_EQ(setup().precision, 5);
    }
}

TEST_F(VersionCommandsTest, CancellingBeforeTheLastAnswerWritesNothing)
{
    // Counts the replies given before the cancel, from 0 to 3. With 2, the command gets "1", "4"
    // and "^C".
    for (size_t answered = 0; answered < 4; ++answered) {
        setUnits(25, 2, 0);
        std::vector<std::wstring> replies{L"1", L"4", L"3", L"No"};
        replies.resize(answered);
        replies.push_back(L"^C");
        ASSERT_NE(run(L"-OxaDwgUnits", replies), Kova::eKeyNotFound);
        const Setup s = setup();
        // Choice 1 would have made the unit 31, so 25 shows that no answer was written early.
        EXPECT_EQ(s.unit, 25) << answered;
        EXPECT_EQ(s.format, 2) << answered;
        EXPECT_TRUE(s.scaleOnInsert) << answered;
    }
}

// A drawing without a setup is asked with the standard values; only a written answer gives it one.
TEST_F(VersionCommandsTest, ACancelLeavesADrawingWithoutSetupWithoutOne)
{
    const struct {
        const wchar_t* command;
        std::vector<std::wstring> replies;
        bool written;
    } cases[] = {
        {L"-OxaDwgUnits", {L"^C"}, false},
        {L"-OxaDwgUnits", {L"1", L"4", L"3", L"^C"}, false},
        {L"-OxaSyncInsunits", {L"^C"}, false},
        {L"-OxaSyncInsunits", {L"Yes"}, false},
        {L"-OxaSyncInsunits", {L"No"}, true},
        {L"-OxaDwgUnits", {L"", L"", L"", L"", L""}, true},
    };
    // Answering Yes to the insertion units agrees with the standard value and writes nothing,
    // while the unit command writes a setup even when every answer is the default.
    for (const auto& c : cases) {
        // Each case needs a drawing without a setup; the removal at the end of the loop restores
        // that.
        ASSERT_TRUE(OxaDbVarsDwgSetup::find(db()).isNull());
        run(c.command, c.replies);
        const KoDbObjectId id = OxaDbVarsDwgSetup::find(db());
        EXPECT_EQ(!id.isNull(), c.written) << c.command << L" " << c.replies.size();
        if (!id.isNull()) {
            KoDbObjectPointer<OxaDbVarsDwgSetup> made(id, KoDb::kForWrite);
            ASSERT_EQ(made.openStatus(), Kova::eOk);
            // Only the case answered No switches the matching off; the unit command's defaults
            // leave it on.
            EXPECT_EQ(made->matchInsunits(), c.replies.front() != L"No");
            made->erase();
            KoDbDictionary* nod = nullptr;
            ASSERT_EQ(db()->getNamedObjectsDictionary(nod, KoDb::kForWrite), Kova::eOk);
            // The dictionary entry goes together with the erased object, so that the next case
            // finds neither.
            nod->remove(OxaDbVarsDwgSetup::dictionaryKey());
            nod->close();
        }
    }
}

TEST_F(VersionCommandsTest, RescalingConvertsTheDrawingToTheNewUnit)
{
    setUnits(25);
    const KoDbObjectId line = add(new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(2000, 0, 0)));
    // Choice 6 is unit 2, the next four replies take the defaults, Yes accepts the rescaling and
    // No answers the question that follows it.
    ASSERT_EQ(run(L"-OxaDwgUnits", {L"6", L"", L"", L"", L"", L"Yes", L"No"}), Kova::eOk);
    for (int m : {11551, 11552, 11553, 11554})
        EXPECT_TRUE(printed(m)) << m;
    EXPECT_TRUE(asked(11576));
    EXPECT_TRUE(asked(11570));
    KoDbObjectPointer<KoDbLine> l(line, KoDb::kForRead);
    // The line ended at 2000, so going from unit 25 to 2 divides by 1000.
    EXPECT_NEAR(l->endPoint().x, 2.0, 1e-9);
    EXPECT_EQ(setup().unit, 2);
}

TEST_F(VersionCommandsTest, InsertionUnitsMatchOnlyChangesOnADifferentAnswer)
{
    setUnits(25);
    ASSERT_EQ(run(L"-OxaSyncInsunits", {L""}), Kova::eOk);
    // The default answer equals the stored value, so the setting stays as setUnits left it.
    EXPECT_TRUE(setup().match);
    ASSERT_EQ(run(L"-OxaSyncInsunits", {L"No"}), Kova::eOk);
    EXPECT_FALSE(setup().match);
    run(L"-OxaSyncInsunits", {L"^C"});
    EXPECT_TRUE(asked(12096));
    // Still the No of the previous run: a cancel does not bring back the value that setUnits
    // wrote.
    EXPECT_FALSE(setup().match);
}

TEST_F(VersionCommandsTest, VersionsOfTheModulesAndOfTheDrawing)
{
    ASSERT_EQ(run(L"OxaVersion"), Kova::eOk);
    EXPECT_EQ(count(L"OxaCore70 ("), 1);
    EXPECT_EQ(count(L"OxaBase70 ("), 1);

    OxaDatabaseDataOxaBase* data = OxaBaseServices::service()->getDatabaseData(db());
    ASSERT_NE(data, nullptr);
    OxaAppStamp stamp;
    stamp.fileVersion = 6;
    ASSERT_EQ(OxaAppStamp::write(db(), stamp), Kova::eOk);
    // The drawing's data object exists before the stamp is written, so it has to take the version
    // over. The 6 in the command's last argument comes from there.
    data->takeFileVersionFromStamp();
    ASSERT_EQ(run(L"OxaDwgVersion"), Kova::eOk);
    EXPECT_EQ(argsOf(11536), (std::vector<std::wstring>{L"7", L"0", L"0", L"6"}));
}

// A configuration chosen in the menu that cannot be applied (here open elsewhere) is reported
// and leaves the drawing's default as it was.
TEST_F(VersionCommandsTest, AConfigurationChosenInTheMenuThatCannotBeAppliedIsReported)
{
    ASSERT_EQ(OxaDictDispRepConfig::createStandardConfigs(db()), Kova::eOk);
    OxaStrObjIdList configs;
    ASSERT_EQ(OxaDictDispRepConfig(db(), true).getRecordList(configs), Kova::eOk);
    OxaDispRepMgr* mgr = OxaBaseServices::service()->dispRepMgr(db());
    const KoDbObjectId before = mgr->defaultViewConfigId();
    // Menu positions count from 1, so 0 can stand for "none found", which the assertion below
    // catches. The loop stops at the first configuration that is not the default, since choosing
    // the default would show no change.
    int position = 0;
    for (int i = 0; i < configs.count() && !position; ++i)
        if (configs.idAt(i) != before)
            position = i + 1;
    ASSERT_GT(position, 0);
    const KoDbObjectId chosen = configs.idAt(position - 1);
    {
        // Held open only during the first run. After this scope the same choice succeeds, which
        // shows that the open object was the sole obstacle.
        KoDbObjectPointer<KoDbObject> held(chosen, KoDb::kForRead);
        ASSERT_EQ(held.openStatus(), Kova::eOk);
        ASSERT_EQ(run(L"OxaDisplayManagerConfigsSelection", {std::to_wstring(position)}), Kova::eOk);
    }
    EXPECT_EQ(mgr->defaultViewConfigId(), before);
    ASSERT_EQ(numbersOf(L"OxaBase70"), std::vector<int>{101});
    // The last argument of the message is the status as a number.
    EXPECT_EQ(HostSession::argsOf(L"OxaBase70", 101).back(), std::to_wstring(Kova::eWasOpenForRead));

    ASSERT_EQ(run(L"OxaDisplayManagerConfigsSelection", {std::to_wstring(position)}), Kova::eOk);
    EXPECT_EQ(mgr->defaultViewConfigId(), chosen);
}

// Attaches a drawing site.dwg, with or without product objects and configurations, and reads the
// configuration override from its insertion.
class XrefConfigTest : public VersionCommandsTest {
protected:
    // A drawing file with one add-on column and, when asked, the standard configurations.
    KoDbObjectId attach(bool withObjects, bool withConfigs)
    {
        const auto path = (tempDir("xref") / "site.dwg").wstring();
        {
            // In a scope of its own, so the drawing is saved and gone before the file is attached.
            KoDbDatabase site(true, true);
            if (withObjects) {
                KoDbObjectPointer<KoDbBlockTableRecord> ms(site.modelSpaceId(), KoDb::kForWrite);
                auto* column = new OxaDbColumn(KoGePoint3d(0, 0, 0), 0.3, 0.3, 2);
                column->setDatabaseDefaults(&site);
                EXPECT_EQ(ms->appendKoDbEntity(column), Kova::eOk);
                column->close();
            }
            if (withConfigs) {
                EXPECT_EQ(OxaDictDispRepConfig::createStandardConfigs(&site), Kova::eOk);
            }
            EXPECT_EQ(site.saveAs(path.c_str()), Kova::eOk);
        }
        KoDbObjectId block;
        EXPECT_EQ(kodbAttachXref(db(), path.c_str(), L"SITE", block), Kova::eOk);
        // Returns the id of the insertion, not of the block; the override is read from the
        // insertion, and xrefDbOf starts from it too.
        return add(new KoDbBlockReference(KoGePoint3d(0, 0, 0), block));
    }
    static std::wstring overrideOf(KoDbObjectId ref)
    {
        KoDbObjectPointer<KoDbBlockReference> r(ref, KoDb::kForRead);
        return OxaDispRepMgr::xrefInsertConfigOverride(r.object());
    }
    static KoDbDatabase* xrefDbOf(KoDbObjectId ref)
    {
        // Goes in two steps, from the insertion to its block record and from there to the drawing
        // loaded for it.
        KoDbObjectPointer<KoDbBlockReference> r(ref, KoDb::kForRead);
        KoDbObjectPointer<KoDbBlockTableRecord> b(r->blockTableRecord(), KoDb::kForRead);
        return b->xrefDatabase(false);
    }
};

TEST_F(XrefConfigTest, ChoosingAConfigurationOfTheReferencedDrawingAndRemovingIt)
{
    const KoDbObjectId ref = attach(true, true);
    OxaStrObjIdList configs;
    ASSERT_EQ(OxaDictDispRepConfig(xrefDbOf(ref), true).getRecordList(configs), Kova::eOk);
    // The reply 2 below needs a second configuration, which nameAt(1) then reads.
    ASSERT_GE(configs.count(), 2);
    // 9 is out of range and asked again.
    ASSERT_EQ(run(L"OxaSetXrefConfig", {pick(ref), L"", L"9", L"2"}), Kova::eOk);
    EXPECT_EQ(count(L"\n2. " + configs.nameAt(1)), 1);
    EXPECT_EQ(overrideOf(ref), configs.nameAt(1));
    EXPECT_EQ(count(L"\nSelect an external reference: "), 1) << "one new line, one colon";
    EXPECT_EQ(count(L"::"), 0);

    // Declining takes the override away again, so the name read back is empty.
    ASSERT_EQ(run(L"OxaSetXrefConfig", {pick(ref), L"No"}), Kova::eOk);
    EXPECT_EQ(overrideOf(ref), L"");
}

// An override that cannot be written (here the drawing's application table is open elsewhere, so
// the application cannot be registered) is reported with its status, not passed over.
TEST_F(XrefConfigTest, AnOverrideThatCannotBeWrittenIsReported)
{
    const KoDbObjectId ref = attach(true, true);
    {
        // Held open only while the command runs, which keeps the application from being registered
        // in the table.
        KoDbObjectPointer<KoDbRegAppTable> held(db()->regAppTableId(), KoDb::kForRead);
        ASSERT_EQ(held.openStatus(), Kova::eOk);
        ASSERT_EQ(run(L"OxaSetXrefConfig", {pick(ref), L"", L"2"}), Kova::eOk);
    }
    // The failed attempt must leave no override behind, not even in part.
    EXPECT_EQ(overrideOf(ref), L"");
    ASSERT_EQ(numbersOf(L"OxaBase70"), std::vector<int>{101});
    EXPECT_EQ(HostSession::argsOf(L"OxaBase70", 101).back(), std::to_wstring(Kova::eHadMultipleReaders));
}

TEST_F(XrefConfigTest, ReferencesThatCannotTakeAConfiguration)
{
    // Without configurations no number is accepted.
    const KoDbObjectId bare = attach(true, false);
    // With an empty list even 1 is refused and asked again, so only the cancel ends the command.
    run(L"OxaSetXrefConfig", {pick(bare), L"Yes", L"1", L"^C"});
    EXPECT_TRUE(asked(11925));
    EXPECT_EQ(count(L"\n1. "), 0);
    EXPECT_EQ(overrideOf(bare), L"");

    // An ordinary block with no drawing behind it: the command stops right after the pick, with
    // message 11923 alone.
    const KoDbObjectId block = addBlock(L"PLAIN");
    const KoDbObjectId plain = add(new KoDbBlockReference(KoGePoint3d(0, 0, 0), block));
    ASSERT_EQ(run(L"OxaSetXrefConfig", {pick(plain)}), Kova::eOk);
    EXPECT_EQ(numbers(), std::vector<int>{11923});
}

TEST_F(XrefConfigTest, AReferenceWithoutProductObjectsIsOnlyExplained)
{
    // The configurations are there, so the lack of product objects is the only reason to stop.
    const KoDbObjectId ref = attach(false, true);
    run(L"OxaSetXrefConfig", {pick(ref), L"~dialog 1"});
    EXPECT_EQ(count(L"holds no objects of the product"), 1);
    EXPECT_FALSE(asked(11924));
    EXPECT_EQ(overrideOf(ref), L"");
}

} // namespace
