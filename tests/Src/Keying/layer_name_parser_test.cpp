// Splitting layer names and descriptive values into fields by a standard.
#include "Keying/OxaLayerFields.h"
#include "LayerStandardSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds the small standards that the tests parse against, next to the ordinary one from office().
// Each builder adds one standard to the shared list and covers one parsing rule, and a case picks
// its standard by name. A builder must therefore run before the first name that refers to it is
// parsed.
class LayerNameParserTest : public LayerStandardSession {
protected:
    // A discipline letter, two optional two-character groups led by "-" and a "." suffix: when
    // both groups fit, the one kept must be the earlier.
    void twoOptional()
    {
        // The arguments after the component's name are its delimiter (0 for none), its width,
        // whether that width is fixed, whether it may be left out, the pattern for its value and a
        // default. A descriptive field lists the components it covers by index.
        KoOxaUkLayerStandard& s = *list().newLayerStd(L"TwoOptional");
        component(s, 0, L"D", 0, 1, true, false, L"@", L"A");
        // The pattern wants a value that begins with X, while the second group takes anything.
        // "A-XY.Z" could go to either and is given to this one; "A-QY.Z" fails here, so this group
        // stays empty and "-QY" goes to the next.
        component(s, 1, L"First", L'-', 2, true, true, L"X*", L"XX");
        component(s, 2, L"Second", L'-', 2, true, true, L"*", L"YY");
        component(s, 3, L"Suffix", L'.', 1, true, false, L"*", L"Z");
        descriptive(s, 0, L"All", {0, 1, 2, 3});
    }
    // Variable widths: up to three characters, then "." and up to three more.
    void variable()
    {
        KoOxaUkLayerStandard& s = *list().newLayerStd(L"Variable");
        component(s, 0, L"Head", 0, 3, false, false, L"*", L"A");
        component(s, 1, L"Tail", L'.', 3, false, false, L"*", L"B");
        descriptive(s, 0, L"All", {0, 1});
    }
    // A must-match head without delimiters before a fixed pair: the head is the shortest
    // prefix its description tree accepts.
    void prefixed()
    {
        KoOxaUkLayerStandard& s = *list().newLayerStd(L"Prefixed");
        component(s, 0, L"Head", 0, 3, false, false, L"*", L"A")->setMustMatchDescription(true);
        component(s, 1, L"Pair", 0, 2, true, false, L"*", L"XY");
        KoOxaUkLayerDescriptiveField* head = descriptive(s, 0, L"Head", {0});
        // Both "A" and "AR" are keys, so the shortest match decides. "AXY" gives A and XY. "ARXY"
        // also stops at A, which leaves three characters for a pair of two, and the name is
        // refused although AR and XY would have filled it. "QXY" starts with no key.
        head->descriptionMap().setDescription(L"A", L"a");
        head->descriptionMap().setDescription(L"AR", L"ar");
        descriptive(s, 1, L"Pair", {1});
    }
    // A must-match status led by "-": the tree keys carry the delimiter.
    void keyed()
    {
        KoOxaUkLayerStandard& s = *list().newLayerStd(L"Keyed");
        component(s, 0, L"D", 0, 1, true, false, L"@", L"A");
        component(s, 1, L"Status", L'-', 1, true, false, L"*", L"N")->setMustMatchDescription(true);
        descriptive(s, 0, L"D", {0});
        // The component's pattern accepts any character, so it is the tree that refuses "A-E":
        // "-E" is not among its keys. A key written as "N" would not match, because the value is
        // looked up with its delimiter.
        descriptive(s, 1, L"Status", {1})->descriptionMap().setDescription(L"-N", L"New");
    }
};

} // namespace

TEST_F(LayerNameParserTest, NamesSplitIntoComponentValues)
{
    office();
    twoOptional();
    variable();
    prefixed();
    keyed();
    // Some cases pin less obvious rules. Standards are found without regard to case ("office").
    // One drawing prefix, as in "Plans|A-WALL", is dropped, but a second bar makes the name unfit.
    // In "A-WALL-N" the optional third component is skipped and keeps an empty value, so the
    // status is still at index 3. A standard that is not in the list imposes no format, and any
    // name fits.
    struct Case {
        const wchar_t* standard;
        const wchar_t* name;
        bool fits;
        std::vector<std::wstring> values; // checked when the name fits
        bool surplus = false;
    } cases[] = {
        {L"Office", L"A-WALL", true, {L"A", L"-WALL"}},
        {L"office", L"A-WALL-FULL-N", true, {L"A", L"-WALL", L"-FULL", L"-N"}},
        {L"Office", L"A-WALL-N", true, {L"A", L"-WALL", L"", L"-N"}},
        {L"Office", L"Plans|A-WALL", true, {L"A", L"-WALL"}},
        {L"Office", L"Plans|Old|A-WALL", false, {}},
        {L"Office", L"A-WALLX", false, {}},
        {L"Office", L"1-WALL", false, {}},
        {L"Office", L"A-WA", false, {}},
        {L"Office", L"A-WALL-FULL-X", false, {}},
        {L"Office", L"A-WALL-FULL-N-", false, {}},
        {L"Office", L"", false, {}},
        {L"TwoOptional", L"A-XY.Z", true, {L"A", L"-XY", L"", L".Z"}},
        {L"TwoOptional", L"A-QY.Z", true, {L"A", L"", L"-QY", L".Z"}},
        {L"Variable", L"AB.CD", true, {L"AB", L".CD"}},
        {L"Variable", L"ABCD.X", false, {}},
        {L"Variable", L"AB", false, {}},
        {L"Variable", L"A.", true, {L"A", L"."}, true},
        {L"Prefixed", L"AXY", true, {L"A", L"XY"}},
        {L"Prefixed", L"ARXY", false, {}},
        {L"Prefixed", L"QXY", false, {}},
        {L"Keyed", L"A-N", true, {L"A", L"-N"}},
        {L"Keyed", L"A-E", false, {}},
        {L"NoSuchStandard", L"anything at all", true, {}},
    };
    for (const Case& c : cases) {
        OxaLayerFields fields(&list(), c.name, c.standard);
        EXPECT_EQ(fields.isInFormat(), c.fits) << c.standard << " " << c.name;
        if (!fields.isInFormat())
            continue;
        for (size_t k = 0; k < c.values.size(); ++k)
            EXPECT_EQ(std::wstring(fields.fieldValue(static_cast<int>(k)).GetString()), c.values[k])
                << c.standard << " " << c.name << " value " << k;
        // In "A." the tail has its delimiter and no characters. The name still fits, with "." as
        // the second value, but the delimiter is reported as surplus.
        EXPECT_EQ(fields.hasSurplusDelimiter(), c.surplus) << c.name;
    }
    OxaLayerFields split(&list(), L"A-WALL-N", L"Office");
    // The count includes the component that was left out, so indexes stay aligned with the
    // standard. An index past the end gives an empty string and no error.
    EXPECT_EQ(split.numFields(), 4);
    EXPECT_EQ(std::wstring(split.fieldName(1).GetString()), L"Major");
    EXPECT_TRUE(split.fieldName(2).IsEmpty()) << "a left-out component has no name";
    EXPECT_TRUE(split.fieldValue(40).IsEmpty());
}

TEST_F(LayerNameParserTest, DescriptiveValuesReportTheirFirstFault)
{
    office();
    {
        // The first component takes only N and may be left out. "-X" fails on it, is passed on to
        // the second component and is accepted there. The value is valid, yet the message of that
        // first failure remains, so a message alone does not mean that the value was refused.
        KoOxaUkLayerStandard& s = *list().newLayerStd(L"Pair");
        component(s, 0, L"Optional", L'-', 1, true, true, L"N", L"N");
        component(s, 1, L"Any", L'-', 1, true, false, L"*", L"X");
        descriptive(s, 0, L"Pair", {0, 1});
    }
    const std::wstring invalid = oxalayer::moduleString(11542).GetString();
    // The field is an index into the descriptive fields, and 9 is past the last one. addDelimiter
    // lets "N" be read as "-N". An empty value is accepted for an optional field (2) and refused
    // for a required one (1). With a missing standard only the empty value is valid, unlike whole
    // names, which then fit whatever they are.
    struct Case {
        const wchar_t* standard;
        const wchar_t* value;
        int field;
        bool addDelimiter;
        bool valid;
        unsigned int message; // 0: none
    } cases[] = {
        {L"Office", L"N", 3, true, true, 0},
        {L"Office", L"-N", 3, false, true, 0},
        {L"Office", L"-X", 3, false, false, 11542},
        {L"Office", L"1", 0, false, false, 11538},
        {L"Office", L"-WA", 1, false, false, 11539},
        {L"Office", L"", 1, false, false, 11540},
        {L"Office", L"", 2, false, true, 0},
        {L"Office", L"A", 9, false, false, 11541},
        {L"Office", L"AB", 0, false, false, 11542},
        {L"Pair", L"-X", 0, false, true, 11542},
        {L"Missing", L"", 0, false, true, 0},
        {L"Missing", L"X", 0, false, false, 11542},
    };
    for (const Case& c : cases) {
        OxaLayerDescFields parsed(&list(), c.value, c.standard, c.field, c.addDelimiter);
        EXPECT_EQ(parsed.isFormatValid(), c.valid) << c.standard << " '" << c.value << "' field " << c.field;
        const std::wstring expected = c.message ? oxalayer::moduleString(c.message).GetString() : L"";
        EXPECT_EQ(std::wstring(parsed.errString().GetString()), expected) << c.value;
    }
    OxaLayerDescFields pair(&list(), L"-X", L"Pair", 0, false);
    EXPECT_TRUE(pair.fieldValue(0).IsEmpty());
    EXPECT_EQ(std::wstring(pair.fieldValue(1).GetString()), L"-X");
    EXPECT_TRUE(pair.fieldValue(40).IsEmpty());
}

TEST_F(LayerNameParserTest, DescriptionsComeFromTheTreeOrTheValues)
{
    KoOxaUkLayerStandard& s = office();
    const KoOxaUkLayerDescriptiveField* status = s.descriptiveField(3);
    OxaLayerFields known(&list(), L"A-WALL-N", L"Office");
    // "-N" is in the description tree and gives "New". "-D" has the right form but no entry, so
    // the text is put together from the component's name and value, "Status -D".
    // noDefaultDescription leaves that substitute out and returns nothing.
    EXPECT_EQ(std::wstring(status->description(known, 1).GetString()), L"New");
    OxaLayerFields unknown(&list(), L"A-WALL-FULL-D", L"Office");
    ASSERT_TRUE(unknown.isInFormat());
    EXPECT_EQ(std::wstring(status->description(unknown, 1).GetString()), L"Status -D");
    EXPECT_TRUE(status->noDefaultDescription(unknown, 1).IsEmpty());
    OxaLayerFields bare(&list(), L"A-WALL", L"Office");
    EXPECT_TRUE(status->description(bare, 1).IsEmpty());

    OxaRmCString value(L"-N");
    EXPECT_TRUE(status->isValidDescriptivePart(&s, value, false));
    // The string is changed in place: with true the missing delimiter is put in front, and "N"
    // becomes "-N". The checks therefore use separate strings, so that one call cannot alter the
    // input of the next.
    OxaRmCString plain(L"N");
    EXPECT_TRUE(status->isValidDescriptivePart(&s, plain, true));
    EXPECT_EQ(std::wstring(plain.GetString()), L"-N");
    OxaRmCString empty;
    EXPECT_TRUE(status->isValidDescriptivePart(&s, empty, false)) << "an optional first component";
    OxaRmCString none;
    EXPECT_FALSE(s.descriptiveField(1)->isValidDescriptivePart(&s, none, false));
    EXPECT_FALSE(status->isValidDescriptivePart(nullptr, value, false));
    // The width is that of the value without its delimiter: "-WALL" has five characters and four
    // of them count.
    EXPECT_EQ(s.descriptiveField(1)->getFieldDisplayWidth(&s), 4);
}
