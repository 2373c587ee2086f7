// Keywords of the host's own commands, as a prompt returns them (global form), and the
// names of the host's reserved records in the user's language.
#pragma once

namespace KovaString {
// The object option of the coordinate-system command.
inline constexpr const wchar_t* ucsobject = L"OBject";
// The reserved linetypes and the plot style, as the user's language names them.
inline constexpr const wchar_t* byblock = L"ByBlock";
inline constexpr const wchar_t* bylayer = L"ByLayer";
inline constexpr const wchar_t* continuous = L"Continuous";
inline constexpr const wchar_t* normal = L"Normal";
// The name of the standard record of a style table or dictionary.
inline constexpr const wchar_t* standard = L"Standard";
// What the host shows for a value that differs among the chosen objects.
inline constexpr const wchar_t* varies1 = L"*VARIES*";
} // namespace KovaString
