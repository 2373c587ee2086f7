/*
 * Formats wide text as printf does, writes it to the host and returns its length, or -1 with
 * nothing written if formatting fails.
 */
#include "ed/KoutPrintf.h"

#include "ed/KoEdIo.h"


int koutPrintf(const wchar_t* format, ...)
{
    va_list ap;
    va_start(ap, format);
    std::wstring out;
    bool ok = kohost::formatWideV(out, format, ap);
    va_end(ap);
    if (!ok)
        return -1;
    kohost::hostWrite(out);
    return static_cast<int>(out.size());
}
