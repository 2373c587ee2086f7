// The file forms of a layer snapshot: layer-state text, comma-delimited text, the archive
// form, and the snapshots stored in another drawing.
#include "Keying/SnapShot.h"

#include "App/OxaCoreApp.h"
#include "Keying/CLayerInfo.h"
#include "Keying/KoOxaUkLayerComponentField.h"
#include "Keying/OxaLayerDictionary.h"
#include "KoText.h"
#include "OxaBaseUtils.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbSymbolUtilities.h"
#include "win/CException.h"
#include "win/CFile.h"
#include "win/KoWinFile.h"

#include <cwctype>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace {

constexpr unsigned int kImportFailedString = 11904;
constexpr unsigned int kBadNameString = 11905;
// These are string ids: exportData and importData turn them into text with oxalayer::moduleString
// and compare that, ignoring case, with the filter they are given.
constexpr unsigned int kStateFilter = 11908;
constexpr unsigned int kCommaFilter = 11909;
constexpr unsigned int kCommaFilter2 = 11920;
constexpr unsigned int kArchiveFilter = 11910;
constexpr std::size_t kNameChars = 200;
constexpr std::size_t kTextChars = 500;
constexpr int kDescriptionChars = 499;

// Everything but LAYERSTATE_FALSE counts as set.
bool set(LAYERSTATE s)
{
    return s != LAYERSTATE_FALSE;
}

KoDbDatabase* workingDrawing()
{
    KoDbHostApplicationServices* services = kodbHostApplicationServices();
    return services ? services->workingDatabase() : nullptr;
}

// The text goes out as UTF-8, which is what loadFromKovaBonusFile expects back. Binary mode keeps
// the line feeds as they are, and an existing file is replaced. False means the file could not be
// opened or the write left the stream in error.
bool writeText(const wchar_t* path, const std::wstring& text)
{
    std::ofstream out(kohost::nativePathUtf8(path), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const std::string bytes = kohost::toUtf8(text);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The record's plot style name is used only with a database whose plotStyleMode() is false;
// otherwise, and also without a database, the text is "F".
std::wstring plotStyleOf(const CLayerStateInfo& r, const KoDbDatabase* db)
{
    return db && !db->plotStyleMode() ? std::wstring(r.plotStyleName().GetString()) : std::wstring(L"F");
}

// The arguments pass through C varargs, so nothing converts or checks them: a string must be given
// as a pointer (GetString(), c_str()), never as a string object, and integers must match %d.
std::wstring format(const wchar_t* fmt, ...)
{
    OxaRmCString s;
    va_list args;
    va_start(args, fmt);
    s.FormatV(fmt, args);
    va_end(args);
    return s.str();
}

// Reads like the layer-state patterns: a blank in a literal takes any white space (also none),
// other characters must be there; bracket conversions take 1..max characters up to a stop.
class Scanner {
public:
    // A failed match may leave the position part way through the pattern. A caller that wants to
    // try something else must take position() first and seek() back to it.
    explicit Scanner(std::wstring text) : m_text(std::move(text)) {}
    std::size_t position() const { return m_at; }
    void seek(std::size_t at) { m_at = at; }
    void skipSpace()
    {
        while (m_at < m_text.size() && std::iswspace(m_text[m_at]))
            ++m_at;
    }
    bool atEnd() const { return m_at >= m_text.size(); }
    bool literal(const wchar_t* text)
    {
        for (const wchar_t* p = text; *p; ++p) {
            if (*p == L' ' || *p == L'\n') {
                skipSpace();
                continue;
            }
            if (m_at >= m_text.size() || m_text[m_at] != *p)
                return false;
            ++m_at;
        }
        return true;
    }
    // The stop character stays unread, so the pattern that follows has to match it. A text longer
    // than max is cut there, and that following literal then fails instead of the text being
    // silently shortened.
    bool upTo(wchar_t stop, std::size_t max, std::wstring& out)
    {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != stop && m_at - start < max)
            ++m_at;
        out = m_text.substr(start, m_at - start);
        return !out.empty();
    }
    bool integer(int& value)
    {
        skipSpace();
        const std::size_t start = m_at;
        if (m_at < m_text.size() && (m_text[m_at] == L'-' || m_text[m_at] == L'+'))
            ++m_at;
        long long v = 0;
        const std::size_t digits = m_at;
        // The limit ends the loop before v can leave the int range: 99999999 may still take one
        // more digit, giving at most 999999999. A further digit stays unread and makes the next
        // literal fail.
        while (m_at < m_text.size() && std::iswdigit(m_text[m_at]) && v < 100000000LL)
            v = v * 10 + (m_text[m_at++] - L'0');
        if (m_at == digits) {
            // A sign without digits is given back, so on failure only the white space before it
            // has been passed.
            m_at = start;
            return false;
        }
        value = static_cast<int>(m_text[start] == L'-' ? -v : v);
        return true;
    }
    // "(code . \"text\") " as the patterns give it.
    bool quoted(const wchar_t* code, std::size_t max, std::wstring& text)
    {
        return literal(code) && literal(L" . \"") && upTo(L'"', max, text) && literal(L"\") \n");
    }
    bool number(const wchar_t* code, int& value)
    {
        // No blank is needed in the pattern after the dot, because integer() skips white space
        // itself: "(1070 . -7)" and "(1070 .-7)" both give -7.
        return literal(code) && literal(L" .") && integer(value) && literal(L") \n");
    }

private:
    std::wstring m_text;
    std::size_t m_at = 0;
};

} // namespace

// The text is only tested for null. A filter that is neither the layer-state nor a comma-delimited
// one falls through to the archive form, so the archive filter needs no comparison here.
bool SnapShot::exportData(const wchar_t* text, const wchar_t* path, const wchar_t* filter, CWnd*)
{
    if (!text || !path || !filter)
        return false;
    const OxaRmCString f(filter);
    try {
        if (f.CompareNoCase(oxalayer::moduleString(kStateFilter)) == 0)
            return saveAsBonus(path);
        if (f.CompareNoCase(oxalayer::moduleString(kCommaFilter)) == 0 ||
            f.CompareNoCase(oxalayer::moduleString(kCommaFilter2)) == 0)
            return saveAsCDF(path);
        return saveAsDefault(path);
    } catch (CException* e) {
        // The caller is a dialog: a file error ends as a failure here, not in the host.
        e->Delete();
        return false;
    }
}

// Unlike the export, the archive filter is compared here, since what is left over is read as a
// drawing. A failure in a loader, by result or by exception, ends in one alert; a null argument
// returns false without it.
bool SnapShot::importData(const wchar_t* text, const wchar_t* path, const wchar_t* filter, CWnd*)
{
    if (!text || !path || !filter)
        return false;
    const OxaRmCString f(filter);
    bool ok = false;
    try {
        if (f.CompareNoCase(oxalayer::moduleString(kStateFilter)) == 0)
            ok = loadFromKovaBonusFile(path);
        else if (f.CompareNoCase(oxalayer::moduleString(kCommaFilter)) == 0 ||
                 f.CompareNoCase(oxalayer::moduleString(kCommaFilter2)) == 0)
            ok = loadFromCDFFile(path);
        else if (f.CompareNoCase(oxalayer::moduleString(kArchiveFilter)) == 0)
            ok = loadFromFile(path);
        else
            ok = loadFromPossibleDwg(path);
    } catch (CException* e) {
        // The exception is thrown by pointer, so the handler has to release it.
        e->Delete();
        ok = false;
    }
    if (!ok)
        Oxa::alertBox(oxalayer::moduleString(kImportFailedString));
    return ok;
}

bool SnapShot::saveAsBonus(const wchar_t* path)
{
    // The name is written inside quotes and braces and marks where each block begins and ends, so
    // an invalid symbol name is refused before the file is touched.
    if (kodbSNValid(m_name, 0) != KoRes::kNorm) {
        Oxa::alertBox(oxalayer::moduleString(kBadNameString));
        return false;
    }
    std::wstring out = L"\n";
    // Records are written last to first, each as a quoted layer name followed by one block that
    // runs from "{name" to "name}".
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
        const CLayerStateInfo& r = **it;
        const NodeState& s = r.state();
        OxaRmCString linetype;
        r.lineTypeName(linetype);
        // One number holds three states: frozen adds 1, frozen in new viewports adds 2, locked
        // adds 4. A frozen and locked layer gives 5, which the loader takes apart with the same
        // bits.
        const int flags = (set(s.frozen()) ? 1 : 0) | (set(s.vpdflt()) ? 2 : 0) | (set(s.locked()) ? 4 : 0);
        const int colour = r.color().colorIndex();
        out += format(L"\"%s\"\n", r.name().GetString());
        out += format(L"(1000 . \"{%s\")\n", m_name.GetString());
        out += format(L"(1070 . %d)\n", flags);
        // The sign of the colour carries the on state: colour 3 is written as 3 for a layer that
        // is on and as -3 for one that is off.
        out += format(L"(1070 . %d)\n", s.on() == LAYERSTATE_FALSE ? -colour : colour);
        out += format(L"(1000 . \"%s\")\n", linetype.GetString());
        out += format(L"(1071 . %d)\n", r.lineWeight());
        out += format(L"(1071 . %d)\n", s.plot() == LAYERSTATE_TRUE ? 1 : 0);
        out += format(L"(1005 . \"%s\")\n", plotStyleOf(r, m_db).c_str());
        // This line is present only when the thisVP state is set. It repeats the layer's own name,
        // and by that the loader tells it from the closing line, which has the same code 1000.
        if (s.thisVP() != LAYERSTATE_FALSE)
            out += format(L"(1000 . \"%s\")\n", r.name().GetString());
        out += format(L"(1000 . \"%s}\")\n", m_name.GetString());
    }
    return writeText(path, out);
}

// The first line is the snapshot name; after it comes one line per layer, last record first, with
// its fields always in the same order.
bool SnapShot::saveAsCDF(const wchar_t* path)
{
    std::wstring out = format(L"%s\n", m_name.GetString());
    for (auto it = m_layers.rbegin(); it != m_layers.rend(); ++it) {
        const CLayerStateInfo& r = **it;
        const NodeState& s = r.state();
        OxaRmCString linetype;
        r.lineTypeName(linetype);
        out += format(L"\"%s\", ", r.name().GetString());
        out += format(L"\"%s\", ", set(s.on()) ? L"On" : L"Off");
        out += format(L"\"%s\", ", set(s.frozen()) ? L"Frozen" : L"Thawed");
        out += format(L"\"%s\", ", set(s.vpdflt()) ? L"VPfrozen" : L"VPthawed");
        out += format(L"\"%s\", ", set(s.locked()) ? L"Locked" : L"Unlocked");
        out += format(L"%d , ", static_cast<int>(r.color().colorIndex()));
        out += format(L"\"%s\", ", linetype.GetString());
        out += format(L"\"%s\", ", r.lineTypeFile().GetString());
        out += format(L"%d, ", r.isUserDescription() ? 1 : 0);
        // The precision cuts the description to its first 499 characters.
        out += format(L"\"%.*s\"", kDescriptionChars, r.userDescription().GetString());
        out += L", ";
        out += format(L"%d , ", r.lineWeight());
        out += format(L"\"%s\", ", set(s.plot()) ? L"Plot" : L"NoPlot");
        out += format(L"\"%s\"\n", plotStyleOf(r, m_db).c_str());
    }
    return writeText(path, out);
}

bool SnapShot::saveAsDefault(const wchar_t* path)
{
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    Serialize(ar);
    // The archive is closed before the file because closing it writes out what it still buffers. A
    // file or archive error leaves by exception, so true is reached only after both closes;
    // exportData turns the exception into false.
    ar.Close();
    file.Close();
    return true;
}

bool SnapShot::loadFromFile(const wchar_t* path)
{
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    Serialize(ar);
    ar.Close();
    file.Close();
    // Storing comes after the archive has been read completely, so a load that throws stores
    // nothing in the drawing.
    saveInDwg(true);
    return true;
}

bool SnapShot::loadFromCDFFile(const wchar_t*)
{
    return false;
}

// Each layer name in the text is followed by one block for each state that has the layer. The
// blocks are sorted into one snapshot per state, and these are saved only once the whole text has
// been understood. An unreadable or blank file gives false.
bool SnapShot::loadFromKovaBonusFile(const wchar_t* path)
{
    std::ifstream in(kohost::nativePathUtf8(path), std::ios::binary);
    if (!in)
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Scanner scan(kohost::fromUtf8(bytes));
    scan.skipSpace();
    if (scan.atEnd())
        return false;

    // The key is the state name in upper case, so "Plan" and "PLAN" fill the same snapshot, which
    // keeps the spelling met first.
    std::map<std::wstring, std::unique_ptr<SnapShot>> states;
    // One record is reused for all layers and blocks, so each block must set every field it
    // depends on, or the value of the block before would carry over.
    CLayerStateInfo working(workingDrawing());
    const OxaRmCString defaultPlotStyle = Oxa::plotStyleToStr(2, KoDbObjectId());
    bool ok = true;
    while (ok) {
        std::wstring layerName;
        const std::size_t layerAt = scan.position();
        if (!(scan.literal(L"\"") && scan.upTo(L'"', kNameChars, layerName) && scan.literal(L"\" \n"))) {
            // No layer name here is a proper end only if nothing but white space remains; anything
            // else fails the whole file.
            scan.seek(layerAt);
            scan.skipSpace();
            ok = scan.atEnd();
            break;
        }
        working.setName(layerName.c_str());
        for (;;) {
            const std::size_t blockAt = scan.position();
            std::wstring state;
            // Without an opening "{" line the blocks of this layer are finished, and the position
            // goes back so that the outer loop can read the next layer name.
            if (!(scan.literal(L"(1000 . \"{") && scan.upTo(L'"', kNameChars, state) && scan.literal(L"\") \n"))) {
                scan.seek(blockAt);
                break;
            }
            int flags = 0, colour = 0;
            std::wstring linetype;
            if (!scan.number(L"(1070", flags) || !scan.number(L"(1070", colour) ||
                !scan.quoted(L"(1000", kTextChars, linetype)) {
                ok = false;
                break;
            }
            working.setColumnState(LAYERCOL_FROZEN, (flags & 1) ? LAYERSTATE_TRUE : LAYERSTATE_FALSE);
            working.setColumnState(LAYERCOL_VPDFLT, (flags & 2) ? LAYERSTATE_TRUE : LAYERSTATE_FALSE);
            working.setColumnState(LAYERCOL_LOCKED, (flags & 4) ? LAYERSTATE_TRUE : LAYERSTATE_FALSE);
            // A negative colour means the layer is off; its absolute value is the colour index, so
            // -3 gives colour 3, off.
            working.setColumnState(LAYERCOL_ON, colour >= 0 ? LAYERSTATE_TRUE : LAYERSTATE_FALSE);
            KoCmColor c;
            c.setColorIndex(static_cast<std::int16_t>(colour < 0 ? -colour : colour));
            working.setColor(c);
            // These are the values for a block without the line weight group. They are set each
            // time because the record still holds those of the block before.
            working.setPlotStyleName(defaultPlotStyle);
            working.setLineWeight(-3);
            working.setColumnState(LAYERCOL_PLOT, LAYERSTATE_TRUE);
            const std::size_t weightAt = scan.position();
            int weight = 0;
            if (scan.number(L"(1071", weight)) {
                int plot = 0;
                std::wstring plotStyle;
                // Once a line weight is there, the plot flag and the plot style must follow; a
                // partial group fails the file.
                if (!scan.number(L"(1071", plot) || !scan.quoted(L"(1005", kNameChars, plotStyle)) {
                    ok = false;
                    break;
                }
                working.setLineWeight(weight);
                working.setColumnState(LAYERCOL_PLOT, plot != 0 ? LAYERSTATE_TRUE : LAYERSTATE_FALSE);
                working.setPlotStyleName(plotStyle.c_str());
            } else {
                scan.seek(weightAt);
            }
            const std::size_t viewportAt = scan.position();
            std::wstring frozenHere;
            if (scan.quoted(L"(1000", kNameChars, frozenHere) &&
                OxaRmCString(frozenHere).CompareNoCase(layerName.c_str()) == 0) {
                working.setThisVP(LAYERSTATE_TRUE);
            } else {
                // The line read may have been the closing one, so it is given back for the loop
                // below to find.
                scan.seek(viewportAt);
                working.setThisVP(LAYERSTATE_FALSE);
            }
            working.setLineTypeName(linetype.c_str());
            // The raw text read below keeps its quotes, so the closing text needs them too: for
            // state Plan it is "Plan}" including both quotes.
            const std::wstring closing = L"\"" + state + L"}\"";
            // Groups the loader does not know are skipped up to the closing line. If the text ends
            // or breaks its form before that, the file fails.
            for (;;) {
                int code = 0;
                std::wstring raw;
                if (!(scan.literal(L"(") && scan.integer(code) && scan.literal(L" . ") &&
                      scan.upTo(L')', kTextChars, raw) && scan.literal(L") \n"))) {
                    ok = false;
                    break;
                }
                if (code == 1000 && raw == closing)
                    break;
            }
            if (!ok)
                break;
            OxaRmCString upper(state);
            upper.MakeUpper();
            auto& snapshot = states[upper.str()];
            if (!snapshot) {
                snapshot = std::make_unique<SnapShot>(m_db);
                snapshot->setName(state.c_str());
                // This snapshot receives no layers from the file; it only takes the first state's
                // name if it has none.
                if (m_name.IsEmpty())
                    m_name = state;
            }
            snapshot->addLayer(working);
        }
    }
    if (!ok)
        return false;
    // The snapshots are saved in the order of their upper-case names, not in file order.
    for (auto& [upper, snapshot] : states)
        snapshot->saveInDwg(true);
    return true;
}

bool SnapShot::loadFromPossibleDwg(const wchar_t* path)
{
    KoDbDatabase side(false, true);
    if (side.readDwgFile(path, 0x20) != Kova::eOk)
        return false;
    // The dictionary refers to the side drawing, so it is declared after it and thus destroyed
    // before it.
    OxaLayerDictionary dictionary(&side, 0);
    OxaLayerDwgSnapshots stored(&side, &dictionary);
    stored.restart();
    // The names are copied first, since the text from next() lasts only until the next call, and
    // the loading below uses the same dictionary as the iteration.
    std::vector<std::wstring> sheets;
    while (const wchar_t* sheet = stored.next())
        sheets.emplace_back(sheet);
    for (const std::wstring& sheet : sheets) {
        SnapShot read(&side);
        if (read.loadFromDwgBySheetName(sheet.c_str(), &dictionary) && !read.name().IsEmpty()) {
            // The side drawing goes on return: the records are made this drawing's.
            std::vector<std::unique_ptr<CLayerStateInfo>> layers;
            for (const auto& r : read.m_layers) {
                auto own = std::make_unique<CLayerStateInfo>(m_db);
                *own = *r;
                // A copied table pointer would belong to the record read from the side drawing.
                own->setTable(nullptr);
                layers.push_back(std::move(own));
            }
            // Each stored snapshot passes through this object on its way into the drawing, so
            // afterwards it holds the last one loaded.
            m_name = read.m_name;
            m_layers = std::move(layers);
            saveInDwg(true);
        }
    }
    // A drawing that could be read counts as success even when it has no snapshots.
    return true;
}
