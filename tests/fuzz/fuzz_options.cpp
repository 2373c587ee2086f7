// The morvik command line (parseAppOptions). The input is the arguments, each ended by a NUL.
// A line that parses asks for something the program can do; one that does not says why.
#include "FuzzSupport.h"

#include "app/KoAppOptions.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args{"morvik"};
    std::string arg;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    if (!arg.empty())
        args.push_back(arg);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    kohost::KoAppOptions options;
    std::string error;
    const bool ok = kohost::parseAppOptions(static_cast<int>(args.size()), argv.data(), options, error);
    if (!ok) {
        if (error.empty())
            std::abort();
        return 0;
    }
    if (!error.empty() || (!options.layout.empty() && options.plot.empty()) ||
        (!options.plot.empty() && (options.drawing.empty() || !options.script.empty())))
        std::abort();
    // Every argument is taken up: by an option, as its value, or as the drawing.
    std::size_t taken = options.modules.size() * 2 + (options.drawing.empty() ? 0 : 1);
    for (const std::string* v : {&options.script, &options.plot, &options.layout})
        taken += v->empty() ? 0 : 2;
    if (taken > args.size() - 1)
        std::abort();
    return 0;
}
