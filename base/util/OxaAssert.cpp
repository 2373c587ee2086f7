#include "OxaAssert.h"

#include "ed/KoutPrintf.h"

int& OxaAssert::depth()
{
    static int suspensions = 0;
    return suspensions;
}

bool OxaAssert::isSuspended()
{
    return depth() > 0;
}

bool OxaAssert::report(const wchar_t* expression, const char* file, int line)
{
    if (isSuspended())
        return false;
    koutPrintf(L"\nAssertion failed: %s (%hs:%d)", expression ? expression : L"", file ? file : "", line);
    return true;
}

OxaAssertSuspend::OxaAssertSuspend()
{
    ++OxaAssert::depth();
}

OxaAssertSuspend::~OxaAssertSuspend()
{
    if (!m_ended && OxaAssert::depth() > 0)
        --OxaAssert::depth();
}
