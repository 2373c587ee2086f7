// Numbered strings of the resource modules. Each library compiles its own
// ".strings" file in and registers it under its module name when it loads.
//
// File format (UTF-8): one string per line, "NUMBER<TAB>TEXT"; in TEXT "\n",
// "\t", "\r" and "\\" are escapes; lines that are empty or begin with "#" are
// ignored. A number given twice is an error of the file.
#pragma once

#include "OxaRmExport.h"

#include <map>
#include <string>
#include <vector>

namespace OxaRm {

struct StringFileError {
    int line = 0;
    std::wstring what;
};

// Parses a strings file; malformed lines are reported and skipped.
OXARM_EXPORT std::map<unsigned int, std::wstring> parseStrings(const std::string& utf8,
                                                               std::vector<StringFileError>* errors = nullptr);

// Registers (or replaces) the strings of a module. Called by a library's static initialiser.
OXARM_EXPORT void registerModule(const wchar_t* module, const std::string& utf8);
OXARM_EXPORT void unregisterModule(const wchar_t* module);
OXARM_EXPORT bool isModuleRegistered(const wchar_t* module);

// The numbered string, or null when the module or the number is unknown.
OXARM_EXPORT const std::wstring* findString(const wchar_t* module, unsigned int number);

} // namespace OxaRm
