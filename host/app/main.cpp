#include "app/KoAppOptions.h"
#include "app/KoAppProgram.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <langinfo.h>

int main(int argc, char** argv)
{
    // readline needs a UTF-8 character type to edit non-ASCII answers; numbers
    // keep the C locale's decimal point whatever the user's locale is.
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");

    kohost::KoAppOptions options;
    std::string error;
    if (!kohost::parseAppOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "morvik: %s\n%s", error.c_str(), kohost::appUsage());
        return kohost::kAppExitUsage;
    }
    if (options.help) {
        std::fputs(kohost::appUsage(), stdout);
        return kohost::kAppExitOk;
    }
    return kohost::runApp(options);
}
