// What the morvik command line asked for.
#pragma once

#include <string>
#include <vector>

namespace kohost {

struct KoAppOptions {
    std::string script;               // empty: read from the terminal (or stdin)
    std::vector<std::string> modules; // loaded in this order
    bool defaultModule = true;        // load OxaCore from the build's module folder
    std::string drawing;              // empty: start a new drawing
    std::string plot;                 // plot the drawing to this file instead of a session
    std::string layout;               // the layout to plot; empty: the current one
    bool help = false;
};

// Parses argv. On a usage error returns false with a one-line reason in `error`.
bool parseAppOptions(int argc, char** argv, KoAppOptions& options, std::string& error);

const char* appUsage();

} // namespace kohost
