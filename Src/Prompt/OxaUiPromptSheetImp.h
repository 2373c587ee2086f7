// The transition tables of a prompt sheet: which prompt follows each one after an accepted
// value, a cancel, an empty reply or a keyword, and the focus that moves through them.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "win/CObject.h"

#include <cstdint>
#include <map>
#include <vector>

class OxaUiPrompt;

class OXACORE_EXPORT OxaUiPromptSheetImp : public CObject {
public:
    OxaUiPromptSheetImp() = default;
    ~OxaUiPromptSheetImp() override = default;

    void addPrompt(OxaUiPrompt* prompt);
    void addPrompt(OxaUiPrompt* prompt, OxaUiPrompt* nextOnOk, OxaUiPrompt* nextOnCancel);
    void addPrompt(OxaUiPrompt* prompt, OxaUiPrompt* nextOnOk, OxaUiPrompt* nextOnCancel, OxaUiPrompt* nextOnNone);
    void addPromptProcedure(OxaUiPrompt* prompt);
    // The keyword is kept as its pure keyword; a null from prompt stands for any prompt.
    void addKeyWordDefaultTransition(const OxaRmCString& keyWord, OxaUiPrompt* from, OxaUiPrompt* to);

    // Position in add order; -1 for null or a prompt not added.
    int promptIndex(const OxaUiPrompt* prompt) const;
    // The prompt after it in add order: the first for null or a prompt not added, null after
    // the last.
    OxaUiPrompt* nextPrompt(const OxaUiPrompt* prompt) const;
    OxaUiPrompt* promptAt(int index) const;
    const std::vector<OxaUiPrompt*>& prompts() const { return m_prompts; }

    // The entry of a table; false when the prompt has none there.
    bool nextOnOk(OxaUiPrompt* prompt, OxaUiPrompt*& next) const { return find(m_nextOnOk, prompt, next); }
    bool nextOnCancel(OxaUiPrompt* prompt, OxaUiPrompt*& next) const { return find(m_nextOnCancel, prompt, next); }
    bool nextOnNone(OxaUiPrompt* prompt, OxaUiPrompt*& next) const { return find(m_nextOnNone, prompt, next); }
    // The first keyword transition, in add order, for the keyword from that prompt.
    bool nextOnKeyWord(const OxaRmCString& keyWord, const OxaUiPrompt* from, OxaUiPrompt*& next) const;

    // Names for traces: "--" for null, "??" for a prompt not added, else its index.
    OxaRmCString promptName(const OxaUiPrompt* prompt) const;
    OxaRmCString promptLongName(const OxaUiPrompt* prompt) const;

    OxaUiPrompt* m_focus = nullptr;
    OxaUiPrompt* m_nextFocus = nullptr;
    bool m_running = false;

private:
    using Table = std::map<OxaUiPrompt*, OxaUiPrompt*>;
    static bool find(const Table& table, OxaUiPrompt* prompt, OxaUiPrompt*& next);

    std::map<OxaUiPrompt*, std::int16_t> m_procedures;
    std::vector<OxaUiPrompt*> m_prompts;
    Table m_nextOnOk;
    Table m_nextOnCancel;
    Table m_nextOnNone;
    std::vector<OxaRmCString> m_keyWords;
    std::vector<OxaUiPrompt*> m_keyWordFrom;
    std::vector<OxaUiPrompt*> m_keyWordTo;
};
