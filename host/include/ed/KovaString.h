// Keywords of the host's own commands, as a prompt returns them (global form).
#pragma once

namespace KovaString {
// The object option of the coordinate-system command.
inline constexpr const wchar_t* ucsobject = L"OBject";
// What the host shows for a value that differs among the chosen objects.
inline constexpr const wchar_t* varies1 = L"*VARIES*";
} // namespace KovaString
