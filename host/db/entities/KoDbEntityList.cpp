#include "KoDbEntityList.h"

#include "KoFormat.h"
#include "ed/KoEdIo.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

namespace kohost::ent {

void listf(const wchar_t* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::wstring out;
    if (kohost::formatWideV(out, fmt, ap))
        hostWrite(out);
    va_end(ap);
}

void listPoint(const wchar_t* label, const KoGePoint3d& p)
{
    listf(L"   %ls X=%.4f Y=%.4f Z=%.4f\n", label, p.x, p.y, p.z);
}

} // namespace kohost::ent
