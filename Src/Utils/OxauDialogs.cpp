#include "Utils/OxauDialogs.h"

#include "App/OxaCoreApp.h"
#include "KoResbuf.h"
#include "Prompt/OxaKeywordArray.h"
#include "Prompt/OxaUiPrKeyWord.h"
#include "Prompt/OxaUiPromptKeyWord.h"
#include "ed/KoEdFileDialog.h"
#include "ed/KoEdFindFile.h"
#include "osx/OxaResUiUtils.h"
#include "osx/OxaShowMeAgain.h"

#include <array>
#include <cwctype>
#include <utility>
#include <vector>

namespace Oxau {

namespace {

constexpr unsigned int kHelpContext = 15;

// Yes is entry 0, No entry 1.
void fillYesNo(OxaKeywordArray& a)
{
    a.append(11548u, L"Yes", 11544u);
    a.append(11547u, L"No", 11543u);
}

// 3 with the answer when the picked keyword is one of the array's, else 0.
int takeAnswer(int status, const OxaKeywordArray& a, const wchar_t* picked, bool& answer)
{
    int index = -1;
    if (status != 3 || !a.find(picked, index))
        return 0;
    answer = index == 0;
    return 3;
}

OxaRmCString trimmed(const wchar_t* message)
{
    OxaRmCString m(message);
    m.TrimRight();
    return m;
}

// The version warnings with their text messages.
const std::array<std::pair<const wchar_t*, unsigned int>, 5> kVersionDialogs{{
    {L"OxaUiBase.PreviousVersionOpen", 11944},
    {L"OxaUiBase.SavingToPreviousVersion", 11946},
    {L"OxaUiBase.PreviousVersionPartialOpen", 12067},
    {L"OxaUiBase.NewerVersionPartialOpen", 12073},
    {L"OxaUiBase.NewerVersionOpen", 11945},
}};

// The extension after the last "." that follows the last "\", " " or "/".
std::wstring extensionOf(const std::wstring& file)
{
    std::wstring ext;
    for (wchar_t c : file) {
        if (c == L'\\' || c == L' ' || c == L'/')
            ext.clear();
        else if (c == L'.')
            ext = L".";
        else if (!ext.empty())
            ext += c;
    }
    return ext;
}

bool equalsNoCase(const std::wstring& a, const wchar_t* b)
{
    return OxaRmCString(a).CompareNoCase(b) == 0;
}

} // namespace

int yesNoPromptDef(const wchar_t* message, bool& answer, bool defaultIsYes)
{
    OxaKeywordArray a(GetOxaCoreAppName());
    fillYesNo(a);
    a.setAsDefault(defaultIsYes ? 0 : 1);
    OxaRmCString options, defGlobal, defOption, keywords;
    a.makeOptionsList(options, defGlobal, defOption, true);
    a.makeKeywordList(keywords);
    OxaRmCString prompt;
    prompt.Format(L"%s %s ", trimmed(message).GetString(), options.GetString());
    OxaUiPrKeyWordDef p(prompt, keywords, defGlobal, defOption);
    int status = p.go();
    return takeAnswer(status, a, p.keyWordPicked(), answer);
}

int yesNoPromptDef(const wchar_t* message, bool& answer) { return yesNoPromptDef(message, answer, false); }

int yesNoPromptDefEraseLayout(bool& answer)
{
    OxaRmCString message(GetOxaCoreAppName(), 11764, true);
    return yesNoPromptDef(message, answer, false);
}

int yesNoPrompt(const wchar_t* message, bool& answer)
{
    OxaKeywordArray a(GetOxaCoreAppName());
    fillYesNo(a);
    OxaRmCString options, keywords;
    a.makeOptionsList(options);
    a.makeKeywordList(keywords);
    OxaRmCString prompt;
    prompt.Format(L"%s %s", trimmed(message).GetString(), options.GetString());
    OxaUiPromptKeyWord p(prompt, keywords);
    int status = p.getKeyWord();
    return takeAnswer(status, a, p.keyWordPicked(), answer);
}

void setShowMeAgainDialog(const OxaRmCString& dialogId, int)
{
    for (const auto& [id, text] : kVersionDialogs) {
        if (dialogId == id) {
            OxaShowMeAgain again(dialogId, OxaRmCString(GetOxaCoreAppName(), 12058, true),
                                 OxaRmCString(GetOxaCoreAppName(), text, true));
            again.setDialogPreview(dialogId, L"/OxaUiWindows;component/TaskDialogs.xaml");
            return;
        }
    }
}

void setShowMeAgainVersionDialogs(bool show)
{
    const wchar_t* const order[] = {
        L"OxaUiBase.SavingToPreviousVersion", L"OxaUiBase.PreviousVersionPartialOpen", L"OxaUiBase.PreviousVersionOpen",
        L"OxaUiBase.NewerVersionPartialOpen", L"OxaUiBase.NewerVersionOpen",
    };
    for (const wchar_t* id : order)
        setShowMeAgainDialog(id, show ? 0 : 1);
}

int showHelp(const wchar_t* helpFile, unsigned int command, unsigned int context, const wchar_t* topic)
{
    if (helpFile && equalsNoCase(extensionOf(helpFile), L".chm")) {
        std::vector<wchar_t> found(512, L'\0');
        if (koedFindFile(helpFile, found.data(), found.size()) == KoRes::kNorm) {
            // A compiled help file opens by context number only in its own viewer.
            if (command == kHelpContext)
                return 0;
            return koedHelp(helpFile, topic, 0);
        }
    }
    OxaRmCString shown;
    if (command == kHelpContext) {
        shown = OxaResUiUtils::getHelpTopicContextId(context);
    } else {
        shown = OxaRmCString(topic);
        int htm = shown.Find(L".htm");
        if (htm >= 0)
            shown = shown.Left(htm);
    }
    return koedHelp(nullptr, shown, 0);
}

void showHtmlHelpTopic(const wchar_t* topic)
{
    OxaRmCString shown(topic);
    int sep = shown.Find(L"::/");
    if (sep >= 0)
        shown = shown.Mid(sep + 3);
    koedHelp(nullptr, shown, 0);
}

int launchURL(const wchar_t*, int) { return 0; }

OxaRmCString composeToolTipUriString(const wchar_t* name, bool flag)
{
    if (!name)
        return OxaRmCString();
    return OxaResUiUtils::composeToolTipUriString(name, flag);
}

OxaRmCString composeToolTipUriString(unsigned int number, bool flag)
{
    return OxaResUiUtils::composeToolTipUriString(number, flag);
}

} // namespace Oxau
