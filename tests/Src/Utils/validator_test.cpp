// Whether a name typed for a named object may be used.
#include "UtilsFixture.h"
#include "KoText.h"
#include "Utils/OxaUniqueNameValidator.h"

#include <gtest/gtest.h>

namespace {

// Checks which typed names OxaUniqueNameValidator lets through, given a list of names in use, a
// list of reserved names and one current name that its own object may keep. SetUp gives each test
// a new validator with Brick and Stone in use and Standard reserved. The tests then move names
// between the lists and the current name and look at both the answers and the lists.
class ValidatorTest : public UtilsSession {
protected:
    void SetUp() override
    {
        UtilsSession::SetUp();
        if (HasFatalFailure())
            return;
        v.addNameInUse(OxaRmCString(L"Brick"));
        v.addNameInUse(OxaRmCString(L"Stone"));
        v.reservedNames().add(L"Standard");
    }
    OxaUniqueNameValidator v;
};

TEST_F(ValidatorTest, ChecksInOrderWithTheirMessages)
{
    // Spaces around a name do not count: " Brick " is refused because Brick is in use, and a name
    // of spaces alone is refused with a message of its own.
    const struct {
        const wchar_t* name;
        bool valid;
        std::wstring message;
    } cases[] = {
        {L"   ", false, moduleText(23567, OxaRmCString(L"OxaCore70", 14122).GetString())},
        {L"Standard", false, moduleText(23660, L"Standard")},
        {L" Brick ", false, moduleText(23648, nullptr)},
        {L"Slate", true, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kohost::toUtf8(c.name));
        // Cleared before each call, so the count covers that call alone.
        clearLog();
        EXPECT_EQ(v.isValid(OxaRmCString(c.name), true), c.valid);
        if (!c.message.empty()) {
            EXPECT_EQ(occurrences(c.message), 1u) << "shown in an alert";
        }
        clearLog();
        EXPECT_EQ(v.isValid(OxaRmCString(c.name), false), c.valid);
        EXPECT_TRUE(log().empty()) << "nothing shown without the alert flag";
    }
    v.addNameInUse(OxaRmCString(L"Standard"));
    clearLog();
    EXPECT_FALSE(v.isValid(OxaRmCString(L"Standard"), true));
    EXPECT_EQ(occurrences(moduleText(23660, L"Standard")), 1u) << "reserved is told before taken";
    // The static form knows only the lists it is given; with none, Brick passes although v holds
    // it.
    EXPECT_TRUE(OxaUniqueNameValidator::isValid(OxaRmCString(L"Brick"), nullptr, nullptr, false));
    EXPECT_FALSE(v.addNameInUse(OxaRmCString()));
}

TEST_F(ValidatorTest, TheCurrentNameStaysUsableForItsObject)
{
    v.setCurrentNameInUse(OxaRmCString(L"brick")); // the in-use entry is found ignoring case
    EXPECT_TRUE(v.isValid(OxaRmCString(L"Brick"), false));
    // The current name still counts as used, in any case, even though isValid lets its object keep
    // it.
    EXPECT_TRUE(v.isUsed(OxaRmCString(L"BRICK")));
    EXPECT_FALSE(v.namesInUse().contains(L"Brick"));

    v.setCurrentNameInUse(OxaRmCString(L"Slate"));
    EXPECT_FALSE(v.isValid(OxaRmCString(L"brick"), false));
    EXPECT_TRUE(v.namesInUse().contains(L"brick")) << "the earlier current name is taken again";
    EXPECT_TRUE(v.isValid(OxaRmCString(L"Slate"), false));

    v.setCurrentNameInUse(OxaRmCString(L"Standard"));
    // Making another name current sends the earlier one back to the names in use, as happened to
    // brick above, unless it is reserved.
    v.setCurrentNameInUse(OxaRmCString(L"Granite"));
    EXPECT_FALSE(v.namesInUse().contains(L"Standard")) << "a reserved name does not go back into use";

    v.removeNameInUse(OxaRmCString(L"GRANITE"));
    EXPECT_TRUE(v.currentName().IsEmpty()) << "removing the current name in any case clears it";
}

TEST_F(ValidatorTest, ExchangeRenamesTheCurrentNameOrTheNameInUse)
{
    v.setCurrentNameInUse(OxaRmCString(L"Clay"));
    // Clay is the current name and in no list, so the exchange changes the current name; Stone
    // below is renamed in the list.
    EXPECT_TRUE(v.exchangeNameInUse(OxaRmCString(L"Clay"), OxaRmCString(L"Adobe")));
    EXPECT_STREQ(v.currentName().GetString(), L"Adobe");
    EXPECT_TRUE(v.exchangeNameInUse(OxaRmCString(L"Stone"), OxaRmCString(L"Marble")));
    EXPECT_FALSE(v.namesInUse().contains(L"Stone"));
    EXPECT_TRUE(v.namesInUse().contains(L"Marble"));
    EXPECT_FALSE(v.exchangeNameInUse(OxaRmCString(L"Marble"), OxaRmCString())) << "an empty new name is refused";
    // A refused exchange is not without effect: the old name has left the list although the answer
    // was false.
    EXPECT_FALSE(v.namesInUse().contains(L"Marble"));
}

} // namespace
