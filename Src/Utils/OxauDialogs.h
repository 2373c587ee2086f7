// Asking the user without a dialog of one's own: task dialogs chosen by message-box style
// flags, alerts, yes/no questions on the command line, the show-me-again state of the
// version warnings, and help topics.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"

class CWnd;

namespace Oxau {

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
