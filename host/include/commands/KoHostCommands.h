// The host's own commands: what a user needs to make and keep plain drawings, and
// the commands modules run by name. They ask through the host's input requests,
// so the terminal, a script and a test drive them alike.
#pragma once

#include <string>

namespace kohost {

// The command-stack group of the host's commands.
inline constexpr const wchar_t* kHostCommandGroup = L"MORVIK";

// Puts the host's commands on the command stack (again after a host reset).
void registerHostCommands();

// Makes the drawing at path the current document, or a new drawing for an empty path.
// False, with the reason printed, when it cannot be opened.
bool openStartDrawing(const std::wstring& path);

} // namespace kohost
