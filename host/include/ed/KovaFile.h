// The host's own support files, by their names on the search path.
#pragma once

namespace KovaFile {
// The linetype files of drawings in imperial (MEASUREMENT 0) and in metric units.
inline constexpr const wchar_t* ltypesStandard = L"morvik.lin";
inline constexpr const wchar_t* ltypesIso = L"morvikiso.lin";
} // namespace KovaFile
