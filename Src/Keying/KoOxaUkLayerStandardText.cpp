// The plain-text form of layer standards: the writer of one standard and the reader that
// appends every standard of a file to a list.
#include "Keying/KoOxaUkLayerStandard.h"
#include "Keying/KoOxaUkLayerStandardsList.h"

#include "ed/KoutPrintf.h"
#include "win/CException.h"

#include <cwchar>
#include <cwctype>

namespace {

constexpr unsigned int kBadSpecNumberString = 11736;
constexpr unsigned int kNoSuchComponentString = 11738;
constexpr unsigned int kNoSuchDescriptiveString = 11739;
constexpr unsigned int kNoSubFieldsString = 11745;
constexpr unsigned int kLevelBelowTopString = 11751;
constexpr unsigned int kLevelTooDeepString = 11752;
constexpr unsigned int kWriteFailedString = 11795;
constexpr unsigned int kUnnamedStandardString = 11871;
// Deepest nesting the reader accepts. Its array of current keys has one slot more, so level 30 is
// still a valid index.
constexpr int kMaxLevel = 30;

void printMessage(unsigned int number) { koutPrintf(L"\n%s", oxalayer::moduleString(number).GetString()); }

const wchar_t* yesNo(signed char on) { return on ? L"Yes" : L"No"; }

bool startsWithNoCase(const std::wstring& line, const wchar_t* keyword)
{
    const size_t n = std::wcslen(keyword);
    if (line.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (std::towupper(line[i]) != std::towupper(keyword[i]))
            return false;
    return true;
}

bool yesValue(const OxaRmCString& text) { return std::towupper(text.GetAt(0)) == L'Y'; }

// Before a description tree key that would otherwise read as a mark of the form.
constexpr wchar_t kKeyEscape = L'\\';

// Writes the text as it is, so a percent sign in a name survives. Callers wrap fixed lines in
// OxaRmCString to pick this overload; a bare literal would go to the template and be taken as a
// format.
void writeLine(CStdioFile& file, const OxaRmCString& text)
{
    file.WriteString(text);
    file.WriteString(L"\n");
}

template <class... Args>
void writeLine(CStdioFile& file, const wchar_t* format, Args... args)
{
    OxaRmCString line;
    line.Format(format, args...);
    writeLine(file, line);
}

} // namespace

// ---- writer ----

void KoOxaUkLayerStandard::writeDescriptions(CStdioFile& file, const LayerFieldDescription& node) const
{
    for (const auto& [key, sub] : node.entries()) {
        // A key that would read as a mark of the form (a field's start, a level, the block's end)
        // is written behind the escape; layer names hold no backslash, so nothing else starts so.
        const std::wstring& k = key.str();
        // The key "*" goes out as "\*" and "\A" as "\\A"; the reader drops one leading backslash,
        // which gives the key back.
        const bool escaped = k == L"-" || (!k.empty() && (k[0] == L'*' || k[0] == kKeyEscape));
        writeLine(file, L"%s%s    %s", escaped ? L"\\" : L"", key.GetString(),
                  sub ? sub->description().GetString() : L"");
        if (sub && sub->hasEntries()) {
            writeLine(file, OxaRmCString(L"*+"));
            writeDescriptions(file, *sub);
            writeLine(file, OxaRmCString(L"*-"));
        }
    }
}

// The order of the blocks matters to the reader: descriptive fields name components by number, the
// "*$" lines name descriptive fields by number, and both are checked against what has been read so
// far. A failed open or a CFileException while writing ends in a printed message.
void KoOxaUkLayerStandard::writeToTextFile(const wchar_t* path) const
{
    CStdioFile file;
    if (!path || !file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) {
        OxaRmCString message;
        message.Format(oxalayer::moduleString(kWriteFailedString), path ? path : L"");
        koutPrintf(L"\n%s", message.GetString());
        return;
    }
    try {
        writeLine(file, L"**%s", m_name.GetString());
        writeLine(file, OxaRmCString(L"*C"));
        for (const KoOxaUkLayerComponentField* c : m_components) {
            writeLine(file, OxaRmCString(L"-"));
            writeLine(file, L"Name       %s", c->name().GetString());
            writeLine(file, L"MaxWidth   %u", c->getDisplayMaxWidth());
            if (c->delimiter())
                writeLine(file, L"Delimiter  %c", static_cast<wint_t>(c->delimiter()));
            writeLine(file, L"Wcmatch    %s", c->getDisplayWCMatchText().GetString());
            writeLine(file, L"Optional   %s", yesNo(c->optional()));
            writeLine(file, L"Fixed      %s", yesNo(c->fixedWidth()));
            writeLine(file, L"Default    %s", c->getDisplayDefaultValue().GetString());
            writeLine(file, L"MustMatch  %s", yesNo(c->mustMatchDescription()));
        }
        writeLine(file, OxaRmCString(L"*"));
        writeLine(file, OxaRmCString(L"*D"));
        for (const KoOxaUkLayerDescriptiveField* d : m_descriptives) {
            writeLine(file, OxaRmCString(L"-"));
            writeLine(file, d->name());
            // The numbers are positions in the component list, so a field made of the first and
            // third component gives "0 2 ". A field without sub-fields still needs its empty line,
            // since the reader takes the second line after "-" as this list.
            OxaRmCString subFields;
            for (int k = 0; k < d->numFields(); ++k)
                subFields.AppendFormat(L"%d ", d->subField(k));
            writeLine(file, subFields);
            writeDescriptions(file, d->descriptionMap());
        }
        writeLine(file, OxaRmCString(L"*"));
        // One space parts number and text, and the reader cuts exactly one character there, so
        // leading blanks of the prior text survive: " - " for field 2 is written as "*$2  - ".
        for (int i = 0; i < m_spec.size(); ++i)
            writeLine(file, L"*$%d %s", m_spec.field(i), m_spec.priorText(i).GetString());
        writeLine(file, OxaRmCString(L"**"));
        // Flushed and closed inside the try block, so that an error raised by the last buffered
        // write still reaches the handler below.
        file.Flush();
        file.Close();
    } catch (CFileException* e) {
        e->Delete();
        file.Abort();
        OxaRmCString message;
        message.Format(oxalayer::moduleString(kWriteFailedString), path);
        koutPrintf(L"\n%s", message.GetString());
    }
}

// ---- reader ----

bool KoOxaUkLayerStandardsList::nextLine(CStdioFile& file, OxaRmCString& line)
{
    // A "#" marks a comment only in the first column, as it is tested before leading blanks are
    // dropped. The line handed out is not empty and starts with a non-blank. The two field readers
    // call ReadString themselves, so "#" lines are not filtered inside their blocks.
    CStdStr raw;
    while (file.ReadString(raw)) {
        std::wstring s = raw;
        if (!s.empty() && s.back() == L'\n')
            s.pop_back();
        if (!s.empty() && s[0] == L'#')
            continue;
        size_t first = 0;
        while (first < s.size() && std::iswspace(s[first]))
            ++first;
        if (first == s.size())
            continue;
        line = s.substr(first);
        return true;
    }
    return false;
}

namespace {

size_t skipBlanks(const std::wstring& s, size_t pos)
{
    while (pos < s.size() && s[pos] == L' ')
        ++pos;
    return pos;
}

} // namespace

// Hands back the rest of the line, trailing blanks included and with no length limit: "Name
// Major" with start 4 gives "Major". If only spaces are left, the result is false and value keeps
// its old content.
bool KoOxaUkLayerStandardsList::getString50(const OxaRmCString& line, int start, OxaRmCString& value)
{
    const std::wstring& s = line.str();
    const size_t pos = skipBlanks(s, start < 0 ? 0 : static_cast<size_t>(start));
    if (pos >= s.size())
        return false;
    value = s.substr(pos);
    return true;
}

bool KoOxaUkLayerStandardsList::getInt(const OxaRmCString& line, int start, int& value)
{
    value = 0;
    const std::wstring& s = line.str();
    const size_t pos = skipBlanks(s, start < 0 ? 0 : static_cast<size_t>(start));
    if (pos >= s.size())
        return false;
    return std::swscanf(s.c_str() + pos, L"%d", &value) == 1;
}

// Takes the first character that is not a space. A line that ends at start is valid and gives 0,
// so a bare "Delimiter" line clears the delimiter; a line with only spaces there gives false, with
// value 0 too.
bool KoOxaUkLayerStandardsList::getChar(const OxaRmCString& line, int start, wchar_t& value)
{
    value = 0;
    const std::wstring& s = line.str();
    const size_t from = start < 0 ? 0 : static_cast<size_t>(start);
    if (from >= s.size())
        return true;
    const size_t pos = skipBlanks(s, from);
    if (pos >= s.size())
        return false;
    value = s[pos];
    return true;
}

OxaRmCString KoOxaUkLayerStandardsList::layerStdName(const OxaRmCString& line)
{
    const std::wstring& s = line.str();
    size_t pos = 2;
    while (pos < s.size() && std::iswspace(s[pos]))
        ++pos;
    OxaRmCString name(pos < s.size() ? s.substr(pos) : std::wstring());
    if (name.IsEmpty()) {
        // Unnamed standards are numbered for as long as the module is loaded.
        static int unnamed = 0;
        name.Format(oxalayer::moduleString(kUnnamedStandardString), ++unnamed);
    }
    // The numbers tried before hold only while no standard was removed or renamed since.
    if (!indexCurrent())
        m_nextNumber.clear();
    // With "Office" in the list, the first clash gives "Office(1)" and stores 2, so the next one
    // starts at "Office(2)". The counter goes by the upper-case key, so "office" shares it, and
    // each candidate is still looked up because the list may hold that name already.
    if (find(name) >= 0) {
        // Numbers already given to this name are not tried again.
        int& next = m_nextNumber[key(name)];
        if (next < 1)
            next = 1;
        OxaRmCString numbered;
        for (;; ++next) {
            numbered.Format(L"%s(%d)", name.GetString(), next);
            if (find(numbered) < 0)
                break;
        }
        ++next;
        name = numbered;
    }
    return name;
}

// Reads up to the next line starting with "*". Each "-" line inserts a component at position k,
// which pushes back those the standard already had. Lines are not trimmed, so a mark or keyword
// must be in the first column.
bool KoOxaUkLayerStandardsList::readComponentFields(CStdioFile& file, KoOxaUkLayerStandard& standard)
{
    struct Keyword {
        const wchar_t* word;
        void (*apply)(KoOxaUkLayerComponentField&, const OxaRmCString&, int);
    };
    // No keyword is the start of another, so the order of the table has no effect. The position
    // passed to apply is the one right behind the keyword.
    static const Keyword keywords[] = {
        {L"NAME",
         [](KoOxaUkLayerComponentField& c, const OxaRmCString& l, int at) {
             OxaRmCString v;
             c.setName(getString50(l, at, v) ? v.GetString() : L"");
         }},
        {L"MAXWIDTH",
         [](KoOxaUkLayerComponentField& c, const OxaRmCString& l, int at) {
             int v = 0;
             // A negative width is no width.
             if (getInt(l, at, v) && v >= 0)
                 c.setMaxWidth(static_cast<unsigned int>(v));
         }},
        {L"DELIMITER",
         [](KoOxaUkLayerComponentField& c, const OxaRmCString& l, int at) {
             wchar_t v = 0;
             getChar(l, at, v);
             c.setDelimiter(v);
         }},
        {L"WCMATCH",
         [](KoOxaUkLayerComponentField& c, const OxaRmCString& l, int at) {
             OxaRmCString v;
             c.setWildMatchText(getString50(l, at, v) ? v.GetString() : L"");
         }},
        {L"DEFAULT",
         [](KoOxaUkLayerComponentField& c, const OxaRmCString& l, int at) {
             OxaRmCString v;
             c.setDefaultValue(getString50(l, at, v) ? v.GetString() : L"");
         }},
        {L"OPTIONAL",
         [](KoOxaUkLayerComponentField& c, const OxaRmCString& l, int at) {
             OxaRmCString v;
             if (getString50(l, at, v))
                 c.setOptional(yesValue(v));
         }},
        {L"FIXED",
         [](KoOxaUkLayerComponentField& c, const OxaRmCString& l, int at) {
             OxaRmCString v;
             if (getString50(l, at, v))
                 c.setFixedWidth(yesValue(v));
         }},
        {L"MUSTMATCH",
         [](KoOxaUkLayerComponentField& c, const OxaRmCString& l, int at) {
             OxaRmCString v;
             if (getString50(l, at, v))
                 c.setMustMatchDescription(yesValue(v));
         }},
    };
    int k = 0;
    KoOxaUkLayerComponentField* current = nullptr;
    CStdStr raw;
    while (file.ReadString(raw)) {
        const OxaRmCString line(static_cast<const std::wstring&>(raw));
        const std::wstring& s = line.str();
        if (s.empty())
            continue;
        if (s[0] == L'*') {
            // Removes the components that were there before: one old and three read make four with
            // k at 3, so position 3 is deleted once. The second test matters when none was read,
            // since the last component cannot be deleted and the loop would not end.
            while (standard.numComponentFields() > k && standard.numComponentFields() > 1)
                standard.deleteComponentField(k);
            return true;
        }
        if (s[0] == L'-') {
            current = standard.newComponentFieldAt(k++);
            continue;
        }
        if (!current)
            continue;
        for (const Keyword& kw : keywords)
            if (startsWithNoCase(s, kw.word)) {
                kw.apply(*current, line, static_cast<int>(std::wcslen(kw.word)));
                break;
            }
    }
    return true;
}

// Builds each field from a "-" line, a name, a list of component numbers and a description tree.
// The array values holds the key last read on each level, and level moves with "*+" and "*-". A
// refusal prints a message and leaves the fields built so far in the standard.
bool KoOxaUkLayerStandardsList::readDescriptiveFields(CStdioFile& file, KoOxaUkLayerStandard& standard)
{
    int d = 0;
    int level = 0;
    OxaRmCString values[kMaxLevel + 1];
    KoOxaUkLayerDescriptiveField* current = nullptr;
    CStdStr raw;
    while (file.ReadString(raw)) {
        const std::wstring s = raw;
        if (s.empty())
            continue;
        // "*+" and "*-" belong to the tree; another line starting with "*" ends the block. A key
        // that starts so arrives behind the escape.
        if (s[0] == L'*' && (s.size() < 2 || (s[1] != L'+' && s[1] != L'-'))) {
            while (standard.numDescriptiveFields() > d && standard.numDescriptiveFields() > 1)
                standard.deleteDescriptiveField(d);
            return true;
        }
        if (s == L"-") {
            current = standard.newDescriptiveFieldAt(d);
            // The two lines after "-" are taken by position, so a name that looks like a mark is
            // still read as a name.
            CStdStr name, list;
            if (!file.ReadString(name))
                return true;
            current->setName(name.c_str());
            if (!file.ReadString(list))
                return true;
            const std::wstring& words = list;
            bool any = false;
            size_t pos = 0;
            while (pos < words.size()) {
                while (pos < words.size() && std::iswspace(words[pos]))
                    ++pos;
                if (pos >= words.size())
                    break;
                const size_t end = words.find_first_of(L" \t\r\n\v\f", pos);
                const std::wstring word = words.substr(pos, end == std::wstring::npos ? std::wstring::npos : end - pos);
                pos = end == std::wstring::npos ? words.size() : end;
                any = true;
                int component = 0;
                if (std::swscanf(word.c_str(), L"%d", &component) != 1)
                    component = 0;
                // A negative number would end the sub-field list in its slot: refused like a
                // number past the components.
                if (component < 0) {
                    printMessage(kNoSuchComponentString);
                    return false;
                }
                current->insertSubFieldAt(current->numFields(), component, nullptr);
                // Positions run from 0: with three components "0 2" is accepted and "3" is
                // refused.
                if (component >= standard.numComponentFields()) {
                    printMessage(kNoSuchComponentString);
                    return false;
                }
            }
            // The writer gives a field without sub-fields an empty line.
            if (!any && !words.empty()) {
                printMessage(kNoSubFieldsString);
                return false;
            }
            // Counted only once its list is accepted. Level and keys are reset so that this
            // field's first key is not hung under one of the field before.
            ++d;
            level = 0;
            for (OxaRmCString& v : values)
                v.Empty();
            continue;
        }
        // A key of just "-" is written behind the escape, so a bare hyphen followed by a blank
        // ends the reading here, while "-A" passes on as a key.
        if (s[0] == L'-' && s.size() > 1 && std::iswspace(s[1]))
            return true;
        if (!current)
            continue;
        if (s.compare(0, 2, L"*+") == 0) {
            if (level >= kMaxLevel) {
                printMessage(kLevelTooDeepString);
                return false;
            }
            ++level;
            continue;
        }
        if (s.compare(0, 2, L"*-") == 0) {
            if (level <= 0) {
                printMessage(kLevelBelowTopString);
                return false;
            }
            values[level].Empty();
            --level;
            continue;
        }
        // The tests above saw the line with its escape; now one backslash is passed over. "A
        // Arch" gives the key "A" and the description "Arch".
        const size_t keyStart = s[0] == kKeyEscape ? 1 : 0;
        size_t cut = keyStart;
        while (cut < s.size() && !std::iswspace(s[cut]))
            ++cut;
        size_t descStart = cut;
        while (descStart < s.size() && std::iswspace(s[descStart]))
            ++descStart;
        values[level] = s.substr(keyStart, cut - keyStart);
        const OxaRmCString description(descStart < s.size() ? s.substr(descStart) : std::wstring());
        // Walks from the root along the keys of the upper levels to this line's node. After "A",
        // "*+" and "B" the path is A, B: A is found, and B is created beneath it with its
        // description.
        LayerFieldDescription* node = &current->descriptionMap();
        for (int j = 0; j <= level; ++j) {
            // A copy, so that values keeps the text as read while the component at that depth
            // adapts the lookup key. With no component there, the key is used unchanged.
            OxaRmCString key = values[j];
            if (const KoOxaUkLayerComponentField* c = standard.componentField(current->subField(j)))
                c->ensureDelimiter(key);
            // An existing node is kept, so of two lines with the same path the first one's
            // description holds. A missing parent gets an empty description.
            LayerFieldDescription* sub = node->lookup(key);
            if (!sub)
                sub = node->setDescription(key, j == level ? description.GetString() : L"");
            node = sub;
        }
    }
    return true;
}

// Gets the line without its "*$": "2 -" gives field 2 and the text "-", a lone number an empty
// text. A refused number leaves the specification unchanged.
void KoOxaUkLayerStandardsList::readDescriptionSpecification(const OxaRmCString& rest, KoOxaUkLayerStandard& standard)
{
    if (rest.IsEmpty())
        return;
    int n = 0;
    if (!getInt(rest, 0, n)) {
        printMessage(kBadSpecNumberString);
        return;
    }
    const std::wstring& s = rest.str();
    size_t ws = 0;
    while (ws < s.size() && !std::iswspace(s[ws]))
        ++ws;
    const OxaRmCString text(ws < s.size() ? s.substr(ws + 1) : std::wstring());
    if (n < 0 || n >= standard.numDescriptiveFields()) {
        printMessage(kNoSuchDescriptiveString);
        return;
    }
    standard.descriptionSpecification().add(text, n);
}

// The result is 0 in every case; what was read shows in the list. The outer loop looks for a "**"
// line that opens a standard, the inner one hands its blocks to their readers until the next "**"
// line, whatever follows the stars, closes it.
int KoOxaUkLayerStandardsList::readFromTextFile(const wchar_t* path)
{
    CStdioFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::typeText))
        return 0;
    try {
        OxaRmCString line;
        while (nextLine(file, line)) {
            if (line.GetLength() < 2 || line.GetAt(0) != L'*' || line.GetAt(1) != L'*')
                continue;
            // Added before its blocks are read, so a refused block or a read error leaves the
            // standard in the list with what was read. The name is made unique first, as
            // newLayerStd does not check it.
            KoOxaUkLayerStandard* standard = newLayerStd(layerStdName(line));
            while (nextLine(file, line)) {
                if (line.GetLength() < 2 || line.GetAt(0) != L'*')
                    continue;
                const wchar_t kind = line.GetAt(1);
                if (kind == L'C' || kind == L'c')
                    readComponentFields(file, *standard);
                else if (kind == L'D' || kind == L'd')
                    readDescriptiveFields(file, *standard);
                else if (kind == L'$')
                    readDescriptionSpecification(line.Mid(2), *standard);
                else if (kind == L'*')
                    break;
            }
        }
    } catch (CFileException* e) {
        e->Delete();
    }
    file.Close();
    return 0;
}
