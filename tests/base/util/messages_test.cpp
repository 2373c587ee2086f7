/*
 * Checks the message, alert and entity-name helpers by what the host session records. A printed
 * message leaves its text in the log and an entry with module, number and formatted arguments, and
 * the tests compare both. Alerts take their answers from a queue that the test fills beforehand.
 */
#include "HostSession.h"
#include "OxaBaseUtils.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::wstring>;

// Clears the log before each test, so that comparisons of the whole log and message counts see
// only the test's own output.
class OxaMessagesTest : public HostSession {
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        // A fatal failure in the base setup returns only from that function, so it has to be
        // checked here before the session is used.
        if (HasFatalFailure())
            return;
        clearLog();
    }
    // Needs at least one logged message, as there is no last element in an empty list.
    const kohost::KoLoggedMessage& last() const { return messages().back(); }
};

TEST_F(OxaMessagesTest, NumberedMessagesArePrintedAndLoggedWithTheirArguments)
{
    Oxa::koutPrintf(L"OxaTest71", 1);
    Oxa::koutPrintf(L"OxaTest71", 2, L"Level 1", 4, 2.5);
    // The arguments are recorded as formatted: "ab" padded to five places, 7 left-aligned in
    // three, 255 in hexadecimal as ff and the character code as Z.
    Oxa::koutPrintf(L"OxaTest71", 3, L"ab", 7, 255u, static_cast<int>(L'Z'), "narrow");
    // The first 4 is the message number and the second the field width, so 42 becomes "  42". The
    // width is not recorded as an argument.
    Oxa::koutPrintf(L"OxaTest71", 4, 4, 42);
    EXPECT_EQ(log(), L"\nPlain text.\nLevel 1 has 4 walls of 2.50 m.\n[   ab|7  |ff|Z|narrow]\n  42%");
    ASSERT_EQ(messages().size(), 4u);
    EXPECT_EQ(messages()[0].module, L"OxaTest71");
    EXPECT_EQ(messages()[0].number, 1);
    EXPECT_TRUE(messages()[0].args.empty());
    EXPECT_EQ(messages()[1].number, 2);
    EXPECT_EQ(messages()[1].args, (Args{L"Level 1", L"4", L"2.50"}));
    EXPECT_EQ(messages()[2].args, (Args{L"   ab", L"7  ", L"ff", L"Z", L"narrow"}));
    EXPECT_EQ(messages()[3].args, (Args{L"  42"}));
}

TEST_F(OxaMessagesTest, MissingAndFaultyMessagesAreStillReported)
{
    // A number without a text is reported through message 100 of the base module, which names the
    // number and module asked for.
    Oxa::koutPrintf(L"OxaTest71", 999, L"ignored");
    EXPECT_EQ(last().module, L"OxaBase70");
    EXPECT_EQ(last().number, 100);
    EXPECT_EQ(last().args, (Args{L"999", L"OxaTest71"}));
    EXPECT_NE(log().find(L"999"), std::wstring::npos);

    // A null module name is reported as an empty one.
    Oxa::koutPrintf(nullptr, 1);
    EXPECT_EQ(last().number, 100);
    EXPECT_EQ(last().args, (Args{L"1", L""}));

    // An unknown conversion: the text is shown as it is, nothing is read for it.
    clearLog();
    Oxa::koutPrintf(L"OxaTest71", 5, 1);
    EXPECT_EQ(log(), L"\nBroken %y here.");
    EXPECT_EQ(last().number, 5);
    EXPECT_TRUE(last().args.empty());
}

TEST_F(OxaMessagesTest, StatusMessagesGiveTheHostsTextAndNumber)
{
    EXPECT_EQ(Oxa::rxErrorStr(Kova::eInvalidInput), kovaErrorStatusText(Kova::eInvalidInput));
    EXPECT_FALSE(Oxa::rxErrorStr(Kova::eInvalidInput).IsEmpty());
    Oxa::rxErrorMsg(Kova::eInvalidInput);
    EXPECT_EQ(last().module, L"OxaBase70");
    EXPECT_EQ(last().number, 101);
    EXPECT_EQ(last().args, (Args{kovaErrorStatusText(Kova::eInvalidInput), L"3"}));
    // Success is a status too, not told as an error.
    Oxa::rxErrorMsg(Kova::eOk);
    EXPECT_EQ(last().number, 104);
    EXPECT_EQ(last().args, (Args{kovaErrorStatusText(Kova::eOk), L"0"}));
    // The log still holds the earlier error, so the search is for the success text behind the
    // error prefix.
    EXPECT_EQ(log().find(L"Error: " + std::wstring(kovaErrorStatusText(Kova::eOk))), std::wstring::npos);
}

TEST_F(OxaMessagesTest, AlertsShowTheirTextAndWaitForAnAnswer)
{
    // Queues one empty answer; the alert must use it up, leaving none pending.
    answer({L""});
    Oxa::alertBox(L"The wall is too short.");
    EXPECT_NE(log().find(L"The wall is too short."), std::wstring::npos);
    EXPECT_EQ(input().pending(), 0u);
    // With no answer left the alert closes as cancelled.
    Oxa::stopAlertBox(L"Cannot continue.");
    EXPECT_NE(log().find(L"Cannot continue."), std::wstring::npos);
}

TEST_F(OxaMessagesTest, EntityNamesAndIdsRoundTripAndOpen)
{
    auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(3, 4, 0));
    KoDbObjectId id;
    {
        KoDbObjectPointer<KoDbBlockTableRecord> space(db()->currentSpaceId(), KoDb::kForWrite);
        ASSERT_EQ(space->appendKoDbEntity(id, line), Kova::eOk);
        // Closed so that it can be opened for write by its name below.
        line->close();
    }
    kods_name name{};
    ASSERT_EQ(Oxa::objIdToEname(id, name), Kova::eOk);
    KoDbObjectId back;
    ASSERT_EQ(Oxa::enameToObjId(name, back), Kova::eOk);
    EXPECT_EQ(back, id);

    KoDbEntity* ent = Oxa::openKoDbEntity(name, KoDb::kForWrite);
    ASSERT_NE(ent, nullptr);
    EXPECT_NE(KoDbLine::cast(ent), nullptr);
    // The helper returns the entity open, so the caller has to close it.
    ent->close();

    // Not an entity, no object, an unknown name.
    EXPECT_EQ(Oxa::openKoDbEntity(db()->currentSpaceId(), KoDb::kForRead), nullptr);
    EXPECT_EQ(Oxa::openKoDbEntity(KoDbObjectId(), KoDb::kForRead), nullptr);
    kods_name bogus{123456789, 987654321};
    EXPECT_NE(Oxa::enameToObjId(bogus, back), Kova::eOk);
    EXPECT_EQ(Oxa::openKoDbEntity(bogus, KoDb::kForRead), nullptr);
}

} // namespace
