// Running commands: typed at the command prompt, nested from a running command
// (koedCommand, koedCmd), or queued to run after the current command.
#pragma once

#include "KoResbuf.h"
#include "KoStatus.h"

#include <functional>
#include <string>

class KoApDocument;
class KoEdCommand;

// Runs a command with its answers, as a list of values: the first is the command name,
// the rest answer its prompts in order (a string as typed, "" for Enter, numbers, points,
// entity names). Values left over when the command ends start the next command.
// 5100, -5001 for an unknown command or a bad list, -5002 when the command was cancelled.
int koedCmd(const resbuf* rb);
// The same from (type, value) pairs ended by 0 or 5000.
int koedCommand(int rtype, ...);
// Marks the running command as cancelled (it still returns by itself).
int koedCommandCancelled();
// Help for a command or script function; 5100.
int koedSetFunHelp(const wchar_t* pszFunctionName, const wchar_t* pszHelpfile, const wchar_t* pszTopic, int iCmd);
// The global names of the document's running commands, joined by "'" (empty when
// quiescent), in a buffer freed with koutDelBuffer.
Kova::ErrorStatus koedGetCommandForDocument(const KoApDocument* pDoc, wchar_t*& pGlobalCmdName);
// Non-zero while the document's command runs again by an empty reply at the prompt.
int GetCommandRepeated(const KoApDocument* pDoc);
// Text sent as from a menu: queued for the document like typed lines. 0 when queued.
int koedSendMenuStringToExecute(KoApDocument* pDoc, const wchar_t* pszMenu, bool bActivate);
// "CANCELCMD" cancels the running command; other texts are queued as command lines.
int postCommandString(const wchar_t* text, int flags);

// Brings the text screen (the command line's history) to the front. 5100.
int koedTextScr();
// Shows the command prompt again (after output printed while no command runs). 5100.
int koedPostCommandPrompt();
// Drawings are always read whole here: no partial open is ever in progress.
bool koedOpenPartialInProgress();

namespace kohost {

// One line typed at the command prompt: a command name (prefixes "_" for the global
// name, "." and "+" ignored, "'" transparent) or a script expression "(...)".
// eOk, eKeyNotFound for an unknown command ("Unknown command" is printed),
// eCommandWasInProgress when a non-transparent command is asked for inside another,
// eLockViolation when the document lock was refused, eUserBreak when the command was
// cancelled, eInvalidInput when it failed.
Kova::ErrorStatus runCommandLine(const std::wstring& line);
Kova::ErrorStatus runCommand(KoEdCommand* cmd, bool nested);
// Appends lines (separated by "\n") to the current document's queue; they run after
// the current command, as if typed.
void queueCommand(const std::wstring& text);
// Runs the queued lines of the current document while it is quiescent.
void runQueuedCommands();
// Reads and runs command lines from the current document's input until the input ends
// or a quit is accepted. Returns the number of commands that failed.
int runCommandLoop();
// Asks to end the session: beginQuit may be vetoed by an editor reactor, then `settle` (the
// questions about unsaved drawings) may refuse it; quitWillStart follows an accepted quit.
bool requestQuit(const std::function<bool()>& settle = {});
// The input ended at Command: the session ends as a quit does, with beginQuit and
// quitWillStart, and says which drawings lose their changes.
void quitAtEndOfInput();
bool quitRequested();
// The last command line that named a command, as typed ("-LAYER", "_LINE"); empty before any.
const std::wstring& lastCommandLine();
// The variable whose name was typed at Command: to start SETVAR (taken once); empty otherwise.
std::wstring takeTypedVariable();

// The innermost running command of the current document, or null.
KoEdCommand* activeCommand();
int activeCommandFlags();
bool commandActive();
// The host's mark that the running command was cancelled (an input request got -5002).
void markCommandCancelled();
// CMDACTIVE and CMDNAMES of the current document.
int cmdActiveBits();
std::wstring cmdNames();
// A script feeds the command line: CMDACTIVE shows bit 4 while it runs.
void setScriptActive(bool on);
// Help registered with koedSetFunHelp: file and topic; false when none.
bool functionHelp(const std::wstring& name, std::wstring& file, std::wstring& topic);

} // namespace kohost
