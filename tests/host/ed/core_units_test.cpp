/*
 * Converts lengths and angles to text and back in each linear unit, 1 to 5, and each angular unit,
 * 0 to 4. A unit or precision of -1 is taken from the drawing's variables, so some tests set those
 * first with setShort. Angles also depend on ANGBASE and ANGDIR, except in the raw forms. The
 * remaining tests cover refused input, buffers that are too short, and numbers that are huge or
 * not finite.
 */
#include "HostSession.h"

#include "ed/KoEdSysVars.h"
#include "ed/KoEdUnits.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// Uses EXPECT because the ASSERT macros return without a value and so do not compile in a function
// that returns one.
std::wstring rtos(double v, int unit, int prec)
{
    wchar_t buf[64];
    EXPECT_EQ(kodbRToS(v, unit, prec, buf, 64), 5100);
    return buf;
}

std::wstring angtos(double v, int unit, int prec)
{
    wchar_t buf[64];
    EXPECT_EQ(kodbAngToS(v, unit, prec, buf, 64), 5100);
    return buf;
}

// A failed ASSERT here leaves this helper but not the test that called it, which goes on with the
// old setting.
void setShort(const wchar_t* name, short v)
{
    resbuf rb{};
    rb.restype = KoRt::kShort;
    rb.resval.rint = v;
    ASSERT_EQ(koedSetVar(name, &rb), 5100) << testing::PrintToString(std::wstring(name));
}

using Units = HostSession;

TEST_F(Units, LengthsInEveryLinearUnit)
{
    // In units 4 and 5 the precision is a power of two for the denominator: at 2 the step is 1/4,
    // and 15.5 gives 2/4, written 1/2. A value that rounds to zero loses its minus sign, and a
    // fraction below one gets no leading 0 in unit 5.
    struct Case {
        double v;
        int unit, prec;
        const wchar_t* text;
    } cases[] = {
        {15.5, 2, 2, L"15.50"},    {-0.001, 2, 2, L"0.00"},      {1234.6, 1, 3, L"1.235E+03"},
        {15.5, 3, 2, L"1'-3.50\""}, {15.5, 4, 2, L"1'-3 1/2\""}, {-15.25, 4, 3, L"-1'-3 1/4\""},
        {15.5, 5, 2, L"15 1/2"},   {0.75, 5, 2, L"3/4"},          {24.0, 4, 4, L"2'-0\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtos(c.v, c.unit, c.prec), c.text) << c.v << " unit " << c.unit;
}

TEST_F(Units, DrawingUnitsApplyWhenMinusOneIsGiven)
{
    setShort(L"LUNITS", 4);
    setShort(L"LUPREC", 1);
    // 30.5 is two feet of 12 and 6.5 over, and a precision of 1 allows halves.
    EXPECT_EQ(rtos(30.5, -1, -1), L"2'-6 1/2\"");
    setShort(L"AUNITS", 3);
    setShort(L"AUPREC", 2);
    EXPECT_EQ(angtos(kPi / 2, -1, -1), L"1.57r");
}

TEST_F(Units, LengthsAreReadInEveryForm)
{
    // The sign covers the whole length, so -1'-6" is -(12 + 6) = -18 and not -12 + 6. The dash
    // between feet and inches may be left out.
    struct Case {
        const wchar_t* text;
        double v;
    } cases[] = {
        {L"12.5", 12.5},   {L"-3", -3},         {L"1.5e2", 150},  {L"3/4", 0.75},   {L"1 1/2", 1.5},
        {L"2'", 24},       {L"1'-3\"", 15},     {L"1'3 1/2", 15.5}, {L"3\"", 3},    {L"-1'-6\"", -18},
    };
    for (const Case& c : cases) {
        double v = 0;
        EXPECT_EQ(kodbDisToF(c.text, -1, &v), 5100) << testing::PrintToString(std::wstring(c.text));
        EXPECT_NEAR(v, c.v, 1e-12) << testing::PrintToString(std::wstring(c.text));
    }
    // Refused are empty text, a zero denominator, a second foot mark and a second sign.
    for (const wchar_t* bad : {L"", L"abc", L"1/0", L"1,2", L"1''", L"--1"}) {
        double v = 0;
        EXPECT_NE(kodbDisToF(bad, -1, &v), 5100) << testing::PrintToString(std::wstring(bad));
    }
}

TEST_F(Units, AnglesInEveryAngularUnitAndBack)
{
    struct Case {
        double rad;
        int unit, prec;
        const wchar_t* text;
    } cases[] = {
        {kPi / 4, 0, 2, L"45.00"},       {kPi / 4 + kPi / 720, 1, 2, L"45d15'"},
        {kPi / 2, 2, 1, L"100.0g"},      {1.0, 3, 3, L"1.000r"},
        {kPi / 4, 4, 2, L"N45d0'E"},     {kPi, 4, 0, L"W"},
        {-kPi / 2, 0, 0, L"270"},        {5 * kPi / 4, 4, 0, L"S45dW"},
    };
    for (const Case& c : cases) {
        std::wstring text = angtos(c.rad, c.unit, c.prec);
        EXPECT_EQ(text, c.text) << c.rad << " unit " << c.unit;
        double back = 0;
        ASSERT_EQ(kodbAngToF(text.c_str(), c.unit, &back), 5100) << testing::PrintToString(text);
        // Both sides are normalized because -kPi / 2 is written as 270 and comes back as a
        // positive angle. The tolerance is wide since the text has been rounded.
        EXPECT_NEAR(kohost::normalizeAngle(back), kohost::normalizeAngle(c.rad), 1e-3) << testing::PrintToString(text);
    }
}

TEST_F(Units, AngleBaseAndDirectionShiftTheNonRawForms)
{
    resbuf base{};
    base.restype = KoRt::kReal;
    base.resval.rreal = kPi / 2;
    ASSERT_EQ(koedSetVar(L"ANGBASE", &base), 5100);
    setShort(L"ANGDIR", 1);
    wchar_t buf[32];
    // North is zero; clockwise is positive, so east reads 90.
    ASSERT_EQ(kodbAngToS(0.0, 0, 0, buf, 32), 5100);
    EXPECT_EQ(std::wstring(buf), L"90");
    // The raw pair ignores both settings, so the same direction reads 0, and "90" below gives kPi
    // / 2 where the other form gave 0.
    ASSERT_EQ(kodbRawAngToS(0.0, 0, 0, buf, 32), 5100);
    EXPECT_EQ(std::wstring(buf), L"0");
    double v = 0;
    ASSERT_EQ(kodbAngToF(L"90", 0, &v), 5100);
    EXPECT_NEAR(v, 0.0, 1e-12);
    ASSERT_EQ(kodbRawAngToF(L"90", 0, &v), 5100);
    EXPECT_NEAR(v, kPi / 2, 1e-12);
}

TEST_F(Units, BadUnitsAndShortBuffersAreRefused)
{
    wchar_t buf[4] = L"xyz";
    EXPECT_EQ(kodbRToS(1.0, 9, 2, buf, 4), -5001);
    // The text 12345.0000 needs ten characters and a terminator, far more than four. The buffer
    // starts as "xyz", so finding it empty shows that a refusal clears it.
    EXPECT_EQ(kodbRToS(12345.0, 2, 4, buf, 4), -5001);
    EXPECT_EQ(buf[0], L'\0');
    double v;
    // A bearing may not turn more than 90 degrees from north or south, and minutes stop short of
    // 60.
    EXPECT_EQ(kodbAngToF(L"N100dE", 0, &v), -5001);
    EXPECT_EQ(kodbAngToF(L"12d70", 0, &v), -5001);
}

// Lengths of any size a real holds read back in every unit (a coordinate of a damaged drawing,
// a script's own number); a length of no number has no text.
TEST_F(Units, LengthsOfAnySizeReadBackAndNoNumberIsRefused)
{
    for (double v : {1e300, -1e300, 3.5e18, 1.7e308}) {
        for (int unit = 1; unit <= 5; ++unit) {
            // Written out in full, 1.7e308 has 309 digits before the point, so 64 characters would
            // not do here.
            wchar_t buf[512];
            ASSERT_EQ(kodbRToS(v, unit, 4, buf, std::size(buf)), 5100) << v << " unit " << unit;
            double back = 0;
            ASSERT_EQ(kodbDisToF(buf, unit, &back), 5100) << testing::PrintToString(std::wstring(buf));
            // Compares the ratio, because at this size neighbouring doubles lie far further apart
            // than any fixed tolerance.
            EXPECT_NEAR(back / v, 1.0, 1e-9) << testing::PrintToString(std::wstring(buf));
        }
    }
    for (double v : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        for (int unit = 1; unit <= 5; ++unit) {
            wchar_t buf[64] = L"xyz";
            EXPECT_EQ(kodbRToS(v, unit, 2, buf, std::size(buf)), -5001) << v << " unit " << unit;
            EXPECT_EQ(buf[0], L'\0');
        }
        wchar_t buf[64];
        EXPECT_EQ(kodbAngToS(v, 1, 2, buf, std::size(buf)), -5001) << v;
    }
}

} // namespace
