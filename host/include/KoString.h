// The host's string type of its programming interface.
#pragma once

#include <string>

using KoString = std::wstring;
