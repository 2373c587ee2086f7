#include "ed/KoEdScript.h"

#include "KoHost.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocState.h"
#include "ap/KoApDocument.h"
#include "db/KoDbDatabase.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEdUnits.h"
#include "ed/KoEditor.h"
#include "ed/KoutPrintf.h"
#include "rx/KoRxDynamicLinker.h"
#include "rx/KoRxSystem.h"

#include <climits>
#include <cwctype>
#include <memory>
#include <vector>
#include <map>
#include <stdexcept>

namespace kohost {

namespace {

// Symbols and external functions of one document.
struct ScriptDocArea : KoHostArea {
    std::map<std::wstring, short> functions;
    std::map<std::wstring, resbuf*> symbols;
    ~ScriptDocArea() override
    {
        for (auto& [k, v] : symbols)
            koutRelRb(v);
    }
};

// The call in progress, and what serves a session without documents.
struct ScriptArea : KoHostArea {
    ScriptDocArea noDocument;
    KoScriptDispatcher dispatcher;
    int fcode = KoRes::kError;
    resbuf* args = nullptr;
    resbuf* result = nullptr;
    bool answered = false;
};

ScriptArea& sa() { return KoHost::instance().area<ScriptArea>(); }

// The numbers handed out for object ids. An id is kept as its entity name (handle and the
// drawing's serial number), never as a pointer: the address of a closed drawing may be reused by
// a newer one, whose objects must not answer to the old numbers.
struct ScriptIdArea : KoHostArea {
    using Name = std::pair<std::int64_t, std::int64_t>;
    std::vector<Name> entries; // number n is entries[n - 1]
    std::map<Name, std::int32_t> numbers;
};

ScriptDocArea& docArea()
{
    KoApDocument* doc = curDoc();
    return doc ? doc->area<ScriptDocArea>() : sa().noDocument;
}

struct ScriptError : std::runtime_error {
    std::wstring text;
    explicit ScriptError(std::wstring t) : std::runtime_error("script"), text(std::move(t)) {}
};

// ---- reading ----

struct Node {
    enum Kind { kList, kSym, kStr, kInt, kReal, kQuote } kind = kList;
    std::wstring text;
    long long i = 0;
    double r = 0;
    std::vector<Node> kids;
};

// Reading, evaluating and freeing a list all recurse once per level: deeper text would end
// the program on its stack rather than in an error.
constexpr int kMaxNesting = 1000;

class Reader {
public:
    explicit Reader(const std::wstring& s) : m_s(s) {}

    Node read()
    {
        skip();
        if (m_p >= m_s.size())
            throw ScriptError(L"malformed list on input");
        struct Level {
            int& depth;
            explicit Level(int& d) : depth(d)
            {
                if (++depth > kMaxNesting)
                    throw ScriptError(L"lists nested too deeply on input");
            }
            ~Level() { --depth; }
        } level(m_depth);
        wchar_t c = m_s[m_p];
        if (c == L'(') {
            ++m_p;
            Node n;
            n.kind = Node::kList;
            while (true) {
                skip();
                if (m_p >= m_s.size())
                    throw ScriptError(L"malformed list on input");
                if (m_s[m_p] == L')') {
                    ++m_p;
                    return n;
                }
                n.kids.push_back(read());
            }
        }
        if (c == L')')
            throw ScriptError(L"extra right paren on input");
        if (c == L'\'') {
            ++m_p;
            Node n;
            n.kind = Node::kQuote;
            n.kids.push_back(read());
            return n;
        }
        if (c == L'"')
            return readString();
        return readAtom();
    }

    bool atEnd()
    {
        skip();
        return m_p >= m_s.size();
    }

private:
    void skip()
    {
        while (m_p < m_s.size()) {
            if (std::iswspace(m_s[m_p])) {
                ++m_p;
            } else if (m_s[m_p] == L';') {
                while (m_p < m_s.size() && m_s[m_p] != L'\n')
                    ++m_p;
            } else {
                break;
            }
        }
    }

    Node readString()
    {
        ++m_p;
        Node n;
        n.kind = Node::kStr;
        while (m_p < m_s.size() && m_s[m_p] != L'"') {
            wchar_t c = m_s[m_p++];
            if (c == L'\\' && m_p < m_s.size()) {
                wchar_t e = m_s[m_p++];
                switch (e) {
                case L'n':
                    c = L'\n';
                    break;
                case L't':
                    c = L'\t';
                    break;
                case L'r':
                    c = L'\r';
                    break;
                case L'e':
                    c = L'\x1b';
                    break;
                default:
                    c = e; // \\ and \" and any other character stand for themselves
                    break;
                }
            }
            n.text += c;
        }
        if (m_p >= m_s.size())
            throw ScriptError(L"malformed string on input");
        ++m_p;
        return n;
    }

    Node readAtom()
    {
        size_t start = m_p;
        while (m_p < m_s.size() && !std::iswspace(m_s[m_p]) && m_s[m_p] != L'(' && m_s[m_p] != L')' &&
               m_s[m_p] != L'\'' && m_s[m_p] != L'"' && m_s[m_p] != L';')
            ++m_p;
        Node n;
        n.text = m_s.substr(start, m_p - start);
        std::wstring_view t = n.text;
        size_t digits = (t.size() > 1 && (t[0] == L'-' || t[0] == L'+')) ? 1 : 0;
        bool integer = digits < t.size();
        for (size_t k = digits; k < t.size(); ++k)
            integer = integer && std::iswdigit(t[k]);
        if (integer && t.size() < 12) {
            n.kind = Node::kInt;
            n.i = std::stoll(n.text);
            if (n.i >= -2147483648LL && n.i <= 2147483647LL)
                return n;
        }
        if (parseNumber(t, n.r)) {
            n.kind = Node::kReal;
            return n;
        }
        n.kind = Node::kSym;
        n.text = toUpper(n.text);
        return n;
    }

    const std::wstring& m_s;
    size_t m_p = 0;
    int m_depth = 0;
};

// ---- values: resbuf chains holding one value each ----

resbuf* atom(short type)
{
    resbuf* rb = koutNewRb(type);
    if (!rb)
        throw ScriptError(L"out of memory");
    return rb;
}

resbuf* nil() { return atom(KoRt::kNil); }

resbuf* fromNode(const Node& n);

bool isNumber(const resbuf* rb)
{
    return rb && !rb->rbnext && (rb->restype == KoRt::kShort || rb->restype == KoRt::kLong || rb->restype == KoRt::kReal);
}

double numberOf(const resbuf* rb)
{
    return rb->restype == KoRt::kReal ? rb->resval.rreal
           : rb->restype == KoRt::kShort ? rb->resval.rint
                                         : rb->resval.rlong;
}

// A list of values: two or three numbers make a point, as the host passes them on.
resbuf* makeList(std::vector<resbuf*> items)
{
    if (items.empty())
        return nil();
    if ((items.size() == 2 || items.size() == 3) &&
        std::all_of(items.begin(), items.end(), [](resbuf* v) { return isNumber(v); })) {
        resbuf* pt = atom(items.size() == 2 ? KoRt::kPoint : KoRt::kPoint3d);
        for (size_t k = 0; k < 3; ++k)
            pt->resval.rpoint[k] = k < items.size() ? numberOf(items[k]) : 0.0;
        for (resbuf* v : items)
            koutRelRb(v);
        return pt;
    }
    resbuf* head = atom(KoRt::kListBegin);
    resbuf* tail = head;
    for (resbuf* v : items) {
        tail->rbnext = v;
        tail = koutLastRb(v);
    }
    tail->rbnext = atom(KoRt::kListEnd);
    return head;
}

resbuf* literal(const Node& n)
{
    if (n.kind == Node::kList) {
        std::vector<resbuf*> items;
        try {
            for (const Node& k : n.kids)
                items.push_back(literal(k));
        } catch (...) {
            for (resbuf* v : items)
                koutRelRb(v);
            throw;
        }
        return makeList(std::move(items));
    }
    if (n.kind == Node::kSym && n.text != L"NIL" && n.text != L"T")
        throw ScriptError(L"a quoted symbol is not a value here: " + n.text);
    return fromNode(n);
}

resbuf* fromNode(const Node& n)
{
    switch (n.kind) {
    case Node::kInt: {
        if (n.i >= -32768 && n.i <= 32767) {
            resbuf* rb = atom(KoRt::kShort);
            rb->resval.rint = static_cast<short>(n.i);
            return rb;
        }
        resbuf* rb = atom(KoRt::kLong);
        rb->resval.rlong = static_cast<std::int32_t>(n.i);
        return rb;
    }
    case Node::kReal: {
        resbuf* rb = atom(KoRt::kReal);
        rb->resval.rreal = n.r;
        return rb;
    }
    case Node::kStr: {
        resbuf* rb = atom(KoRt::kStr);
        rb->resval.rstring = koutNewString(n.text.c_str());
        return rb;
    }
    case Node::kSym:
        if (n.text == L"NIL")
            return nil();
        if (n.text == L"T")
            return atom(KoRt::kT);
        {
            auto& syms = docArea().symbols;
            auto it = syms.find(n.text);
            return it == syms.end() ? nil() : koutCopyRb(it->second);
        }
    case Node::kQuote:
        return literal(n.kids.at(0));
    case Node::kList:
        break;
    }
    return nil();
}

resbuf* eval(const Node& n);

resbuf* callExternal(const std::wstring& name, short fcode, const std::vector<Node>& argNodes)
{
    resbuf* args = nullptr;
    resbuf** tail = &args;
    try {
        for (const Node& a : argNodes) {
            resbuf* v = eval(a);
            *tail = v;
            tail = &koutLastRb(v)->rbnext;
        }
    } catch (...) {
        koutRelRb(args);
        throw;
    }
    ScriptArea& s = sa();
    // The call before is back however this one ends: a function that throws leaves no call open.
    struct Outer {
        ScriptArea& s;
        int fcode;
        resbuf* args;
        resbuf* result;
        bool answered;
        ~Outer()
        {
            s.fcode = fcode;
            s.args = args;
            s.result = result;
            s.answered = answered;
        }
    } outer{s, s.fcode, s.args, s.result, s.answered};
    s.fcode = fcode;
    s.args = args;
    s.result = nullptr;
    s.answered = false;
    try {
        bool handled = s.dispatcher && s.dispatcher(fcode);
        if (!handled) {
            KoRxDynamicLinker* dl = korxDynamicLinker();
            for (const std::wstring& m : dl->loadedModules()) {
                if (void* id = dl->appIdOf(m.c_str()))
                    dl->sendMessage(id, KoRx::kInvkSubrMsg, nullptr);
                if (s.answered)
                    break;
            }
        }
    } catch (...) {
        koutRelRb(s.result);
        koutRelRb(s.args);
        throw;
    }
    resbuf* result = s.result ? s.result : nil();
    koutRelRb(s.args);
    (void)name;
    return result;
}

// (getvar "NAME") gives the value, nil for no such variable; (setvar "NAME" value) sets and gives it.
resbuf* variable(const Node& n, bool set)
{
    const wchar_t* fn = set ? L"SETVAR" : L"GETVAR";
    if (n.kids.size() != (set ? 3u : 2u))
        throw ScriptError(std::wstring(L"bad argument count: ") + fn);
    std::unique_ptr<resbuf, decltype(&koutRelRb)> name(eval(n.kids[1]), koutRelRb);
    if (name->restype != KoRt::kStr || name->rbnext || !name->resval.rstring)
        throw ScriptError(std::wstring(L"bad argument type: stringp, in ") + fn);
    const std::wstring var = name->resval.rstring;
    if (!set) {
        resbuf* v = atom(KoRt::kNone);
        if (koedGetVar(var.c_str(), v) != KoRes::kNorm) {
            koutRelRb(v);
            return nil();
        }
        return v;
    }
    resbuf* v = eval(n.kids[2]);
    if (v->rbnext || koedSetVar(var.c_str(), v) != KoRes::kNorm) {
        koutRelRb(v);
        throw ScriptError(L"variable setting rejected: " + toUpper(var));
    }
    return v;
}

resbuf* eval(const Node& n)
{
    if (n.kind != Node::kList)
        return fromNode(n);
    if (n.kids.empty())
        return nil();
    const Node& head = n.kids[0];
    if (head.kind != Node::kSym)
        throw ScriptError(L"bad function: " + head.text);
    const std::wstring& f = head.text;
    if (f == L"QUOTE") {
        if (n.kids.size() != 2)
            throw ScriptError(L"bad argument count: QUOTE");
        return literal(n.kids[1]);
    }
    if (f == L"SETQ") {
        if (n.kids.size() < 3 || n.kids.size() % 2 == 0)
            throw ScriptError(L"bad argument count: SETQ");
        // The value of the pair before an error is dropped with it.
        resbuf* last = nullptr;
        try {
            for (size_t k = 1; k + 1 < n.kids.size(); k += 2) {
                if (n.kids[k].kind != Node::kSym || n.kids[k].text == L"NIL" || n.kids[k].text == L"T")
                    throw ScriptError(L"bad argument type: symbolp " + n.kids[k].text);
                resbuf* v = eval(n.kids[k + 1]);
                koedPutSym(n.kids[k].text.c_str(), v);
                koutRelRb(last);
                last = v;
            }
        } catch (...) {
            koutRelRb(last);
            throw;
        }
        return last;
    }
    if (f == L"LIST") {
        std::vector<resbuf*> items;
        try {
            for (size_t k = 1; k < n.kids.size(); ++k)
                items.push_back(eval(n.kids[k]));
        } catch (...) {
            for (resbuf* v : items)
                koutRelRb(v);
            throw;
        }
        return makeList(std::move(items));
    }
    if (f == L"GETVAR" || f == L"SETVAR")
        return variable(n, f == L"SETVAR");
    auto& fns = docArea().functions;
    auto it = fns.find(f);
    if (it == fns.end())
        throw ScriptError(L"no function definition: " + f);
    return callExternal(f, it->second, std::vector<Node>(n.kids.begin() + 1, n.kids.end()));
}

std::wstring realText(double v)
{
    std::wstring s = formatWide(L"%.6g", v);
    if (s.find_first_of(L".eEn") == std::wstring::npos)
        s += L".0";
    return s;
}

void setResult(resbuf* rb)
{
    ScriptArea& s = sa();
    koutRelRb(s.result);
    s.result = rb;
    s.answered = true;
}

} // namespace

void setScriptDispatcher(KoScriptDispatcher fn) { sa().dispatcher = std::move(fn); }

std::wstring scriptValueText(const resbuf* rb)
{
    std::wstring out;
    int depth = 0;
    for (; rb; rb = rb->rbnext) {
        std::wstring item;
        switch (rb->restype) {
        case KoRt::kListBegin:
            if (!out.empty() && out.back() != L'(')
                out += L' ';
            out += L'(';
            ++depth;
            continue;
        case KoRt::kListEnd:
            out += L')';
            --depth;
            continue;
        case KoRt::kShort:
            item = std::to_wstring(rb->resval.rint);
            break;
        case KoRt::kLong:
            item = std::to_wstring(rb->resval.rlong);
            break;
        case KoRt::kReal:
        case KoRt::kAngle:
        case KoRt::kOrient:
            item = realText(rb->resval.rreal);
            break;
        case KoRt::kPoint:
            item = L"(" + realText(rb->resval.rpoint[0]) + L" " + realText(rb->resval.rpoint[1]) + L")";
            break;
        case KoRt::kPoint3d:
            item = L"(" + realText(rb->resval.rpoint[0]) + L" " + realText(rb->resval.rpoint[1]) + L" " +
                   realText(rb->resval.rpoint[2]) + L")";
            break;
        case KoRt::kStr: {
            item = L"\"";
            for (const wchar_t* p = rb->resval.rstring ? rb->resval.rstring : L""; *p; ++p) {
                if (*p == L'"' || *p == L'\\')
                    item += L'\\';
                if (*p == L'\n')
                    item += L"\\n";
                else
                    item += *p;
            }
            item += L"\"";
            break;
        }
        case KoRt::kT:
            item = L"T";
            break;
        case KoRt::kNil:
            item = L"nil";
            break;
        case KoRt::kVoid:
            continue;
        case KoRt::kEName:
            item = formatWide(L"<Entity name: %llx>", static_cast<unsigned long long>(rb->resval.rlname[0]));
            break;
        default:
            item = L"<" + std::to_wstring(rb->restype) + L">";
            break;
        }
        if (!out.empty() && out.back() != L'(')
            out += L' ';
        out += item;
        if (depth == 0)
            break;
    }
    return out;
}

namespace {
// Runs f; false, with the text, when it fails by a script error or by the exception of a module's
// function (which fails its expression as a command that throws fails). The host's abort travels on
// to whoever intercepts it.
template <class F> bool runAsScript(std::wstring& error, F&& f)
{
    try {
        f();
        return true;
    } catch (const ScriptError& e) {
        error = e.text;
    } catch (const KoHostAbort&) {
        throw;
    } catch (const std::exception& e) {
        error = fromUtf8(e.what());
    }
    return false;
}
} // namespace

resbuf* evaluateScript(const std::wstring& text, std::wstring& error)
{
    resbuf* v = nullptr;
    runAsScript(error, [&] {
        Reader r(text);
        Node n = r.read();
        if (!r.atEnd())
            throw ScriptError(L"extra input after the expression");
        v = eval(n);
    });
    return v;
}

bool evaluateScriptLine(const std::wstring& text)
{
    KoApDocument* doc = curDoc();
    KoApDocState* st = doc ? &doc->state() : nullptr;
    fireEditor([&](KoEditorReactor* r) { r->lispWillStart(text.c_str()); });
    if (st)
        ++st->lispDepth;
    // Also when the host's abort passes through: left counted, the document would never be quiet.
    struct Evaluating {
        KoApDocument* doc;
        KoApDocState* st;
        ~Evaluating()
        {
            if (st && kodocManager()->isOpen(doc))
                --st->lispDepth;
        }
    };
    std::wstring error;
    resbuf* v = nullptr;
    {
        const Evaluating evaluating{doc, st};
        v = evaluateScript(text, error);
    }
    if (!v) {
        koutPrintf(L"\n; error: %s\n", error.c_str());
        fireEditor([](KoEditorReactor* r) { r->lispCancelled(); });
        return false;
    }
    std::wstring shown = scriptValueText(v);
    koutRelRb(v);
    if (!shown.empty())
        koutPrintf(L"\n%s\n", shown.c_str());
    fireEditor([](KoEditorReactor* r) { r->lispEnded(); });
    return true;
}

bool hasScriptCommand(const std::wstring& name)
{
    return docArea().functions.count(L"C:" + toUpper(name)) != 0;
}

bool runScriptCommand(const std::wstring& name)
{
    auto& fns = docArea().functions;
    auto it = fns.find(L"C:" + toUpper(name));
    if (it == fns.end())
        return false;
    resbuf* v = nullptr;
    std::wstring error;
    if (!runAsScript(error, [&] { v = callExternal(it->first, it->second, {}); })) {
        koutPrintf(L"\n; error: %s\n", error.c_str());
        return true;
    }
    koutRelRb(v);
    return true;
}

} // namespace kohost

using namespace kohost;

int koedDefun(const wchar_t* sname, short funcno)
{
    if (!sname || !*sname || funcno < 0)
        return KoRes::kError;
    docArea().functions[toUpper(sname)] = funcno;
    return KoRes::kNorm;
}

int koedUndef(const wchar_t* sname, short funcno)
{
    if (!sname)
        return KoRes::kError;
    auto& fns = docArea().functions;
    auto it = fns.find(toUpper(sname));
    if (it == fns.end() || it->second != funcno)
        return KoRes::kError;
    fns.erase(it);
    return KoRes::kNorm;
}

int koedGetFunCode() { return KoHost::instance().area<ScriptArea>().fcode; }

resbuf* koedGetArgs() { return sa().args; }

int koedRetVal(const resbuf* rbuf)
{
    if (!rbuf)
        return koedRetNil();
    resbuf* copy = koutCopyRb(rbuf);
    // Only the first value counts.
    koutRelRb(copy->rbnext);
    copy->rbnext = nullptr;
    setResult(copy);
    return KoRes::kNorm;
}

int koedRetList(const resbuf* rbuf)
{
    if (!rbuf)
        return koedRetNil();
    resbuf* head = koutNewRb(KoRt::kListBegin);
    head->rbnext = koutCopyRb(rbuf);
    koutLastRb(head)->rbnext = koutNewRb(KoRt::kListEnd);
    setResult(head);
    return KoRes::kNorm;
}

int koedRetNil()
{
    setResult(koutNewRb(KoRt::kNil));
    return KoRes::kNorm;
}

int koedRetT()
{
    setResult(koutNewRb(KoRt::kT));
    return KoRes::kNorm;
}

int koedRetVoid()
{
    setResult(koutNewRb(KoRt::kVoid));
    return KoRes::kNorm;
}

int koedRetInt(int ival)
{
    resbuf* rb;
    if (ival >= -32768 && ival <= 32767) {
        rb = koutNewRb(KoRt::kShort);
        rb->resval.rint = static_cast<short>(ival);
    } else {
        rb = koutNewRb(KoRt::kLong);
        rb->resval.rlong = ival;
    }
    setResult(rb);
    return KoRes::kNorm;
}

int koedRetReal(double rval)
{
    resbuf* rb = koutNewRb(KoRt::kReal);
    rb->resval.rreal = rval;
    setResult(rb);
    return KoRes::kNorm;
}

int koedRetStr(const wchar_t* s)
{
    resbuf* rb = koutNewRb(KoRt::kStr);
    rb->resval.rstring = koutNewString(s ? s : L"");
    setResult(rb);
    return KoRes::kNorm;
}

int koedRetPoint(const kods_point pt)
{
    if (!pt)
        return KoRes::kError;
    resbuf* rb = koutNewRb(KoRt::kPoint3d);
    for (int k = 0; k < 3; ++k)
        rb->resval.rpoint[k] = pt[k];
    setResult(rb);
    return KoRes::kNorm;
}

int koedRetName(const kods_name aname, int type)
{
    if (!aname || (type != KoRt::kEName && type != KoRt::kPickSet))
        return KoRes::kError;
    resbuf* rb = koutNewRb(type);
    rb->resval.rlname[0] = aname[0];
    rb->resval.rlname[1] = aname[1];
    setResult(rb);
    return KoRes::kNorm;
}

int koedPutSym(const wchar_t* sname, resbuf* value)
{
    if (!sname || !*sname)
        return KoRes::kError;
    std::wstring key = toUpper(sname);
    if (key == L"NIL" || key == L"T")
        return KoRes::kError;
    auto& syms = docArea().symbols;
    auto it = syms.find(key);
    if (it != syms.end()) {
        koutRelRb(it->second);
        syms.erase(it);
    }
    // Setting a symbol to nil unsets it.
    if (value && !(value->restype == KoRt::kNil && !value->rbnext))
        syms[key] = koutCopyRb(value);
    return KoRes::kNorm;
}

int koedGetSym(const wchar_t* sname, resbuf** value)
{
    if (!sname || !value)
        return KoRes::kError;
    *value = nullptr;
    auto& syms = docArea().symbols;
    auto it = syms.find(toUpper(sname));
    if (it == syms.end())
        return KoRes::kError;
    *value = koutCopyRb(it->second);
    return KoRes::kNorm;
}

int pql_queueexpr(const wchar_t* expr)
{
    if (!expr || !*expr)
        return KoRes::kError;
    queueCommand(expr);
    return KoRes::kNorm;
}

std::int32_t koedObjectIdToInt(const KoDbObjectId& id)
{
    kods_name name = {0, 0};
    if (kodbGetKodsName(name, id) != Kova::eOk)
        return 0;
    auto& area = KoHost::instance().area<kohost::ScriptIdArea>();
    auto [it, added] = area.numbers.try_emplace({name[0], name[1]}, 0);
    if (added) {
        if (area.entries.size() >= static_cast<size_t>(INT32_MAX)) {
            area.numbers.erase(it);
            return 0;
        }
        area.entries.push_back({name[0], name[1]});
        it->second = static_cast<std::int32_t>(area.entries.size());
    }
    return it->second;
}

KoDbObjectId koedIntToObjectId(std::int32_t value)
{
    auto& area = KoHost::instance().area<kohost::ScriptIdArea>();
    if (value <= 0 || static_cast<size_t>(value) > area.entries.size())
        return KoDbObjectId();
    const auto& entry = area.entries[static_cast<size_t>(value) - 1];
    const kods_name name = {entry.first, entry.second};
    KoDbObjectId id;
    if (kodbGetObjectId(id, name) != Kova::eOk)
        return KoDbObjectId();
    // Only the drawings of open documents are reached through a number.
    KoApDocManager* docs = kodocManager();
    std::unique_ptr<KoApDocumentIterator> it(docs ? docs->newKoApDocumentIterator() : nullptr);
    for (; it && !it->done(); it->step())
        if (it->document()->database() == id.database())
            return id;
    return KoDbObjectId();
}
