// The options of one command-line question: from the entries come the host keyword string
// ("locals _ globals") and the bracketed option list ("[a/b/c]") that commands append to
// their message. An option whose dialog is not available is hidden and cannot be typed.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "ge/KoArray.h"

#include <vector>

class KoApHostDialog;

class OXACORE_EXPORT OxaKeywordInfo {
public:
    OxaKeywordInfo(const OxaRmCString& localKeyword, const OxaRmCString& globalKeyword,
                   const OxaRmCString& optionStr);
    virtual ~OxaKeywordInfo();

    const OxaRmCString& localKeyword() const { return m_local; }
    const OxaRmCString& globalKeyword() const { return m_global; }
    const OxaRmCString& optionStr() const { return m_option; }
    void setLocalKeyword(const OxaRmCString& text) { m_local = text; }
    void setGlobalKeyword(const OxaRmCString& text) { m_global = text; }
    void setOptionStr(const OxaRmCString& text) { m_option = text; }
    // Visible: listed in the option list. Enabled: can be typed, and counts as a drag keyword.
    bool isVisible() const { return m_visible; }
    bool isEnabled() const { return m_enabled; }
    bool isDefault() const { return m_default; }
    void setIsVisible(bool on) { m_visible = on; }
    void setIsEnabled(bool on) { m_enabled = on; }
    void setIsDefault(bool on) { m_default = on; }

private:
    OxaRmCString m_local;
    OxaRmCString m_global;
    OxaRmCString m_option;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_default = false;
};

class OXACORE_EXPORT OxaKeywordArray {
public:
    using Dialogs = std::vector<KoApHostDialog*>;

    // Numbered texts are loaded from the resource module.
    explicit OxaKeywordArray(const wchar_t* resourceModule);
    OxaKeywordArray(const OxaKeywordArray&) = delete;
    OxaKeywordArray& operator=(const OxaKeywordArray&) = delete;
    virtual ~OxaKeywordArray();

    // When a dialog of the list is not available, the entry is hidden and disabled whatever
    // the flags say.
    void append(const wchar_t* local, const wchar_t* global, const wchar_t* option, bool visible = true,
                bool enabled = true, const Dialogs& dialogs = {});
    void append(const wchar_t* local, const wchar_t* global, bool visible = true, bool enabled = true,
                const Dialogs& dialogs = {});
    void append(unsigned int localNumber, const wchar_t* global, bool visible = true, bool enabled = true,
                const Dialogs& dialogs = {});
    void append(unsigned int localNumber, const wchar_t* global, unsigned int optionNumber,
                bool visible = true, bool enabled = true, const Dialogs& dialogs = {});
    // Fills the array from "/"-packed lists: 0, or 1 to 4 when the counts differ (nothing added).
    int setKeywordList(unsigned int localsNumber, const wchar_t* globals, unsigned int optionsNumber,
                       const std::vector<Dialogs>& dialogLists = {});

    int count() const { return m_entries.length(); }
    // The index must name an entry; null otherwise.
    OxaKeywordInfo* getAt(int index) const;
    bool find(const wchar_t* globalKeyword, int& index) const;
    // The entry that is the n-th enabled one, n from 1.
    bool findByJigIndex(int keywordNumber, int& index) const;
    void setAsDefault(int index);
    // Ranges: -1 as first means 0, as last the last entry; an invalid range changes nothing.
    void setEnabled(bool on, int first = -1, int last = -1);
    void setVisible(bool on, int first = -1, int last = -1);
    bool getActualIndexRange(int& first, int& last) const;

    void makeKeywordList(OxaRmCString& keywords) const;
    // The visible, enabled entries other than the default.
    void makeOptionsList(OxaRmCString& options) const;
    void makeOptionsList(OxaRmCString& options, OxaRmCString& defaultGlobal, OxaRmCString& defaultOption,
                         bool includeDefault) const;
    void deleteAll();

private:
    void add(const OxaRmCString& local, const OxaRmCString& global, const OxaRmCString& option, bool visible,
             bool enabled, const Dialogs& dialogs);
    OxaRmCString load(unsigned int number) const;

    OxaRmCString m_module;
    KoArray<OxaKeywordInfo*> m_entries{0, 8};
};
