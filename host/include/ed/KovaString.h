// Keywords of the host's own commands, as a prompt returns them (global form).
#pragma once

namespace KovaString {
// The object option of the coordinate-system command.
inline constexpr const wchar_t* ucsobject = L"OBject";
} // namespace KovaString
