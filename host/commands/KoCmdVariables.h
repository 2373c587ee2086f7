// SETVAR at the command line, and a variable's name typed at Command: as a command.
#pragma once

namespace kohost {

// Asks for a variable's name, unless one was typed at Command:, then for its new value.
void cmdSetvar();

} // namespace kohost
