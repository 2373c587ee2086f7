/*
 * Compiles a filter given as a resbuf list into a tree of tests and groups, and evaluates that
 * tree against an object's group list. Compiler reads the list once: -4 words become groups or
 * relational operators, -3 starts an application test, and other codes become value tests, all
 * under a root that joins them with AND. matches() then evaluates from the root down. The tree
 * copies the values it needs, so the filter list can be freed after compile(), and a failed
 * compile keeps the earlier tree.
 */
#include "ed/select/KoEdSelFilter.h"

#include "KoText.h"
#include "ed/KoutWcMatch.h"

#include <cmath>

namespace kohost {

namespace {

enum class Op { kEq, kNe, kLt, kLe, kGt, kGe, kAny };

bool parseOp(const std::wstring& s, Op& op)
{
    static const struct {
        const wchar_t* text;
        Op op;
    } ops[] = {{L"=", Op::kEq},  {L"!=", Op::kNe}, {L"/=", Op::kNe}, {L"<>", Op::kNe}, {L"<", Op::kLt},
               {L"<=", Op::kLe}, {L">", Op::kGt},  {L">=", Op::kGe}, {L"*", Op::kAny}};
    // The whole text must match an entry, so <= cannot be taken for < and the order of the table
    // does not matter.
    for (const auto& o : ops)
        if (s == o.text) {
            op = o.op;
            return true;
        }
    return false;
}

std::wstring trim(const std::wstring& s)
{
    size_t b = s.find_first_not_of(L" \t");
    if (b == std::wstring::npos)
        return {};
    // The length counts both end positions: two blanks, ab and one blank give b = 2 and a last
    // position of 3, so 3 - 2 + 1 = 2 characters.
    return s.substr(b, s.find_last_not_of(L" \t") - b + 1);
}

// Group 0 can appear under two codes. Mapping both to 0 lets a type test match whichever of them
// the filter or the data uses.
int groupCode(const resbuf* rb)
{
    return rb->restype == KoRt::kDxf0 ? 0 : rb->restype;
}

bool compareNum(double a, double b, Op op)
{
    // Relative for large values and absolute below 1: numbers near 1e6 may differ by 1e-4 and
    // still be equal, numbers near 0.5 by 1e-10. All operators use the same margin, so values that
    // count as equal are neither less nor greater.
    const double tol = 1e-10 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
    switch (op) {
    case Op::kEq:
        return std::fabs(a - b) <= tol;
    case Op::kNe:
        return std::fabs(a - b) > tol;
    case Op::kLt:
        return a < b - tol;
    case Op::kLe:
        return a <= b + tol;
    case Op::kGt:
        return a > b + tol;
    case Op::kGe:
        return a >= b - tol;
    case Op::kAny:
        return true;
    }
    return false;
}

double numberOf(const resbuf* rb)
{
    switch (koutValueKind(rb->restype)) {
    case KoRbKind::kReal:
        return rb->resval.rreal;
    case KoRbKind::kShort:
        return rb->resval.rint;
    case KoRbKind::kLong:
        return rb->resval.rlong;
    case KoRbKind::kLong64:
        return static_cast<double>(rb->resval.mnLong64);
    default:
        return 0;
    }
}

bool defaultMatcher(const std::wstring& text, const std::wstring& pattern)
{
    return koutWcMatchEx(text.c_str(), pattern.c_str(), true) == KoRes::kNorm;
}

} // namespace

// One struct serves all kinds, and kind tells which fields count. Compiler::checkArity()
// guarantees one child for kNot and two for kXor, which eval() indexes without checking.
struct KoEdSelFilter::Node {
    enum Kind { kAnd, kOr, kNot, kXor, kTest, kXdata } kind = kAnd;
    std::vector<std::unique_ptr<Node>> children;
    // kTest: one test of a group code.
    int code = 0;
    KoRbKind valueKind = KoRbKind::kNone;
    // One operator for each coordinate of a point. The other value kinds read ops[0] alone.
    Op ops[3] = {Op::kEq, Op::kEq, Op::kEq};
    double number = 0;
    double point[3] = {0, 0, 0};
    std::wstring text;
    std::int64_t name[2] = {0, 0};
    // kXdata: application name patterns.
    std::vector<std::wstring> apps;

    bool eval(const resbuf* data, Matcher m) const
    {
        switch (kind) {
        case kAnd:
            for (const auto& c : children)
                if (!c->eval(data, m))
                    return false;
            return true;
        case kOr:
            for (const auto& c : children)
                if (c->eval(data, m))
                    return true;
            return false;
        case kNot:
            return !children[0]->eval(data, m);
        case kXor:
            return children[0]->eval(data, m) != children[1]->eval(data, m);
        case kXdata:
            return evalXdata(data, m);
        case kTest:
            return evalTest(data, m);
        }
        return false;
    }

    bool evalXdata(const resbuf* data, Matcher m) const
    {
        // Every pattern must match some application name of the object, but one name can satisfy
        // several patterns.
        for (const std::wstring& app : apps) {
            bool found = false;
            for (const resbuf* rb = data; rb && !found; rb = rb->rbnext)
                if (rb->restype == 1001 && rb->resval.rstring && m(rb->resval.rstring, app))
                    found = true;
            if (!found)
                return false;
        }
        return true;
    }

    bool evalTest(const resbuf* data, Matcher m) const
    {
        // For values other than points, * holds without reading the data, even when the group is
        // absent. Points go on to the loop because each coordinate has its own operator: *,*,=
        // must still compare z.
        if (ops[0] == Op::kAny && valueKind != KoRbKind::kPoint)
            return true;
        // A code can occur several times and one match is enough. This applies to != as well: an
        // object with 70 = 1 and 70 = 2 passes a test for 70 != 1 through the second group.
        for (const resbuf* rb = data; rb; rb = rb->rbnext) {
            if (groupCode(rb) != code)
                continue;
            if (valueMatches(rb, m))
                return true;
        }
        // "not equal" holds for an object that has no such group at all.
        return ops[0] == Op::kNe && valueKind != KoRbKind::kPoint && !has(data);
    }

    bool has(const resbuf* data) const
    {
        for (const resbuf* rb = data; rb; rb = rb->rbnext)
            if (groupCode(rb) == code)
                return true;
        return false;
    }

    bool valueMatches(const resbuf* rb, Matcher m) const
    {
        switch (valueKind) {
        case KoRbKind::kString: {
            if (koutValueKind(rb->restype) != KoRbKind::kString || !rb->resval.rstring)
                return false;
            bool hit = m(rb->resval.rstring, text);
            return ops[0] == Op::kNe ? !hit : hit;
        }
        case KoRbKind::kPoint:
            if (koutValueKind(rb->restype) != KoRbKind::kPoint)
                return false;
            // Each coordinate must hold under its own operator: >=,>=,* with the point (1,1,0)
            // accepts (2,3,9) but not (2,0,9).
            for (int i = 0; i < 3; ++i)
                if (!compareNum(rb->resval.rpoint[i], point[i], ops[i]))
                    return false;
            return true;
        case KoRbKind::kName:
        case KoRbKind::kBinary:
            if (koutValueKind(rb->restype) != KoRbKind::kName)
                return false;
            // A name is equal when both halves are. Comparing that result with the wanted one
            // turns it round for !=.
            return (rb->resval.rlname[0] == name[0] && rb->resval.rlname[1] == name[1]) ==
                   (ops[0] != Op::kNe);
        default:
            return compareNum(numberOf(rb), number, ops[0]);
        }
    }
};

namespace {

using Node = KoEdSelFilter::Node;

class Compiler {
public:
    explicit Compiler(const resbuf* rb) : m_rb(rb) {}

    std::unique_ptr<Node> run(std::wstring& error)
    {
        auto root = std::make_unique<Node>();
        root->kind = Node::kAnd;
        if (!items(*root, L"", error))
            return nullptr;
        return root;
    }

private:
    // Reads items into parent until the closing word (empty: the end of the list).
    bool items(Node& parent, const std::wstring& closing, std::wstring& error)
    {
        // Each branch moves m_rb past what it consumed, a closing word included, so the outer call
        // goes on right behind the group.
        while (m_rb) {
            if (m_rb->restype == -4) {
                // Trimmed and in upper case, so "<or " opens the same group as "<OR".
                std::wstring w = m_rb->resval.rstring ? toUpper(trim(m_rb->resval.rstring)) : L"";
                // Comes before the operators because both can begin with <. "<OR" has a known
                // group word after the bracket, while "<=" has none and falls through to be read
                // as an operator.
                if (w.size() > 1 && w[0] == L'<' && groupKind(w.substr(1)) >= 0) {
                    // Compiling, evaluating and freeing recurse once per group.
                    if (m_depth >= kMaxGroupDepth) {
                        error = L"groups nested too deeply";
                        return false;
                    }
                    m_rb = m_rb->rbnext;
                    ++m_depth;
                    auto g = std::make_unique<Node>();
                    g->kind = static_cast<Node::Kind>(groupKind(w.substr(1)));
                    // The expected closing word is made from the opening one, so a group begun
                    // with <OR must end with OR>.
                    if (!items(*g, w.substr(1) + L">", error))
                        return false;
                    // Reached only on success. An error ends the whole compile, so the count is
                    // not needed after one.
                    --m_depth;
                    if (!checkArity(*g, w.substr(1), error))
                        return false;
                    parent.children.push_back(std::move(g));
                    continue;
                }
                if (w.size() > 1 && w.back() == L'>' && groupKind(w.substr(0, w.size() - 1)) >= 0) {
                    // Catches groups closed in the wrong order and also a stray closing word at
                    // the top level, where closing is empty.
                    if (w != closing) {
                        error = L"unexpected \"" + w + L"\"";
                        return false;
                    }
                    m_rb = m_rb->rbnext;
                    return true;
                }
                // A relational operator for the next test.
                std::wstring opText = m_rb->resval.rstring ? trim(m_rb->resval.rstring) : L"";
                m_rb = m_rb->rbnext;
                // An operator applies to the one test right behind it. It cannot be put before a
                // group, another operator or an extended data test.
                if (!m_rb || m_rb->restype == -4 || m_rb->restype == -3) {
                    error = L"operator \"" + opText + L"\" has no test";
                    return false;
                }
                auto t = test(error);
                if (!t || !applyOps(*t, opText, error))
                    return false;
                parent.children.push_back(std::move(t));
                continue;
            }
            if (m_rb->restype == -3) {
                auto x = std::make_unique<Node>();
                x->kind = Node::kXdata;
                // Takes the run of application names and stops at the first other code, which the
                // outer loop then reads as the next item.
                for (m_rb = m_rb->rbnext; m_rb && m_rb->restype == 1001; m_rb = m_rb->rbnext)
                    x->apps.push_back(m_rb->resval.rstring ? m_rb->resval.rstring : L"");
                if (x->apps.empty()) {
                    error = L"extended data test without application";
                    return false;
                }
                parent.children.push_back(std::move(x));
                continue;
            }
            auto t = test(error);
            if (!t)
                return false;
            parent.children.push_back(std::move(t));
        }
        if (!closing.empty()) {
            error = L"missing \"" + closing + L"\"";
            return false;
        }
        return true;
    }

    // Returns a Node::Kind as a number so that -1 can stand for a word that names no group. The
    // caller casts it back.
    static int groupKind(const std::wstring& w)
    {
        if (w == L"AND")
            return Node::kAnd;
        if (w == L"OR")
            return Node::kOr;
        if (w == L"NOT")
            return Node::kNot;
        if (w == L"XOR")
            return Node::kXor;
        return -1;
    }

    static bool checkArity(const Node& g, const std::wstring& word, std::wstring& error)
    {
        size_t n = g.children.size();
        // Two tests inside <NOT are an error and are not joined by an implied AND. AND and OR
        // accept a single operand but not an empty group.
        bool ok = g.kind == Node::kNot ? n == 1 : g.kind == Node::kXor ? n == 2 : n >= 1;
        if (!ok)
            error = L"wrong number of operands in \"<" + word + L"\"";
        return ok;
    }

    std::unique_ptr<Node> test(std::wstring& error)
    {
        const resbuf* rb = m_rb;
        m_rb = m_rb->rbnext;
        auto t = std::make_unique<Node>();
        t->kind = Node::kTest;
        t->code = groupCode(rb);
        t->valueKind = koutValueKind(rb->restype);
        switch (t->valueKind) {
        case KoRbKind::kString:
            t->text = rb->resval.rstring ? rb->resval.rstring : L"";
            break;
        case KoRbKind::kPoint:
            for (int i = 0; i < 3; ++i)
                t->point[i] = rb->resval.rpoint[i];
            break;
        case KoRbKind::kName:
            t->name[0] = rb->resval.rlname[0];
            t->name[1] = rb->resval.rlname[1];
            break;
        case KoRbKind::kNone:
        case KoRbKind::kBinary:
            error = L"group " + std::to_wstring(rb->restype) + L" cannot be tested";
            return nullptr;
        default:
            // All numeric kinds are held as double, the form in which valueMatches() compares
            // them.
            t->number = numberOf(rb);
        }
        return t;
    }

    static bool applyOps(Node& t, const std::wstring& text, std::wstring& error)
    {
        // Splits the text at commas. One operator is copied to all three places, and three go to
        // x, y and z in turn, which only a point accepts. Any other number of parts is an error,
        // so >,> fails.
        std::vector<std::wstring> parts;
        size_t start = 0;
        for (size_t comma; (comma = text.find(L',', start)) != std::wstring::npos; start = comma + 1)
            parts.push_back(trim(text.substr(start, comma - start)));
        parts.push_back(trim(text.substr(start)));
        bool ok = parts.size() == 1 || (parts.size() == 3 && t.valueKind == KoRbKind::kPoint);
        for (size_t i = 0; ok && i < 3; ++i)
            ok = parseOp(parts[parts.size() == 1 ? 0 : i], t.ops[i]);
        // Strings are matched against a pattern, which gives yes or no but no order, so < and its
        // relatives are refused.
        if (ok && t.valueKind == KoRbKind::kString)
            ok = t.ops[0] == Op::kEq || t.ops[0] == Op::kNe || t.ops[0] == Op::kAny;
        if (!ok)
            error = L"operator \"" + text + L"\" does not apply to group " + std::to_wstring(t.code);
        return ok;
    }

    static constexpr int kMaxGroupDepth = 1000;
    const resbuf* m_rb;
    int m_depth = 0;
};

} // namespace

// These are defaulted here, after the definition of Node, because destroying the tree through a
// unique_ptr needs the complete type.
KoEdSelFilter::KoEdSelFilter() = default;
KoEdSelFilter::~KoEdSelFilter() = default;
KoEdSelFilter::KoEdSelFilter(KoEdSelFilter&&) noexcept = default;
KoEdSelFilter& KoEdSelFilter::operator=(KoEdSelFilter&&) noexcept = default;

bool KoEdSelFilter::compile(const resbuf* filter, std::wstring* error)
{
    std::wstring why;
    // A null filter is valid and compiles to a root without children, which matches everything.
    auto root = Compiler(filter).run(why);
    if (!root) {
        if (error)
            *error = why;
        return false;
    }
    m_root = std::move(root);
    return true;
}

// True before the first successful compile as well as for a filter without tests.
bool KoEdSelFilter::isEmpty() const
{
    return !m_root || m_root->children.empty();
}

bool KoEdSelFilter::matches(const resbuf* data, Matcher matcher) const
{
    // Passes before data is looked at, so data may be null when the filter is empty.
    if (isEmpty())
        return true;
    // The matcher compares strings and application names with the filter's patterns. A null one
    // selects defaultMatcher().
    return m_root->eval(data, matcher ? matcher : defaultMatcher);
}

} // namespace kohost
