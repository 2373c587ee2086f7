// Asking the user without a dialog of one's own: task dialogs chosen by message-box style
// flags, alerts, yes/no questions on the command line, the show-me-again state of the
// version warnings, and help topics.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"

#include <initializer_list>

class CWnd;

namespace Oxau {

// ---- task dialogs: the id of the button that closed it (1 OK, 2 cancel, 4 retry, 6 yes, 7 no) ----
// Bits 0-3 of the style flags choose the buttons, bits 4-7 the icon, bits 8-9 the default
// button (the second, the third). The title is the application's name unless one is given;
// a null parent is the application's main window.

OXACORE_EXPORT int taskDialog(const wchar_t* message, unsigned int flags);
OXACORE_EXPORT int taskDialog(CWnd* parent, const wchar_t* message, unsigned int flags);
OXACORE_EXPORT int taskDialog(const wchar_t* message, const wchar_t* title, unsigned int flags);
OXACORE_EXPORT int taskDialog(void* parentHandle, const wchar_t* message, const wchar_t* title,
                              unsigned int flags);
// Default button 6 (yes), 7 (no); yesNoCancelAlert takes cancel for anything else.
OXACORE_EXPORT int yesNoAlert(const wchar_t* message, unsigned int defaultButton);
OXACORE_EXPORT int yesNoCancelAlert(const wchar_t* message, unsigned int defaultButton);
OXACORE_EXPORT int yesNoAlertDlg(const OxaRmCString& title, const OxaRmCString& mainInstruction,
                                 const OxaRmCString& content, bool warning, int defaultButton);
OXACORE_EXPORT int alertDlg(const OxaRmCString& title, const OxaRmCString& mainInstruction,
                            const OxaRmCString& content, bool warning);
// Prints the non-empty texts of a dialog on the command line, one per line: this platform's
// task dialogs show none of the texts they are given.
OXACORE_EXPORT void showDialogTexts(std::initializer_list<const wchar_t*> texts);

// ---- yes/no on the command line: 3 with the answer, 0 (answer unchanged) otherwise ----

OXACORE_EXPORT int yesNoPromptDef(const wchar_t* message, bool& answer, bool defaultIsYes);
OXACORE_EXPORT int yesNoPromptDef(const wchar_t* message, bool& answer);
// Whether to erase the layout, default No.
OXACORE_EXPORT int yesNoPromptDefEraseLayout(bool& answer);
OXACORE_EXPORT int yesNoPrompt(const wchar_t* message, bool& answer);

// ---- show-me-again ----

// Only the version-warning dialogs have a state; this platform keeps none of it.
OXACORE_EXPORT void setShowMeAgainDialog(const OxaRmCString& dialogId, int value);
OXACORE_EXPORT void setShowMeAgainVersionDialogs(bool show);

// ---- help ----

// The host's help status. Command 15 shows the topic of a context number.
OXACORE_EXPORT int showHelp(const wchar_t* helpFile, unsigned int command, unsigned int context,
                            const wchar_t* topic);
// A topic "file::/path" shows the path.
OXACORE_EXPORT void showHtmlHelpTopic(const wchar_t* topic);
// Nothing opens addresses on this platform: 0.
OXACORE_EXPORT int launchURL(const wchar_t* address, int showCommand);
OXACORE_EXPORT OxaRmCString composeToolTipUriString(const wchar_t* name, bool flag);
OXACORE_EXPORT OxaRmCString composeToolTipUriString(unsigned int number, bool flag);

} // namespace Oxau
