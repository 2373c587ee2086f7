// Asking for a file name on the command line, where a desktop host shows its file dialog.
#pragma once

#include "KoResbuf.h"

#include <string>

// Flags: bit 1 the file is to be written (it need not exist); otherwise it must exist.
// The reply is a path; an empty reply takes the default; a name without extension gets
// the first of the extensions (";"-separated, e.g. "dwg;dxf"). 5100 with a list of one
// string (free it with koutRelRb), -5002 on cancel or the end of input.
int koedGetFileNavDialog(const wchar_t* title, const wchar_t* defawlt, const wchar_t* ext, const wchar_t* dlgname,
                         int flags, resbuf** result);
// Help on a topic: printed on the command line and remembered. 5100.
int koedHelp(const wchar_t* pszHelpfile, const wchar_t* pszTopic, int iCmd);
// The host never runs without its command line.
bool koedIsInBackgroundMode();
// The colour of a palette index (0-255) as 0x00BBGGRR.
unsigned long koedGetRGB(int color);

namespace kohost {
// The last help request: file and topic; false when none was made.
bool lastHelpRequest(std::wstring& file, std::wstring& topic);
} // namespace kohost
