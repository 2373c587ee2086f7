// The one reader of command-line answers. Every request of the host (values, keywords,
// picks, selections, drags, menus, task dialogs) classifies a typed line here, so the
// terminal, a script and a test all speak the same grammar (see host/ed/README.md).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kohost {

// A keyword string as koedInitGet takes it: "Local1 Local2 _ Global1 Global2", or just
// the local keywords, which then serve as the global ones too.
class KoEdKeywordList {
public:
    KoEdKeywordList() = default;
    explicit KoEdKeywordList(std::wstring_view spec);

    bool empty() const { return m_local.empty(); }
    size_t size() const { return m_local.size(); }
    const std::wstring& local(size_t i) const { return m_local[i]; }
    const std::wstring& global(size_t i) const { return m_global[i]; }

    // The keyword the typed text names: the whole keyword or its capital letters, in any
    // case; "_WORD" names a global keyword. -1 when none does.
    int match(std::wstring_view typed) const;

    // The capital letters of a keyword ("eXit" -> "X"); the whole word when it has none.
    static std::wstring abbreviation(const std::wstring& keyword);

private:
    std::vector<std::wstring> m_local;
    std::vector<std::wstring> m_global;
};

// A "~name args" line: an event of the cursor, the keyboard or a dialog, not typed text.
struct KoEdEvent {
    std::wstring name; // lower case: "move", "key", "modeless", "dialog", ...
    std::wstring args; // the rest, trimmed
};

class KoEdInputParser {
public:
    KoEdInputParser() = default;
    explicit KoEdInputParser(std::wstring_view keywords) : m_keywords(keywords) {}

    const KoEdKeywordList& keywords() const { return m_keywords; }

    // What a line is before any request looks at its value.
    enum class Kind {
        kEmpty,   // an empty line: "none"
        kCancel,  // "^C", or a line with a cancel character (code 3)
        kEvent,   // "~name args"
        kKeyword, // one of the keywords
        kText,    // anything else: the request reads its value
    };
    struct Line {
        Kind kind = Kind::kEmpty;
        std::wstring text;   // the line without surrounding blanks
        int keyword = -1;    // the index when kKeyword
        KoEdEvent event;     // when kEvent
    };
    Line classify(std::wstring_view line) const;

    static bool parseEvent(std::wstring_view line, KoEdEvent& ev);
    static bool parseInteger(std::wstring_view text, int& v); // -32768..32767
    static bool parseReal(std::wstring_view text, double& v);
    // A length in any of the drawing's linear forms.
    static bool parseDistance(std::wstring_view text, double& v);
    // An angle as the user types it (units of AUNITS, from ANGBASE in ANGDIR); the result
    // is raw (radians counter-clockwise from east).
    static bool parseAngle(std::wstring_view text, double& raw);
    // "x,y", "x,y,z", "@dx,dy[,dz]", "@dist<angle", "dist<angle", "@" (the last point).
    // Relative forms start from last; a missing z is elevation (absolute) or 0 (relative).
    static bool parsePoint(std::wstring_view text, const double last[3], double elevation, double out[3]);

private:
    KoEdKeywordList m_keywords;
};

} // namespace kohost
