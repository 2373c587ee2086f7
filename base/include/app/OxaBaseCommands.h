// The base library's own commands, in its command group "OXABASE": one to make each kind of
// its objects at the command line (OXAWALL, OXACOLUMN, OXAENTREF, OXAMVBLOCK), and one to choose the drawing's display configuration.
// Registered while the base services exist.
#pragma once

#include "OxaBaseExport.h"

namespace OxaBaseCommands {

constexpr const wchar_t* kGroup = L"OXABASE";

OXABASE_EXPORT void registerCommands();
OXABASE_EXPORT void unRegisterCommands();

} // namespace OxaBaseCommands
