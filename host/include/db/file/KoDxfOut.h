// Text DXF output: group codes and values in the classic two-line form, formatted straight into
// the buffers of a file that replaces its target only when complete.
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

// How many threads formatted the entities of the last DXF file written (0 before the first).
unsigned dxfLastThreads();

// Entity kinds (by DXF name) that every drawing reader knows, so that their objects need no stand-in
// graphics in a drawing file.
bool isCommonEntityKind(std::wstring_view dxfName);
// Of those, the kinds the classic DXF form writes as they are.
bool isClassicEntityKind(std::wstring_view dxfName);

class KoDxfOut {
public:
    // At 16 significant digits or more, every real is written in the shortest form that reads
    // back as the same double (17 digits where 16 would round it).
    explicit KoDxfOut(int precision = 16);

    Kova::ErrorStatus open(const std::wstring& path)
    {
        m_path = path;
        return m_file.open(path);
    }
    // Puts the file in place of the target. The file it replaces is let go on another thread:
    // dropping its pages costs as much as writing a few megabytes.
    Kova::ErrorStatus commit();

    // Lines go into memory rather than a file: a run formatted on another thread, which the file's
    // writer takes in its place among the lines.
    void toMemory() { m_memory = true; }
    // The run formatted so far and its size; the next one starts empty.
    void takeRun(KoDwgBytes& bytes, std::size_t& used);
    std::size_t runSize() const { return m_runUsed; }
    // A run taken from another writer, after the lines before it; `bytes` gets other room back.
    // A text file carries no checksum: the file's is left unmade.
    void writeRun(KoDwgBytes& bytes, std::size_t used) { m_file.writeSummed(bytes, used, 0); }
    // Lines made elsewhere, copied in.
    void raw(const char* text, std::size_t n) { m_file.write(text, n); }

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
    // Room for a line of at most n bytes, formatted in place in the file's buffer; a longer one
    // is made aside and copied.
    char* room(std::size_t n)
    {
        if (m_memory) {
            if (m_run.size() - m_runUsed < n)
                return runRoom(n);
            return m_start = reinterpret_cast<char*>(m_run.data() + m_runUsed);
        }
        if (n <= KoDwgOutFile::kRoomMax) {
            m_aside = false;
            m_start = reinterpret_cast<char*>(m_file.room(n));
        } else {
            m_aside = true;
            if (m_long.size() < n)
                m_long.resize(n);
            m_start = m_long.data();
        }
        return m_start;
    }
    void advance(char* end)
    {
        const auto n = static_cast<std::size_t>(end - m_start);
        if (m_memory)
            m_runUsed += n;
        else if (m_aside)
            m_file.write(m_start, n);
        else
            m_file.take(n);
    }
    char* runRoom(std::size_t n);
    static char* groupCode(char* p, int code);
    char* realText(char* p, double v) const;

    KoDwgOutFile m_file;
    std::wstring m_path;
    int m_precision;
    bool m_shortest;
    char* m_start = nullptr;
    bool m_aside = false;
    std::string m_long;
    bool m_memory = false;
    KoDwgBytes m_run;
    std::size_t m_runUsed = 0;
};

} // namespace kohost
