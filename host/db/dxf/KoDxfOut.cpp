/*
 * Turns values into DXF text, where each group is a line with its code and a line with its value.
 * The value writers share one path: they ask room for the longest output the value could need, let
 * groupCode write the code line there, format the value in place, and pass the end pointer to
 * advance. Since nothing checks the bounds while formatting, those worst-case sizes must grow with
 * any change to what is written. runRoom and takeRun keep output in a memory buffer that a caller
 * can swap out, and commit finishes the file on disk. The tables at the top hold the fixed
 * keywords and the entity names other code asks about.
 */
#include "db/file/KoDxfOut.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "win/KoWinFile.h"

namespace kohost {

namespace {

struct TokenText {
    KoDxfToken token;
    std::string_view text;
};

// Kept in enum order; dxfTokenText indexes it.
constexpr TokenText kTokens[] = {
    {KoDxfToken::kSection, "SECTION"},
    {KoDxfToken::kEndSection, "ENDSEC"},
    {KoDxfToken::kTablesSection, "TABLES"},
    {KoDxfToken::kBlocksSection, "BLOCKS"},
    {KoDxfToken::kEntitiesSection, "ENTITIES"},
    {KoDxfToken::kTable, "TABLE"},
    {KoDxfToken::kEndTable, "ENDTAB"},
    {KoDxfToken::kBlock, "BLOCK"},
    {KoDxfToken::kEndBlock, "ENDBLK"},
    {KoDxfToken::kSequenceEnd, "SEQEND"},
    {KoDxfToken::kEndOfFile, "EOF"},
    {KoDxfToken::kViewportTable, "VPORT"},
    {KoDxfToken::kLinetypeTable, "LTYPE"},
    {KoDxfToken::kLayerTable, "LAYER"},
    {KoDxfToken::kStyleTable, "STYLE"},
    {KoDxfToken::kViewTable, "VIEW"},
    {KoDxfToken::kUcsTable, "UCS"},
    {KoDxfToken::kAppIdTable, "APPID"},
    {KoDxfToken::kDimStyleTable, "DIMSTYLE"},
    {KoDxfToken::kPolyline, "POLYLINE"},
    {KoDxfToken::kVertex, "VERTEX"},
    {KoDxfToken::kAttribute, "ATTRIB"},
    {KoDxfToken::kInsert, "INSERT"},
    {KoDxfToken::kActiveViewport, "*ACTIVE"},
    {KoDxfToken::kContinuous, "CONTINUOUS"},
    {KoDxfToken::kLayerZero, "0"},
};

// Compares each row's enum value with its position, so a row inserted or moved out of place stops
// the build instead of making dxfTokenText return another token's text.
constexpr bool tableInOrder()
{
    for (std::size_t i = 0; i < std::size(kTokens); ++i)
        if (static_cast<std::size_t>(kTokens[i].token) != i)
            return false;
    return true;
}
static_assert(tableInOrder(), "kTokens must follow the order of KoDxfToken");

struct EntityKind {
    std::wstring_view dxfName;
    bool classic;
};

constexpr EntityKind kEntityKinds[] = {
    {L"LINE", true},        {L"POINT", true},      {L"CIRCLE", true},     {L"ARC", true},
    {L"SOLID", true},       {L"TRACE", true},      {L"TEXT", true},       {L"SHAPE", true},
    {L"INSERT", true},      {L"ATTRIB", true},     {L"ATTDEF", true},     {L"POLYLINE", true},
    {L"VERTEX", true},      {L"SEQEND", true},     {L"VIEWPORT", true},    {L"3DFACE", true},
    {L"ELLIPSE", true},     {L"LWPOLYLINE", false}, {L"MTEXT", false},    {L"DIMENSION", false},
    {L"HATCH", false},      {L"SPLINE", false},    {L"XLINE", false},     {L"RAY", false},
    {L"REGION", false},     {L"3DSOLID", false},   {L"BODY", false},      {L"LEADER", false},
    {L"TOLERANCE", false},  {L"MLINE", false},     {L"IMAGE", false},     {L"WIPEOUT", false},
    {L"MULTILEADER", false}, {L"MESH", false},    {L"SURFACE", false},
    {L"HELIX", false},
};

// Exact, case-sensitive match; a name not listed gives nullptr.
const EntityKind* findKind(std::wstring_view name)
{
    for (const EntityKind& k : kEntityKinds)
        if (k.dxfName == name)
            return &k;
    return nullptr;
}

} // namespace

// The drawing writer records proxy graphics only for entity classes this denies, so adding a name
// to kEntityKinds also stops graphics being saved for it.
bool isCommonEntityKind(std::wstring_view dxfName) { return findKind(dxfName) != nullptr; }

// False both for a listed kind that is not classic and for a name not listed at all.
bool isClassicEntityKind(std::wstring_view dxfName)
{
    const EntityKind* k = findKind(dxfName);
    return k && k->classic;
}

std::string_view dxfTokenText(KoDxfToken t)
{
    return kTokens[static_cast<std::size_t>(t)].text;
}

namespace {

// The most a group code line takes, the sign and ten digits of one outside the table included.
constexpr std::size_t kCodeRoom = 16;

// The group code lines of the codes the format has, "%3d\n" each, made once.
constexpr int kCodes = 1072;
struct CodeLine {
    // Four digits and the line feed take five bytes at most; groupCode copies all six whatever the
    // size.
    char text[6];
    unsigned char size;
};
struct CodeLines {
    CodeLine line[kCodes];
};

constexpr CodeLines makeCodeLines()
{
    CodeLines t{};
    for (int c = 0; c < kCodes; ++c) {
        char digits[4];
        int n = 0;
        // Digits come out lowest first and are reversed below. The n == 0 test gives code 0 its
        // one digit: 0 becomes two spaces and "0", while 1071 fills all four places and gets no
        // padding.
        for (int v = c; n == 0 || v; v /= 10)
            digits[n++] = static_cast<char>('0' + v % 10);
        CodeLine& l = t.line[c];
        int k = 0;
        for (int pad = 3 - n; pad > 0; --pad)
            l.text[k++] = ' ';
        while (n)
            l.text[k++] = digits[--n];
        l.text[k++] = '\n';
        l.size = static_cast<unsigned char>(k);
    }
    return t;
}
constexpr CodeLines kCodeLines = makeCodeLines();

} // namespace

// Precision is held to 1..17, and 16 or 17 selects shortest round-trip output instead of a digit
// count. m_shortest reads m_precision, so the class must declare m_precision first.
KoDxfOut::KoDxfOut(int precision)
    : m_precision(precision < 1 ? 1 : precision > 17 ? 17 : precision), m_shortest(m_precision >= 16)
{
}

Kova::ErrorStatus KoDxfOut::commit()
{
    // Opened before the commit, so that the descriptor holds the file previously at this path. If
    // the commit replaces that file, its storage is released only at the last close, which can
    // take long for a large file and so is left to a detached thread. With no earlier file, old is
    // negative and nothing is closed.
    const int old = ::open(nativePathUtf8(m_path.c_str()).c_str(), O_RDONLY | O_CLOEXEC);
    const Kova::ErrorStatus es = m_file.commit(false);
    if (old >= 0) {
        try {
            std::thread([old] { ::close(old); }).detach();
        } catch (const std::system_error&) {
            ::close(old);
        }
    }
    return es;
}

// Needs kCodeRoom bytes at p and returns the position after the line feed. Codes outside the table
// get the same padding to three places: -5 becomes " -5".
char* KoDxfOut::groupCode(char* p, int code)
{
    if (code >= 0 && code < kCodes) {
        const CodeLine& l = kCodeLines.line[code];
        std::memcpy(p, l.text, sizeof l.text);  // the spare bytes are overwritten next
        return p + l.size;
    }
    char digits[16];
    const auto r = std::to_chars(digits, digits + sizeof digits, code);
    for (auto pad = 3 - (r.ptr - digits); pad > 0; --pad)
        *p++ = ' ';
    for (const char* d = digits; d < r.ptr; ++d)
        *p++ = *d;
    *p++ = '\n';
    return p;
}

// Makes room without counting it as used. Growing may move the buffer, so a pointer from an
// earlier call must not be kept across this one. An empty run asked for 100 bytes grows to 256 KiB
// at once.
char* KoDxfOut::runRoom(std::size_t n)
{
    if (m_run.size() - m_runUsed < n)
        m_run.resize(std::max({m_run.size() * 2, m_runUsed + n, std::size_t{256} << 10}));
    m_start = reinterpret_cast<char*>(m_run.data() + m_runUsed);
    return m_start;
}

// The caller gets the whole buffer, of which only the first used bytes are output; the buffer it
// passed in becomes room for the next run, its old contents overwritten.
void KoDxfOut::takeRun(KoDwgBytes& bytes, std::size_t& used)
{
    used = m_runUsed;
    std::swap(bytes, m_run);
    m_runUsed = 0;
}

void KoDxfOut::string(int code, std::string_view utf8)
{
    // A line break or another control character inside a value would end the line early.
    char* p = groupCode(room(kCodeRoom + 2 * utf8.size() + 1), code);
    // Read as unsigned, so that UTF-8 bytes from 0x80 up pass through unchanged rather than
    // comparing as negative. A line feed becomes "^J", and a caret gets a space after it to tell
    // it from such an escape.
    for (unsigned char c : utf8) {
        if (c >= 0x20 && c != '^') {
            *p++ = static_cast<char>(c);
        } else if (c == '^') {
            *p++ = '^';
            *p++ = ' ';
        } else {
            *p++ = '^';
            *p++ = static_cast<char>(c + 0x40);
        }
    }
    *p++ = '\n';
    advance(p);
}

void KoDxfOut::string(int code, std::wstring_view text)
{
    // Characters outside ASCII are written as \U+XXXX, which every reader decodes whatever its code
    // page; one beyond the 16-bit range takes two (a surrogate pair).
    char* p = groupCode(room(kCodeRoom + 14 * text.size() + 1), code);
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto hex = [&p](std::uint32_t u) {
        *p++ = '\\';
        *p++ = 'U';
        *p++ = '+';
        for (int shift = 12; shift >= 0; shift -= 4)
            *p++ = kHex[(u >> shift) & 15];
    };
    for (wchar_t w : text) {
        std::uint32_t c = static_cast<std::uint32_t>(w);
        if (c >= 0x20 && c < 0x80 && c != '^') {
            *p++ = static_cast<char>(c);
        } else if (c == '^') {
            *p++ = '^';
            *p++ = ' ';
        } else if (c < 0x20) {
            *p++ = '^';
            *p++ = static_cast<char>(c + 0x40);
        } else if (c > 0xFFFF && c <= 0x10FFFF) {
            // For example U+1F600 leaves 0xF600, whose upper bits give D83D and lower ten bits
            // DE00.
            c -= 0x10000;
            hex(0xD800 + (c >> 10));
            hex(0xDC00 + (c & 0x3FF));
        } else {
            // Values beyond Unicode's range become the replacement character, which also keeps hex
            // to four digits.
            hex(c > 0x10FFFF ? 0xFFFD : c);
        }
    }
    *p++ = '\n';
    advance(p);
}

void KoDxfOut::integer(int code, std::int64_t v)
{
    char* p = groupCode(room(kCodeRoom + 24), code);
    p = std::to_chars(p, p + 24, v).ptr;
    *p++ = '\n';
    advance(p);
}

// Writes no line feed; callers add it. The result has a point or an exponent in every case, so 3
// is written "3.0".
char* KoDxfOut::realText(char* p, double v) const
{
    if (!std::isfinite(v) || v == 0.0) {
        // No reader accepts "nan" or "inf", and "-0.0" is no use to any.
        std::memcpy(p, "0.0", 3);
        return p + 3;
    }
    char* end;
    if (m_shortest) {
        // Fixed where %g would be, else scientific; the digits are the fewest that read back exactly.
        const double a = std::fabs(v);
        // With shortest output, 1e15 is written in fixed form and gets ".0" below, while 1e16
        // becomes "1e+16" and is left as it is.
        end = std::to_chars(p, p + 40, v, a >= 1e-4 && a < 1e16 ? std::chars_format::fixed
                                                                   : std::chars_format::scientific)
                  .ptr;
    } else {
        end = std::to_chars(p, p + 40, v, std::chars_format::general, m_precision).ptr;
    }
    for (const char* q = p; q < end; ++q)
        if (*q == '.' || *q == 'e')
            return end;
    *end++ = '.';
    *end++ = '0';
    return end;
}

void KoDxfOut::real(int code, double v)
{
    char* p = groupCode(room(kCodeRoom + 48), code);
    p = realText(p, v);
    *p++ = '\n';
    advance(p);
}

void KoDxfOut::point(int code, double x, double y, double z)
{
    // Room for all three groups is taken at once, since p runs on through them before the single
    // advance. Code 10 yields groups 10, 20 and 30.
    char* p = room(3 * (kCodeRoom + 48));
    p = groupCode(p, code);
    p = realText(p, x);
    *p++ = '\n';
    p = groupCode(p, code + 10);
    p = realText(p, y);
    *p++ = '\n';
    p = groupCode(p, code + 20);
    p = realText(p, z);
    *p++ = '\n';
    advance(p);
}

void KoDxfOut::hexHandle(int code, std::uint64_t h)
{
    char* p = groupCode(room(kCodeRoom + 17), code);
    static constexpr char kHex[] = "0123456789ABCDEF";
    int digits = 1;
    // Counts digits without leading zeros, at least one, so handle 0 is written "0" and 0x1A3
    // takes three. The limit of 16 also prevents a shift by 64 bits, which is undefined.
    while (digits < 16 && (h >> (4 * digits)))
        ++digits;
    for (int i = digits - 1; i >= 0; --i)
        *p++ = kHex[(h >> (4 * i)) & 15];
    *p++ = '\n';
    advance(p);
}

} // namespace kohost
