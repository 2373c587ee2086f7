// Value texts in the drawing's units, line weights, white space, separators and application
// queries.
#include "UtilsFixture.h"
#include "Utils/OxauValueText.h"
#include "Utils/OxauVariables.h"
#include "db/KoDbSymbolUtilities.h"
#include "win/CWnd.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Turns distances, angles and line weights into text and back, with units taken from system
// variables or passed in the call, and checks a few text and application helpers. Tests set the
// variables they depend on first, then compare the exact text. Failing calls are checked for their
// status and for what they leave in the output argument.
class ValueTextTest : public UtilsSession {};

// Fills the field that belongs to the type, since a variant is read through the field its vt
// names. VT_I4 is there to give the converters a type they refuse.
tagVARIANT real(double v, VARTYPE type = VT_R8)
{
    tagVARIANT var;
    var.vt = type;
    if (type == VT_R4)
        var.fltVal = static_cast<float>(v);
    else if (type == VT_I4)
        var.lVal = static_cast<LONG>(v);
    else
        var.dblVal = v;
    return var;
}

TEST_F(ValueTextTest, DistancesFollowTheDrawingsUnits)
{
    OxaRmCString text;
    ASSERT_EQ(Oxau::setSysVar(L"LUNITS", 2), Kova::eOk);
    ASSERT_EQ(Oxau::setSysVar(L"LUPREC", 3), Kova::eOk);
    EXPECT_EQ(Oxau::distanceToString(real(12.5), text), Kova::eOk);
    EXPECT_EQ(text, L"12.500");
    // Units and precision given in the call win over the variables: one decimal here, although
    // LUPREC asks for three.
    EXPECT_EQ(Oxau::distanceToString(real(12.5, VT_R4), text, 2, 1), Kova::eOk);
    EXPECT_EQ(text, L"12.5");
    ASSERT_EQ(Oxau::setSysVar(L"LUNITS", 4), Kova::eOk);
    ASSERT_EQ(Oxau::setSysVar(L"LUPREC", 0), Kova::eOk);
    // -1 leaves units and precision to the drawing's variables. With LUNITS 4, 30 is read as
    // inches: 2 x 12 + 6.
    EXPECT_EQ(Oxau::distanceToString(real(30), text, -1, -1, db()), Kova::eOk);
    EXPECT_EQ(text, L"2'-6\"");

    // Filled beforehand to show that a refusal empties the text and does not leave an old one
    // behind.
    text = L"kept";
    EXPECT_EQ(Oxau::distanceToString(real(3, VT_I4), text), Kova::eInvalidInput);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(Oxau::angleToString(real(1, VT_I4), text), Kova::eInvalidInput);
    EXPECT_TRUE(text.IsEmpty());
}

TEST_F(ValueTextTest, AnglesBothWays)
{
    OxaRmCString text;
    ASSERT_EQ(Oxau::setSysVar(L"AUNITS", 0), Kova::eOk);
    EXPECT_EQ(Oxau::angleToString(real(M_PI / 2), text, 0, 1), Kova::eOk);
    EXPECT_EQ(text, L"90.0");

    tagVARIANT v;
    v.vt = VT_ERROR; // left from an earlier failure
    EXPECT_EQ(Oxau::stringToAngle(OxaRmCString(L"45"), v, VT_R8, 0), Kova::eOk);
    EXPECT_EQ(v.vt, VT_R8); // the value carries its own type
    EXPECT_NEAR(v.dblVal, M_PI / 4, 1e-12);
    // A failure also shows in the variant itself, whose type becomes VT_ERROR.
    EXPECT_EQ(Oxau::stringToAngle(OxaRmCString(L"north-ish"), v, VT_R4, 0), Kova::eInvalidInput);
    EXPECT_EQ(v.vt, VT_ERROR);
    // Set back, so that the VT_ERROR expected below can only come from the next call. The text 45
    // was accepted above, so there it is the type VT_I2 that is refused.
    v.vt = VT_R8;
    EXPECT_EQ(Oxau::stringToAngle(OxaRmCString(L"45"), v, VT_I2, 0), Kova::eInvalidInput);
    EXPECT_EQ(v.vt, VT_ERROR);

    // Feet and inches are read even with decimal units asked for: 2 x 12 + 6 = 30, stored as a
    // float because VT_R4 was asked for.
    EXPECT_EQ(Oxau::stringToDistance(OxaRmCString(L"2'6\""), v, VT_R4, 2), Kova::eOk);
    EXPECT_EQ(v.vt, VT_R4);
    EXPECT_FLOAT_EQ(v.fltVal, 30.0f);
    EXPECT_EQ(Oxau::stringToDistance(OxaRmCString(L"1.25"), v, VT_R8, -1), Kova::eOk);
    EXPECT_DOUBLE_EQ(v.dblVal, 1.25);
    EXPECT_EQ(Oxau::stringToDistance(OxaRmCString(L"far"), v, VT_R8, 2), Kova::eInvalidInput);
    EXPECT_EQ(v.vt, VT_ERROR);
}

TEST_F(ValueTextTest, LineWeights)
{
    struct Case {
        int lwunits;
        int weight;
        const wchar_t* text;
    };
    // Weights count hundredths of a millimetre. 25 is 0.25 mm, or 0.25 / 25.4 = 0.0098 inches,
    // shown as 0.010; the inch form starts with a space.
    const Case cases[] = {
        {1, 25, L"0.25 mm"}, {0, 25, L" 0.010\""}, {1, 211, L"2.11 mm"}, {0, 0, L" 0.000\""},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Oxau::setSysVar(L"LWUNITS", c.lwunits), Kova::eOk);
        OxaRmCString text;
        Oxau::lineWeightTypeToStr(static_cast<KoDb::LineWeight>(c.weight), text);
        EXPECT_EQ(text, c.text);
    }
    // Negative weights are not widths but reserved names, so the text has to match the database
    // library's own string for each kind.
    const std::pair<int, int> reserved[] = {{-1, 0}, {-2, 1}, {-3, 7}};
    for (const auto& [weight, kind] : reserved) {
        OxaRmCString text;
        Oxau::lineWeightTypeToStr(static_cast<KoDb::LineWeight>(weight), text);
        EXPECT_EQ(text, kodbGetReservedString(kind, true));
        EXPECT_FALSE(text.IsEmpty());
    }
}

TEST_F(ValueTextTest, WhiteSpaceAndSeparators)
{
    // A pair of line-end characters, in either order, gives one space and not two.
    OxaRmCString text(L"one\r\ntwo\tthree\n\rfour\rfive\nsix");
    Oxau::convertWhiteSpace(text);
    EXPECT_EQ(text, L"one two three four five six");

    OxaRmCString sep;
    GetDecimalSeparatorSymbol(sep);
    EXPECT_EQ(sep, L".");
    GetThousandSeparatorSymbol(sep);
    EXPECT_EQ(sep, L",");
    OxaRmCString item(L"kept");
    // A failed lookup returns false and leaves the caller's text alone.
    EXPECT_FALSE(GetUserLocaleSetting(0x7777, item));
    EXPECT_EQ(item, L"kept");
}

TEST_F(ValueTextTest, ApplicationQueries)
{
    CWnd* main = Oxau::getAppMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Oxau::getAppMainWindow(), main);
    EXPECT_FALSE(Oxau::isRibbonVisible());
    EXPECT_TRUE(Oxau::getApplicationName().IsEmpty());
}

} // namespace
