/*
 * Splits a layer name into the component values that a naming standard prescribes and tells
 * whether the name fits. OxaLayerFields drops an xref prefix, then has validate() try the full
 * component list and, if that fails, lists with some optional components left out. validate() cuts
 * each value with extractComponent() and checks it against the description tree or the component's
 * own rule. OxaLayerDescFields parses the text of one descriptive field in a similar way and keeps
 * an error text; extractComponent() uses it to find where a value without a following delimiter
 * ends. The standards list is held by pointer and must outlive both objects.
 */
#include "Keying/OxaLayerFields.h"

#include "Keying/KoOxaUkLayerStandardsList.h"

#include <cwchar>
#include <vector>

namespace {

constexpr unsigned int kPartMismatchString = 11538;
constexpr unsigned int kPartTooShortString = 11539;
constexpr unsigned int kPartMissingString = 11540;
constexpr unsigned int kNoDescriptiveFieldString = 11541;
// Serves three cases in parse(): text given without a standard, an optional part that does not
// match, and text left over after the last part.
constexpr unsigned int kPartInvalidString = 11542;

// Optional components beyond this many are not left out by the subset search: its cost
// doubles with each one.
constexpr int kMaxOptionalSearch = 20;

const KoOxaUkLayerStandard* findStandard(const KoOxaUkLayerStandardsList* list, const wchar_t* name)
{
    // A null name is looked up as empty text.
    return list ? list->layerStd(list->find(name ? name : L"")) : nullptr;
}

// Characters of a variable-width value: up to the width, stopping at the end or at the stop
// character anywhere but in the first position.
std::wstring cutVariable(const std::wstring& text, size_t pos, size_t width, wchar_t stop, std::wstring value = {})
{
    // With stop '-' and width 5, "AB-CD" gives "AB", and from position 2 "-CD" gives "-CD",
    // because a leading stop is the value's own delimiter. A non-empty value passed in counts
    // towards the width and lets a stop at pos end the cut at once.
    while (value.size() < width && pos < text.size()) {
        if (stop && text[pos] == stop && !value.empty())
            break;
        value += text[pos++];
    }
    return value;
}

} // namespace

// ---- OxaLayerFields ----

OxaLayerFields::OxaLayerFields(const KoOxaUkLayerStandardsList* standards, const wchar_t* layerName,
                               const wchar_t* standardName)
    : m_standardsList(standards)
{
    m_standard = findStandard(standards, standardName);
    if (!m_standard) {
        // Without a standard there is nothing to break, so the name passes and no values are
        // taken.
        m_inFormat = true;
        return;
    }
    const wchar_t* text = nullptr;
    // Afterwards text points into the layer name behind the bar, so "X|Y" is checked as "Y".
    scanForXRef(layerName ? layerName : L"", &text);

    KoOxaUkLayerStandard::ComponentArray all;
    m_standard->buildComponentFieldArray(all);
    std::vector<size_t> optionalAt; // positions of the optional entries, first to last
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i]->optional())
            optionalAt.push_back(i);

    if (validate(all, text)) {
        m_inFormat = true;
        return;
    }
    const int k = static_cast<int>(optionalAt.size());
    // With no optional components there is no other list to try.
    if (k == 0 || k > kMaxOptionalSearch)
        return;
    KoOxaUkLayerStandard::ComponentArray subset;
    std::vector<size_t> kept;
    // The test lowers mask before the body runs, so the full set, already tried above, is skipped.
    // With k = 2 the body sees 2, 1 and 0: the last optional entry left out, then the first, then
    // both. At the limit of 20 that is up to 1048575 calls of validate().
    for (std::uint64_t mask = (std::uint64_t{1} << k) - 1; mask-- > 0;) {
        subset.clear();
        kept.clear();
        size_t next = 0; // index into optionalAt
        for (size_t i = 0; i < all.size(); ++i) {
            // Required entries skip this block and go into each subset.
            if (next < optionalAt.size() && optionalAt[next] == i) {
                // Bit 0 is the last optional entry.
                const int bit = k - 1 - static_cast<int>(next);
                ++next;
                if (!(mask >> bit & 1))
                    continue;
            }
            subset.push_back(all[i]);
            kept.push_back(i);
        }
        if (!validate(subset, text))
            continue;
        // validate() numbered the values by their place in the subset; they move to their place in
        // the full list. If entry 1 of four is left out, kept is 0, 2, 3, so value 1 goes to slot
        // 2 and slot 1 stays empty. Moving in place would overwrite values not yet read.
        OxaRmCString values[kMaxFields], names[kMaxFields];
        for (size_t j = 0; j < kept.size() && j < static_cast<size_t>(kMaxFields); ++j)
            if (kept[j] < static_cast<size_t>(kMaxFields)) {
                values[kept[j]] = m_fieldValues[j];
                names[kept[j]] = m_fieldNames[j];
            }
        for (int j = 0; j < kMaxFields; ++j) {
            m_fieldValues[j] = values[j];
            m_fieldNames[j] = names[j];
        }
        // Counts the left-out components too, so that an index means the same component whichever
        // subset matched.
        m_numFields = static_cast<int>(all.size() < kMaxFields ? all.size() : kMaxFields);
        m_inFormat = true;
        return;
    }
}

OxaRmCString OxaLayerFields::fieldValue(int k) const
{
    // An index out of range gives an empty string, so callers may probe freely.
    return k >= 0 && k < kMaxFields ? m_fieldValues[k] : OxaRmCString();
}

OxaRmCString OxaLayerFields::fieldName(int k) const
{
    return k >= 0 && k < kMaxFields ? m_fieldNames[k] : OxaRmCString();
}

bool OxaLayerFields::scanForXRef(const wchar_t* name, const wchar_t** rest)
{
    const wchar_t* n = name ? name : L"";
    // The first bar counts. The rest is a pointer into the caller's name, not a copy, and lives as
    // long as that name.
    const wchar_t* bar = std::wcschr(n, L'|');
    if (rest)
        *rest = bar ? bar + 1 : n;
    return bar != nullptr;
}

void OxaLayerFields::getDescForComp(const KoOxaUkLayerComponentField* component,
                                    const KoOxaUkLayerDescriptiveField** field, int* index) const
{
    // Both results are set to "none" first, so the early returns leave them defined.
    if (field)
        *field = nullptr;
    if (index)
        *index = -1;
    if (!component || !m_standard)
        return;
    for (int d = 0; d < m_standard->numDescriptiveFields(); ++d) {
        const KoOxaUkLayerDescriptiveField* f = m_standard->descriptiveField(d);
        // Components are compared by address, so the one passed in must come from this same
        // standard. The first descriptive field that uses it wins.
        for (int k = 0; k < f->numFields(); ++k)
            if (m_standard->componentField(f->subField(k)) == component) {
                if (field)
                    *field = f;
                if (index)
                    *index = d;
                return;
            }
    }
}

OxaRmCString OxaLayerFields::extractComponent(const KoOxaUkLayerComponentField* component,
                                              const KoOxaUkLayerComponentField* next, const wchar_t* text) const
{
    if (!component)
        return OxaRmCString();
    const std::wstring t(text ? text : L"");
    const size_t width = component->maxWidth();
    // All or nothing: with width 3 the text "AB" gives an empty value, not a short one.
    if (component->fixedWidth())
        return t.size() >= width ? OxaRmCString(t.substr(0, width)) : OxaRmCString();
    // The next component's delimiter marks the end of this value.
    if (next && next->delimiter())
        return OxaRmCString(cutVariable(t, 0, width, next->delimiter()));
    if (!next)
        return OxaRmCString(cutVariable(t, 0, width, 0));
    // No delimiter follows, so the description has to tell where the value ends. Prefixes are
    // tried from one character up and the shortest that parses wins: if both "A" and "AB" are
    // valid, "AB" gives "A".
    if (component->mustMatchDescription() && m_standard) {
        int d = -1;
        getDescForComp(component, nullptr, &d);
        if (d < 0)
            return OxaRmCString();
        const OxaRmCString standardName = m_standard->name();
        for (size_t n = 1; n <= width && n <= t.size(); ++n) {
            const std::wstring prefix = t.substr(0, n);
            if (OxaLayerDescFields(m_standardsList, prefix.c_str(), standardName, d, false).isFormatValid())
                return OxaRmCString(prefix);
        }
    }
    // No width, delimiter or description settles the end, so no value is taken.
    return OxaRmCString();
}

bool OxaLayerFields::validate(const KoOxaUkLayerStandard::ComponentArray& components, const wchar_t* text)
{
    // Reset here because the constructor calls this once for each subset it tries.
    m_numFields = 0;
    m_surplusDelimiter = false;
    const std::wstring t(text ? text : L"");
    size_t pos = 0;
    // The values taken so far for each descriptive field, in sub-field order.
    std::vector<std::vector<OxaRmCString>> fieldPath(
        m_standard ? static_cast<size_t>(m_standard->numDescriptiveFields()) : 0);
    for (size_t i = 0; i < components.size(); ++i) {
        const KoOxaUkLayerComponentField* c = components[i];
        if (!c)
            return false;
        // The text ran out early, which is fine as long as the components still to come are all
        // optional.
        if (pos >= t.size()) {
            for (size_t j = i; j < components.size(); ++j)
                if (!components[j] || !components[j]->optional())
                    return false;
            return true;
        }
        m_surplusDelimiter = false;
        const KoOxaUkLayerComponentField* next = i + 1 < components.size() ? components[i + 1] : nullptr;
        const wchar_t stop = next ? next->delimiter() : 0;
        const OxaRmCString value = extractComponent(c, next, t.c_str() + pos);
        // An empty optional value goes on to the checks below without moving pos.
        if (value.IsEmpty() && !c->optional())
            return false;
        pos += static_cast<size_t>(value.GetLength());
        // The value is nothing but its own delimiter. The flag is cleared for each component
        // reached, so it tells about the last one.
        if (!c->fixedWidth() && c->delimiter() && value.GetLength() == 1 && value.GetAt(0) == c->delimiter())
            m_surplusDelimiter = true;
        // Catches a value cut off by its width: with width 2 and stop '-', "ABC-" gives "AB" and
        // then meets "C" instead of the delimiter.
        if (stop && pos < t.size() && t[pos] != stop)
            return false;
        if (c->mustMatchDescription()) {
            const KoOxaUkLayerDescriptiveField* field = nullptr;
            int d = -1;
            getDescForComp(c, &field, &d);
            if (!field)
                return false;
            // The tree keeps its keys with the delimiter on, one level per sub-field: the value is
            // looked up below the values its field took before it.
            std::vector<OxaRmCString>& path = fieldPath[static_cast<size_t>(d)];
            path.push_back(value);
            // The second argument is the index of the last level, so a path of two values passes
            // 1.
            if (!field->descriptionMap().exists(path.data(), static_cast<int>(path.size()) - 1))
                return false;
        } else if (!c->textMatches(value)) {
            return false;
        }
        // Values beyond kMaxFields are still checked but not stored, and the count is capped after
        // the loop.
        if (m_numFields < kMaxFields) {
            m_fieldValues[m_numFields] = value;
            m_fieldNames[m_numFields] = c->name();
        }
        ++m_numFields;
    }
    if (m_numFields > kMaxFields)
        m_numFields = kMaxFields;
    // Text left over after the last component makes the name invalid.
    return pos >= t.size();
}

// ---- OxaLayerDescFields ----

OxaLayerDescFields::OxaLayerDescFields(const KoOxaUkLayerStandardsList* standards, const wchar_t* value,
                                       const wchar_t* standardName, int descriptiveField, bool addDelimiter)
    : m_standardsList(standards)
{
    m_standard = findStandard(standards, standardName);
    parse(value ? value : L"", descriptiveField, addDelimiter);
}

OxaRmCString OxaLayerDescFields::fieldValue(int k) const
{
    return k >= 0 && k < kMaxFields ? m_fieldValues[k] : OxaRmCString();
}

void OxaLayerDescFields::parse(const wchar_t* value, int d, bool addDelimiter)
{
    if (!m_standard) {
        if (*value) {
            m_formatValid = false;
            m_errorText = oxalayer::moduleString(kPartInvalidString);
        }
        return;
    }
    // Invalid until proven otherwise, so the error returns below need to set just the text.
    m_formatValid = false;
    const KoOxaUkLayerDescriptiveField* field = m_standard->descriptiveField(d);
    if (!field) {
        m_errorText = oxalayer::moduleString(kNoDescriptiveFieldString);
        return;
    }
    std::wstring text(value);
    size_t pos = 0;
    int c = 0;
    for (int p = 0; p < field->numFields() && c < kMaxFields; ++p) {
        const KoOxaUkLayerComponentField* comp = m_standard->componentField(field->subField(p));
        if (!comp)
            continue;
        // Done once, while pos is still 0, because it may change the text that the later cuts
        // index into.
        if (p == 0 && addDelimiter) {
            OxaRmCString s(text);
            comp->ensureDelimiter(s);
            text = s.str();
        }
        if (pos >= text.size()) {
            if (!comp->optional()) {
                m_errorText = oxalayer::moduleString(kPartMissingString);
                return;
            }
            m_formatValid = true;
            return;
        }
        std::wstring cut;
        if (comp->fixedWidth()) {
            const size_t w = comp->maxWidth();
            if (text.size() - pos < w) {
                m_errorText = oxalayer::moduleString(kPartTooShortString);
                return;
            }
            cut = text.substr(pos, w);
        } else {
            // The standard supplies the character that ends this part, as the sub-field after it
            // may bring its own delimiter.
            cut = cutVariable(text, pos, comp->maxWidth(), m_standard->stopCharacterAfter(*field, p, true));
        }
        bool ok;
        if (comp->mustMatchDescription()) {
            // The slot is filled before the lookup, because exists() reads the values from 0 to c
            // as the path through the tree.
            m_fieldValues[c] = cut;
            ok = field->descriptionMap().exists(m_fieldValues, c);
        } else {
            ok = comp->textMatches(cut.c_str());
        }
        if (ok) {
            m_fieldValues[c] = cut;
            pos += cut.size();
        } else if (!comp->optional()) {
            m_errorText = oxalayer::moduleString(kPartMismatchString);
            return;
        } else {
            // pos stays where it is, so the next sub-field is tried on the same text.
            m_fieldValues[c].Empty();
            m_errorText = oxalayer::moduleString(kPartInvalidString);
        }
        // A skipped optional part uses up its slot too, which keeps later values at their own
        // level of the path.
        ++c;
    }
    if (pos >= text.size())
        m_formatValid = true;
    else
        m_errorText = oxalayer::moduleString(kPartInvalidString);
}
