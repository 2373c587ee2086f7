// The host's one printf-style formatter. In a wide format "%s" and "%c" take wide text,
// "%hs", "%S" and "%C" narrow text, "%I64d" a 64-bit integer; the rest is C's printf.
// A format is always the program's own text: user text goes in as an argument.
#pragma once

#include <cstdarg>
#include <string>

namespace kohost {

// The formatted text, or false (and empty) for a null or malformed format; "%n" is refused.
bool formatWideV(std::wstring& out, const wchar_t* format, va_list args);
std::wstring formatWide(const wchar_t* format, ...);
// The format as the C library reads it ("%s" becomes "%ls", "%S" becomes "%s", ...); false for a
// malformed format.
bool posixWideFormat(const wchar_t* format, std::wstring& out);

} // namespace kohost
