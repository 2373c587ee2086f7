#include "KoDbEntityList.h"

#include "ed/KoEdIo.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

namespace kohost::ent {

void listf(const wchar_t* fmt, ...)
{
    std::vector<wchar_t> buf(256);
    for (;;) {
        va_list ap;
        va_start(ap, fmt);
        int n = std::vswprintf(buf.data(), buf.size(), fmt, ap);
        va_end(ap);
        if (n >= 0 && static_cast<size_t>(n) < buf.size()) {
            hostWrite(std::wstring(buf.data(), n));
            return;
        }
        if (buf.size() > (1u << 20))
            return;
        buf.resize(buf.size() * 4);
    }
}

void listPoint(const wchar_t* label, const KoGePoint3d& p)
{
    listf(L"   %ls X=%.4f Y=%.4f Z=%.4f\n", label, p.x, p.y, p.z);
}

} // namespace kohost::ent
