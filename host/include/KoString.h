// The host's string type of its list arguments: wide text.
#pragma once

#include <string>

using KoString = std::wstring;
