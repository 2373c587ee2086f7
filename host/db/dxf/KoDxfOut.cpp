#include "db/file/KoDxfOut.h"

#include <charconv>
#include <cmath>
#include <cstdio>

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

const EntityKind* findKind(std::wstring_view name)
{
    for (const EntityKind& k : kEntityKinds)
        if (k.dxfName == name)
            return &k;
    return nullptr;
}

} // namespace

bool isCommonEntityKind(std::wstring_view dxfName) { return findKind(dxfName) != nullptr; }

bool isClassicEntityKind(std::wstring_view dxfName)
{
    const EntityKind* k = findKind(dxfName);
    return k && k->classic;
}

std::string_view dxfTokenText(KoDxfToken t)
{
    return kTokens[static_cast<std::size_t>(t)].text;
}

KoDxfOut::KoDxfOut(int precision) : m_precision(precision < 1 ? 1 : precision > 17 ? 17 : precision) {}

void KoDxfOut::line(std::string_view s)
{
    m_file.write(s.data(), s.size());
    m_file.write("\n", 1);
}

void KoDxfOut::groupCode(int code)
{
    char buf[16];
    int n = std::snprintf(buf, sizeof buf, "%3d\n", code);
    m_file.write(buf, static_cast<std::size_t>(n));
}

void KoDxfOut::string(int code, std::string_view utf8)
{
    groupCode(code);
    // A line break or another control character inside a value would end the line early.
    bool clean = true;
    for (unsigned char c : utf8)
        if (c < 0x20 || c == '^') {
            clean = false;
            break;
        }
    if (clean) {
        line(utf8);
        return;
    }
    m_line.clear();
    for (unsigned char c : utf8) {
        if (c == '^') {
            m_line += "^ ";
        } else if (c < 0x20) {
            m_line += '^';
            m_line += static_cast<char>(c + 0x40);
        } else {
            m_line += static_cast<char>(c);
        }
    }
    line(m_line);
}

void KoDxfOut::string(int code, std::wstring_view text)
{
    // Characters outside ASCII are written as \U+XXXX, which every reader decodes whatever its code page.
    m_line.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint32_t c = static_cast<std::uint32_t>(text[i]);
        if (c == '^') {
            m_line += "^ ";
        } else if (c < 0x20) {
            m_line += '^';
            m_line += static_cast<char>(c + 0x40);
        } else if (c < 0x80) {
            m_line += static_cast<char>(c);
        } else {
            auto hex = [this](std::uint32_t u) {
                char buf[12];
                std::snprintf(buf, sizeof buf, "\\U+%04X", static_cast<unsigned>(u & 0xFFFF));
                m_line += buf;
            };
            if (c > 0xFFFF && c <= 0x10FFFF) {
                c -= 0x10000;
                hex(0xD800 + (c >> 10));
                hex(0xDC00 + (c & 0x3FF));
            } else {
                hex(c > 0x10FFFF ? 0xFFFD : c);
            }
        }
    }
    groupCode(code);
    line(m_line);
}

void KoDxfOut::integer(int code, std::int64_t v)
{
    groupCode(code);
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    line(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

void KoDxfOut::real(int code, double v)
{
    groupCode(code);
    if (!std::isfinite(v))
        v = 0.0; // no reader accepts "nan" or "inf"
    if (v == 0.0)
        v = 0.0; // no "-0.0"
    char buf[48];
    auto r = std::to_chars(buf, buf + sizeof buf - 2, v, std::chars_format::general, m_precision);
    std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
    if (s.find_first_of(".e") == std::string_view::npos) {
        *r.ptr++ = '.';
        *r.ptr++ = '0';
        s = std::string_view(buf, static_cast<std::size_t>(r.ptr - buf));
    }
    line(s);
}

void KoDxfOut::point(int code, double x, double y, double z)
{
    real(code, x);
    real(code + 10, y);
    real(code + 20, z);
}

void KoDxfOut::hexHandle(int code, std::uint64_t h)
{
    groupCode(code);
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
    for (char* p = buf; p < r.ptr; ++p)
        if (*p >= 'a' && *p <= 'f')
            *p = static_cast<char>(*p - 'a' + 'A');
    line(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}

} // namespace kohost
