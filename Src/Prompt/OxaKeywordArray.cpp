/*
 * Turns a list of heap-allocated keyword entries into the two strings a command-line question
 * needs. The append overloads and setKeywordList resolve their texts and pass them to add, which
 * combines the caller's flags with the availability of the dialogs. The flags can be changed
 * afterwards by index or range, and the make functions read them at the moment of the call, so a
 * string built earlier does not follow later changes.
 */
#include "Prompt/OxaKeywordArray.h"

#include "ap/KoApHostDialog.h"

namespace {

const wchar_t* const szItemDelimiter = L"/";

// A null dialog counts as not available, while an empty list counts as available, so entries
// without dialogs keep the flags they were given.
bool allAvailable(const OxaKeywordArray::Dialogs& dialogs)
{
    for (KoApHostDialog* d : dialogs)
        if (!d || !d->isAvailable())
            return false;
    return true;
}

std::vector<OxaRmCString> split(const OxaRmCString& packed)
{
    std::vector<OxaRmCString> out;
    OxaRmCString item;
    for (int i = 0; packed.extract(item, i, szItemDelimiter); ++i)
        out.push_back(item);
    return out;
}

OxaRmCString joined(const std::vector<OxaRmCString>& words, const wchar_t* with)
{
    OxaRmCString out;
    for (size_t i = 0; i < words.size(); ++i) {
        if (i)
            out += with;
        out += words[i];
    }
    return out;
}

// With nothing to list the result stays empty instead of becoming "[]"; the options a and b give
// "[a/b]".
OxaRmCString bracketed(const std::vector<OxaRmCString>& options)
{
    OxaRmCString list = joined(options, szItemDelimiter);
    if (list.IsEmpty())
        return list;
    OxaRmCString out;
    out.Format(L"[%s]", list.GetString());
    return out;
}

} // namespace

OxaKeywordInfo::OxaKeywordInfo(const OxaRmCString& localKeyword, const OxaRmCString& globalKeyword,
                               const OxaRmCString& optionStr)
    : m_local(localKeyword), m_global(globalKeyword), m_option(optionStr)
{
}

OxaKeywordInfo::~OxaKeywordInfo() = default;

OxaKeywordArray::OxaKeywordArray(const wchar_t* resourceModule) : m_module(resourceModule) {}

OxaKeywordArray::~OxaKeywordArray()
{
    deleteAll();
}

OxaRmCString OxaKeywordArray::load(unsigned int number) const
{
    return OxaRmCString(m_module, number, true);
}

void OxaKeywordArray::add(const OxaRmCString& local, const OxaRmCString& global, const OxaRmCString& option,
                          bool visible, bool enabled, const Dialogs& dialogs)
{
    // The array owns the entry from here on, and deleteAll frees it.
    auto* info = new OxaKeywordInfo(local, global, option);
    bool available = allAvailable(dialogs);
    info->setIsVisible(visible && available);
    info->setIsEnabled(enabled && available);
    m_entries.append(info);
}

void OxaKeywordArray::append(const wchar_t* local, const wchar_t* global, const wchar_t* option, bool visible,
                             bool enabled, const Dialogs& dialogs)
{
    add(local, global, option, visible, enabled, dialogs);
}

void OxaKeywordArray::append(const wchar_t* local, const wchar_t* global, bool visible, bool enabled,
                             const Dialogs& dialogs)
{
    // The local keyword doubles as the text shown in the option list.
    add(local, global, local, visible, enabled, dialogs);
}

void OxaKeywordArray::append(unsigned int localNumber, const wchar_t* global, bool visible, bool enabled,
                             const Dialogs& dialogs)
{
    OxaRmCString local = load(localNumber);
    add(local, global, local, visible, enabled, dialogs);
}

void OxaKeywordArray::append(unsigned int localNumber, const wchar_t* global, unsigned int optionNumber,
                             bool visible, bool enabled, const Dialogs& dialogs)
{
    add(load(localNumber), global, load(optionNumber), visible, enabled, dialogs);
}

// The counts are compared pair by pair before anything is added, so a failure leaves the array as
// it was. The result names the shorter list of the first unequal pair: 1 locals, 2 globals, 3
// options, 4 dialog lists. Three locals, three globals and two options give 3.
int OxaKeywordArray::setKeywordList(unsigned int localsNumber, const wchar_t* globals,
                                    unsigned int optionsNumber, const std::vector<Dialogs>& dialogLists)
{
    std::vector<OxaRmCString> locals = split(load(localsNumber));
    std::vector<OxaRmCString> globalList = split(OxaRmCString(globals));
    std::vector<OxaRmCString> options = split(load(optionsNumber));
    if (locals.size() != globalList.size())
        return locals.size() < globalList.size() ? 1 : 2;
    if (globalList.size() != options.size())
        return globalList.size() < options.size() ? 2 : 3;
    if (!dialogLists.empty() && options.size() != dialogLists.size())
        return options.size() < dialogLists.size() ? 3 : 4;
    for (size_t i = 0; i < locals.size(); ++i) {
        // Without dialog lists every entry is on. The availability is settled here, so add gets an
        // empty dialog list and does not ask again.
        bool on = i >= dialogLists.size() || allAvailable(dialogLists[i]);
        add(locals[i], globalList[i], options[i], on, on, {});
    }
    return 0;
}

OxaKeywordInfo* OxaKeywordArray::getAt(int index) const
{
    return index >= 0 && index < count() ? m_entries.at(index) : nullptr;
}

// The index is written on success only; a failed search leaves the caller's value in place.
bool OxaKeywordArray::find(const wchar_t* globalKeyword, int& index) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_entries.at(i)->globalKeyword() == globalKeyword) {
            index = i;
            return true;
        }
    }
    return false;
}

// Disabled entries are skipped because makeKeywordList leaves them out too, so the number matches
// the position in that string. With entries on, off, on, keyword 2 gives index 2. Zero or a
// negative number finds nothing, since n is at least 1 when it is compared.
bool OxaKeywordArray::findByJigIndex(int keywordNumber, int& index) const
{
    int n = 0;
    for (int i = 0; i < count(); ++i) {
        if (m_entries.at(i)->isEnabled() && ++n == keywordNumber) {
            index = i;
            return true;
        }
    }
    return false;
}

// Setting one default clears the others, so at most one entry holds the flag after the call. An
// index that names no entry, such as -1, leaves no default at all.
void OxaKeywordArray::setAsDefault(int index)
{
    for (int i = 0; i < count(); ++i)
        m_entries.at(i)->setIsDefault(i == index);
}

// The -1 placeholders are replaced in the caller's variables. An empty array turns -1, -1 into 0,
// -1, which fails the order test, so the callers' loops never run on it.
bool OxaKeywordArray::getActualIndexRange(int& first, int& last) const
{
    if (first == -1)
        first = 0;
    if (last == -1)
        last = count() - 1;
    return first >= 0 && first <= last && last < count();
}

// Visibility follows along, so enabling also shows entries that were hidden before. The dialogs
// are not asked again: an entry that add switched off for a missing dialog comes back on.
void OxaKeywordArray::setEnabled(bool on, int first, int last)
{
    if (!getActualIndexRange(first, last))
        return;
    for (int i = first; i <= last; ++i) {
        m_entries.at(i)->setIsEnabled(on);
        m_entries.at(i)->setIsVisible(on);
    }
}

void OxaKeywordArray::setVisible(bool on, int first, int last)
{
    if (!getActualIndexRange(first, last))
        return;
    for (int i = first; i <= last; ++i)
        m_entries.at(i)->setIsVisible(on);
}

// Both lists are filled in the same pass so that the n-th local keyword pairs with the n-th global
// one. Locals A, B with globals X, Y give "A B _ X Y". Visibility is not looked at: a hidden but
// enabled entry can still be typed.
void OxaKeywordArray::makeKeywordList(OxaRmCString& keywords) const
{
    std::vector<OxaRmCString> locals, globals;
    for (int i = 0; i < count(); ++i) {
        const OxaKeywordInfo* e = m_entries.at(i);
        if (!e->isEnabled())
            continue;
        locals.push_back(e->localKeyword());
        globals.push_back(e->globalKeyword());
    }
    keywords.Format(L"%s _ %s", joined(locals, L" ").GetString(), joined(globals, L" ").GetString());
}

void OxaKeywordArray::makeOptionsList(OxaRmCString& options) const
{
    std::vector<OxaRmCString> texts;
    for (int i = 0; i < count(); ++i) {
        const OxaKeywordInfo* e = m_entries.at(i);
        if (e->isVisible() && e->isEnabled() && !e->isDefault())
            texts.push_back(e->optionStr());
    }
    options = bracketed(texts);
}

// The default's texts are reported even when it is hidden or disabled. includeDefault merely lets
// it go on to the same visible and enabled test as the others.
void OxaKeywordArray::makeOptionsList(OxaRmCString& options, OxaRmCString& defaultGlobal,
                                      OxaRmCString& defaultOption, bool includeDefault) const
{
    options.Empty();
    defaultGlobal.Empty();
    defaultOption.Empty();
    std::vector<OxaRmCString> texts;
    for (int i = 0; i < count(); ++i) {
        const OxaKeywordInfo* e = m_entries.at(i);
        if (e->isDefault()) {
            defaultGlobal = e->globalKeyword();
            defaultOption = e->optionStr();
            if (!includeDefault)
                continue;
        }
        if (e->isVisible() && e->isEnabled())
            texts.push_back(e->optionStr());
    }
    options = bracketed(texts);
}

void OxaKeywordArray::deleteAll()
{
    for (int i = 0; i < count(); ++i)
        delete m_entries.at(i);
    // The deleted pointers must leave the array, or a later call or the destructor would reach
    // them again.
    m_entries.setLogicalLength(0);
}
