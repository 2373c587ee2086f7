// The script language, with the module's functions defined. Lines beginning with "(" are
// expressions: evaluated at once, or every other one queued with pql_queueexpr and run as a
// command line would be; every other line answers the requests the functions make.
#include "FuzzSupport.h"

#include "KoResbuf.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdScript.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oxafuzz::startHost(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::wstring> lines = oxafuzz::lines(oxafuzz::text(data, size));
    oxafuzz::Drawing session;
    std::vector<std::wstring> expressions;
    for (const std::wstring& l : lines) {
        if (!l.empty() && l[0] == L'(')
            expressions.push_back(l);
        else
            session.input().push(l);
    }
    bool queue = false;
    for (const std::wstring& e : expressions) {
        if (queue) {
            pql_queueexpr(e.c_str());
            kohost::runQueuedCommands();
        } else {
            std::wstring error;
            koutRelRb(kohost::evaluateScript(e, error));
        }
        queue = !queue;
    }
    return 0;
}
