// Wide text inside, UTF-8 at every file and terminal boundary.
#pragma once

#include <string>
#include <string_view>

namespace kohost {

std::string toUtf8(std::wstring_view w);
// Invalid sequences become U+FFFD; never throws.
std::wstring fromUtf8(std::string_view s);

// Case folding for the host's case-insensitive names (symbol tables, keywords).
std::wstring toUpper(std::wstring_view w);
bool equalsNoCase(std::wstring_view a, std::wstring_view b);

} // namespace kohost
