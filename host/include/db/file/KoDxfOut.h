// Text DXF output: group codes and values in the classic two-line form,
// written to a buffered file that replaces its target only when complete.
#pragma once

#include "db/file/KoDwgStream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kohost {

// The fixed words of the format; every structural line comes from this one table.
enum class KoDxfToken {
    kSection,
    kEndSection,
    kTablesSection,
    kBlocksSection,
    kEntitiesSection,
    kTable,
    kEndTable,
    kBlock,
    kEndBlock,
    kSequenceEnd,
    kEndOfFile,
    kViewportTable,
    kLinetypeTable,
    kLayerTable,
    kStyleTable,
    kViewTable,
    kUcsTable,
    kAppIdTable,
    kDimStyleTable,
    kPolyline,
    kVertex,
    kAttribute,
    kInsert,
    kActiveViewport,
    kContinuous,
    kLayerZero,
};
std::string_view dxfTokenText(KoDxfToken t);

// Entity kinds (by DXF name) that every drawing reader knows, so that their objects need no stand-in
// graphics in a drawing file.
bool isCommonEntityKind(std::wstring_view dxfName);
// Of those, the kinds the classic DXF form writes as they are.
bool isClassicEntityKind(std::wstring_view dxfName);

class KoDxfOut {
public:
    explicit KoDxfOut(int precision = 16);

    Kova::ErrorStatus open(const std::wstring& path) { return m_file.open(path); }
    Kova::ErrorStatus commit() { return m_file.commit(false); }

    void token(int code, KoDxfToken t) { string(code, dxfTokenText(t)); }
    // 0 <token>, for structure lines.
    void start(KoDxfToken t) { token(0, t); }
    void string(int code, std::string_view utf8);
    void string(int code, std::wstring_view text);
    void integer(int code, std::int64_t v);
    void real(int code, double v);
    // x, y, z at code, code + 10, code + 20.
    void point(int code, double x, double y, double z);
    void hexHandle(int code, std::uint64_t h);

private:
    void groupCode(int code);
    void line(std::string_view s);

    KoDwgOutFile m_file;
    int m_precision;
    std::string m_line;
};

} // namespace kohost
