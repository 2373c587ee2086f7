#include "app/KoAppOptions.h"
#include "app/KoAppScriptInput.h"
#include "app/KoAppTerminalInput.h"
#include "ed/KoEdIo.h"
#include "KoText.h"
#include <clocale>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    std::setlocale(LC_CTYPE, "C.UTF-8");
    kohost::KoAppOptions o; std::string err;
    if (!kohost::parseAppOptions(argc, argv, o, err)) { std::fprintf(stderr, "morvik: %s\n%s", err.c_str(), kohost::appUsage()); return 2; }
    kohost::setConsoleEcho(true);
    if (!o.script.empty()) {
        auto s = kohost::KoAppScriptInput::open(o.script, err);
        if (!s) { std::fprintf(stderr, "morvik: cannot read script %s: %s\n", o.script.c_str(), err.c_str()); return 2; }
        kohost::setDefaultInput(std::move(s));
    } else if (isatty(0)) kohost::setDefaultInput(std::make_unique<kohost::KoAppTerminalInput>([]{}));
    else kohost::setDefaultInput(std::make_unique<kohost::KoAppScriptInput>(stdin, false));
    std::wstring line;
    while (kohost::readAnswer(L"\nCommand: ", line)) {
        kohost::hostWrite(L"got [" + line + L"]");
        if (line == L"m") { std::wstring a; kohost::readAnswer(L"\nMenu\n 1. one\n 2. two\nPick: ", a); }
    }
    return 0;
}
