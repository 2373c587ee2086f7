// Finding files on the host's search path: the current drawing's folder, then the
// support folders (MORVIK_PATH, separated by ':' or ';'; the current profile's
// "General\\SupportPath" registry value, separated by ';'; folders the host added), then
// the working folder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// 5100 with the full path in result, or -5001 when no folder has the file (or the
// buffer is too small; the result is then "").
int koedFindFile(const wchar_t* fname, wchar_t* result, size_t len = 512);

namespace kohost {

std::vector<std::wstring> supportFolders();
// Adds a support folder for this host (after those of MORVIK_PATH).
void addSupportFolder(const std::wstring& dir);
// The full path of a file on the search path, or empty.
std::wstring findFile(const std::wstring& name);

} // namespace kohost
