/*
 * Turns the command line into a KoAppOptions and supplies the usage text. parseAppOptions goes
 * through the arguments once, filling options as it goes, and afterwards checks which of them fit
 * together. It stops at the first problem with false and a message in error, leaving options
 * partly filled. Since a non-empty field counts as already given, callers should pass in fresh
 * options.
 */
#include "app/KoAppOptions.h"

#include <string_view>

namespace kohost {

const char* appUsage()
{
    return "usage: morvik [--script FILE] [--module PATH]... [--no-module] [DRAWING]\n"
           "       morvik --plot OUT [--layout NAME] [--module PATH]... [--no-module] DRAWING\n"
           "  --script FILE   answer every prompt from FILE, one line per answer\n"
           "  --plot OUT      plot the drawing's extents to OUT (.png, .pdf or .svg) and end\n"
           "  --layout NAME   the layout to plot (Model for model space); the current one without it\n"
           "  --module PATH   load the module PATH (may be repeated)\n"
           "  --no-module     do not load the OxaCore module from the build\n"
           "  DRAWING         drawing to open; a new drawing without it\n";
}

bool parseAppOptions(int argc, char** argv, KoAppOptions& options, std::string& error)
{
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like, so "--script --plot" reads a script
        // named "--plot". Advancing i keeps the loop from seeing the value again.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // A lone "-" is too short to be an option and is taken as the drawing. After "--", so is a
        // name such as "-a.dwg".
        if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            if (arg == "--") {
                optionsEnded = true;
            } else if (arg == "--script") {
                if (!options.script.empty()) {
                    error = "--script given twice";
                    return false;
                }
                if (!value(options.script))
                    return false;
                // An empty name would leave the prompts to the terminal as if none were given.
                if (options.script.empty()) {
                    error = "cannot read script \"\": no file name";
                    return false;
                }
            } else if (arg == "--plot" || arg == "--layout") {
                std::string& slot = arg == "--plot" ? options.plot : options.layout;
                // This test for a repeat works only because an empty value is refused below.
                if (!slot.empty()) {
                    error = std::string(arg) + " given twice";
                    return false;
                }
                if (!value(slot))
                    return false;
                if (slot.empty()) {
                    error = std::string(arg) + " needs a value";
                    return false;
                }
            } else if (arg == "--module") {
                std::string path;
                if (!value(path))
                    return false;
                options.modules.push_back(path);
            } else if (arg == "--no-module") {
                options.defaultModule = false;
            } else if (arg == "--help" || arg == "-h") {
                // Parsing goes on, so a bad option after --help still fails.
                options.help = true;
            } else {
                error = "unknown option " + std::string(arg);
                return false;
            }
            continue;
        }
        if (!options.drawing.empty()) {
            error = "only one drawing may be given";
            return false;
        }
        // An empty drawing field means that none was given, so an empty name cannot be stored.
        if (arg.empty()) {
            error = "cannot open drawing \"\": no file name";
            return false;
        }
        options.drawing = arg;
    }
    // Checked after the loop so that the order of the options does not matter: --layout may come
    // before --plot.
    if (options.plot.empty() && !options.layout.empty()) {
        error = "--layout goes with --plot";
        return false;
    }
    if (!options.plot.empty() && (options.drawing.empty() || !options.script.empty())) {
        // When the drawing is missing and a script is given as well, the missing drawing is the
        // one reported.
        error = options.drawing.empty() ? "--plot needs a drawing" : "--plot and --script do not go together";
        return false;
    }
    return true;
}

} // namespace kohost
