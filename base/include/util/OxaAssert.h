// The product's assertions: a failed check is reported on the command line unless assertions
// are suspended. Suspensions nest; a scope object holds one.
#pragma once

#include "OxaBaseExport.h"

class OXABASE_EXPORT OxaAssert {
public:
    static bool isSuspended();
    // Reports a failed check (unless suspended); returns whether it was reported.
    static bool report(const wchar_t* expression, const char* file, int line);

private:
    friend class OxaAssertSuspend;
    static int& depth();
};

class OXABASE_EXPORT OxaAssertSuspend {
public:
    OxaAssertSuspend();
    // Ends the suspension unless it was kept.
    ~OxaAssertSuspend();
    OxaAssertSuspend(const OxaAssertSuspend&) = delete;
    OxaAssertSuspend& operator=(const OxaAssertSuspend&) = delete;

    // The suspension outlives this object: it is never ended.
    void keep() { m_ended = true; }

private:
    bool m_ended = false;
};

#define OXA_ASSERT(cond) ((cond) ? true : (OxaAssert::report(L## #cond, __FILE__, __LINE__), false))
