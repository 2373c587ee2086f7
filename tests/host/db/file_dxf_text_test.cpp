// The text of DXF values: numbers that read back exactly, lines that nothing inside them can break,
// and files of many buffers that keep every line in order.
#include "file_sample.h"
#include "db/file/KoDxfOut.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace {

using namespace filetest;

std::vector<std::string> lines(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

TEST_F(FileTest, DxfRealsAreTheShortestTextThatReadsBackTheSameDouble)
{
    struct Case {
        double value;
        const char* at16; // the default precision
        const char* at6;
    };
    const Case cases[] = {
        {3.7 * 3, "11.100000000000001", "11.1"},  // 16 digits would round it to another double
        {0.1 + 0.2, "0.30000000000000004", "0.3"},
        {0.1, "0.1", "0.1"},
        {100.0, "100.0", "100.0"},
        {1.0 / 3, "0.3333333333333333", "0.333333"},
        {-12345678.9, "-12345678.9", "-1.23457e+07"},
        {1e15, "1000000000000000.0", "1e+15"},
        {1e16, "1e+16", "1e+16"},
        {0.0001, "0.0001", "0.0001"},
        {-2.5e-7, "-2.5e-07", "-2.5e-07"},
        {DBL_MAX, "1.7976931348623157e+308", "1.79769e+308"},
        {5e-324, "5e-324", "4.94066e-324"},
        // No reader takes these as they are.
        {-0.0, "0.0", "0.0"},
        {std::numeric_limits<double>::quiet_NaN(), "0.0", "0.0"},
        {-std::numeric_limits<double>::infinity(), "0.0", "0.0"},
    };
    for (int precision : {16, 6}) {
        SCOPED_TRACE(precision);
        kohost::KoDxfOut out(precision);
        ASSERT_EQ(out.open(path("reals.dxf")), Kova::eOk);
        for (const Case& c : cases)
            out.real(40, c.value);
        ASSERT_EQ(out.commit(), Kova::eOk);
        const std::vector<std::string> got = lines(dir / "reals.dxf");
        ASSERT_EQ(got.size(), 2 * std::size(cases));
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            EXPECT_EQ(got[2 * i], " 40");
            EXPECT_EQ(got[2 * i + 1], precision == 16 ? cases[i].at16 : cases[i].at6) << "case " << i;
            if (precision == 16 && std::isfinite(cases[i].value)) {
                EXPECT_EQ(std::strtod(got[2 * i + 1].c_str(), nullptr), cases[i].value + 0.0) << "case " << i;
            }
        }
    }
}

TEST_F(FileTest, DxfLinesEscapeWhatWouldBreakThemWhateverTheirLength)
{
    // Past a buffer's worth of room, a line is made aside and copied: it must come out the same.
    const std::wstring longText = std::wstring(70000, L'x') + L"^\n\u00e9";
    const std::string longLine = std::string(70000, 'x') + "^ ^J\\U+00E9";
    struct Case {
        std::wstring wide;
        std::string narrow; // the same text given as UTF-8 bytes, when it has no character beyond ASCII
        std::string line;
    };
    const Case cases[] = {
        {L"Walls", "Walls", "Walls"},
        {L"a^b\tc\r\n", "a^b\tc\r\n", "a^ b^Ic^M^J"},
        {L"", "", ""},
        {L"Caf\u00e9 \u6728", "", "Caf\\U+00E9 \\U+6728"},
        {L"\U0001F600", "", "\\U+D83D\\U+DE00"}, // beyond 16 bits: a surrogate pair
        {std::wstring(1, static_cast<wchar_t>(0x110000)), "", "\\U+FFFD"},
        {longText, "", longLine},
        {std::wstring(70000, L'y'), std::string(70000, 'y'), std::string(70000, 'y')},
    };
    kohost::KoDxfOut out;
    ASSERT_EQ(out.open(path("text.dxf")), Kova::eOk);
    for (const Case& c : cases) {
        out.string(1, std::wstring_view(c.wide));
        if (!c.narrow.empty() || c.wide.empty())
            out.string(3, std::string_view(c.narrow));
    }
    ASSERT_EQ(out.commit(), Kova::eOk);
    const std::vector<std::string> got = lines(dir / "text.dxf");
    std::size_t at = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        for (const char* code : {"  1", "  3"}) {
            if (code[2] == '3' && cases[i].narrow.empty() && !cases[i].wide.empty())
                continue;
            ASSERT_LT(at + 1, got.size());
            EXPECT_EQ(got[at], code);
            EXPECT_EQ(got[at + 1], cases[i].line);
            at += 2;
        }
    }
    EXPECT_EQ(at, got.size());
}

// Several megabytes go out buffer by buffer on the file's writer: every line in its place, whatever
// fell on a boundary, and nothing written before the file was opened.
TEST_F(FileTest, DxfOfManyBuffersKeepsEveryLineInOrder)
{
    kohost::KoDxfOut out;
    out.integer(999, 1); // before open: goes nowhere
    ASSERT_EQ(out.open(path("many.dxf")), Kova::eOk);
    std::ostringstream want;
    const int codes[] = {0, 5, 10, 90, 330, 1071, 1072, -1};
    for (int i = 0; i < 120000; ++i) {
        const int code = codes[i % std::size(codes)];
        char head[16];
        std::snprintf(head, sizeof head, "%3d\n", code);
        want << head;
        switch (i % 5) {
        case 0: out.integer(code, i); want << i << '\n'; break;
        case 1: out.hexHandle(code, 0xABCDEF0000ull + static_cast<unsigned>(i)); want << std::hex << std::uppercase << 0xABCDEF0000ull + static_cast<unsigned>(i) << std::dec << '\n'; break;
        case 2: out.real(code, i + 0.5); want << i << ".5\n"; break;
        case 3: {
            const std::string s(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
            out.string(code, std::string_view(s));
            want << s << '\n';
            break;
        }
        default: {
            // Now and then a line longer than the room taken in place.
            const std::size_t n = i % 20000 == 4 ? 100000 : 3;
            out.string(code, std::wstring(n, L'z'));
            want << std::string(n, 'z') << '\n';
            break;
        }
        }
    }
    ASSERT_EQ(out.commit(), Kova::eOk);
    std::ifstream in(dir / "many.dxf", std::ios::binary);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(got.size(), std::size_t(2) << 20);
    const std::string expected = want.str();
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected) << "first difference at byte "
                                 << std::mismatch(got.begin(), got.end(), expected.begin()).first - got.begin();
}

} // namespace
