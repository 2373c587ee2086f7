// Names of the host system variables that callers name through constants.
#pragma once

namespace KovaVar {
inline constexpr const wchar_t* adserr = L"ERRNO"; // error number of the last failed host call
inline constexpr const wchar_t* cmdactive = L"CMDACTIVE";
inline constexpr const wchar_t* cvport = L"CVPORT";
inline constexpr const wchar_t* screensize = L"SCREENSIZE";
inline constexpr const wchar_t* viewdir = L"VIEWDIR";
inline constexpr const wchar_t* viewsize = L"VIEWSIZE";
inline constexpr const wchar_t* viewtwist = L"VIEWTWIST";
} // namespace KovaVar
