#include "app/KoAppProgram.h"

#include "KoHost.h"
#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "app/KoAppScriptInput.h"
#include "app/KoAppTerminalInput.h"
#include "commands/KoHostCommands.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdIo.h"
#include "ed/KoEditor.h"
#include "plot/KoPlot.h"
#include "rx/KoRxDynamicLinker.h"
#include "win/KoRegistry.h"
#include "win/KoWinModule.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>
#include <unistd.h>

namespace kohost {

namespace {

// The source answering every prompt: the script, a person at the terminal, or a pipe.
std::unique_ptr<KoEdInputSource> makeInput(const KoAppOptions& options, bool& ok)
{
    ok = true;
    // A plot from the shell asks nobody: a request finds no answer.
    if (!options.plot.empty())
        return std::make_unique<KoEdQueueInput>();
    if (!options.script.empty()) {
        std::string why;
        auto script = KoAppScriptInput::open(options.script, why);
        if (!script) {
            std::fprintf(stderr, "morvik: cannot read script %s: %s\n", options.script.c_str(), why.c_str());
            ok = false;
        }
        return script;
    }
    if (::isatty(STDIN_FILENO))
        return std::make_unique<KoAppTerminalInput>();
    return std::make_unique<KoAppScriptInput>(stdin, false);
}

// A person (or a script's log) sees when a command gave up.
class KoAppConsoleReactor : public KoEditorReactor {
public:
    void commandCancelled(const wchar_t*) override { hostWrite(L"*Cancel*\n"); }
};

void closeAllDocuments()
{
    KoApDocManager* dm = kodocManager();
    std::vector<KoApDocument*> docs;
    std::unique_ptr<KoApDocumentIterator> it(dm->newKoApDocumentIterator());
    for (; !it->done(); it->step())
        docs.push_back(it->document());
    for (KoApDocument* d : docs)
        dm->closeDocument(d);
}

// Loads the modules asked for; false when one of them failed.
bool loadModules(const KoAppOptions& options)
{
    std::vector<std::wstring> paths;
    if (options.defaultModule) {
        // The module of the build or of the installation: beside the host library.
        std::filesystem::path module = std::filesystem::path(toUtf8(Mac_GetModuleFolder())) / "libOxaCore.so";
        if (std::filesystem::exists(module))
            paths.push_back(fromUtf8(module.string()));
        else
            hostWrite(L"\nThe OxaCore module is not built (" + fromUtf8(module.string()) +
                      L"): running without it.\n");
    }
    for (const std::string& m : options.modules)
        paths.push_back(fromUtf8(m));
    bool ok = true;
    for (const std::wstring& p : paths)
        ok = korxDynamicLinker()->loadModule(p.c_str(), true) && ok;
    return ok;
}

// The drawing's extents of the layout asked for, as PLOT would plot them.
bool plotFromShell(const KoAppOptions& options)
{
    KoApDocument* doc = curDoc();
    KoPlotRequest request;
    request.layout = fromUtf8(options.layout);
    request.output = fromUtf8(options.plot);
    const KoPlotResult r = plotDrawing(doc ? doc->database() : nullptr, request);
    if (r.status != Kova::eOk) {
        std::fprintf(stderr, "morvik: %s\n", toUtf8(r.message).c_str());
        return false;
    }
    hostWrite(L"Plotted layout \"" + r.layout + L"\" to \"" + request.output + L"\".\n");
    return true;
}

} // namespace

int runApp(const KoAppOptions& options)
{
    setConsoleEcho(true);
    bool inputOk = false;
    std::unique_ptr<KoEdInputSource> input = makeInput(options, inputOk);
    if (!inputOk) {
        KoHost::reset();
        return kAppExitUsage;
    }
    setDefaultInput(std::move(input));
    // The registry is read now, so that a damaged file is reported before the first prompt.
    currentProfile();
    startSession(false);
    // What a script file answers runs as a script: CMDACTIVE says so, and nothing waits for a person.
    if (!options.script.empty())
        setScriptActive(true);
    registerHostCommands();
    KoAppConsoleReactor console;
    koedEditor()->addReactor(&console);

    // Modules first, so that the drawing's objects of their classes read as themselves.
    int status = loadModules(options) ? kAppExitOk : kAppExitModule;
    if (!openStartDrawing(fromUtf8(options.drawing))) {
        status = kAppExitDrawing;
    } else {
        korxDynamicLinker()->broadcast(KoRx::kPostInitAppMsg, nullptr);
        if (!options.plot.empty()) {
            if (!plotFromShell(options))
                status = kAppExitPlot;
        } else {
            runCommandLoop();
            // A script's last prompt need not end its line.
            hostWrite(L"\n");
        }
    }
    korxDynamicLinker()->broadcast(KoRx::kQuitMsg, nullptr);
    closeAllDocuments();
    // Modules end before the host does, newest first, so that their exit hooks run. A lock
    // keeps a module loaded for the session; the session's end releases it.
    KoRxDynamicLinker* linker = korxDynamicLinker();
    std::vector<std::wstring> modules = linker->loadedModules();
    for (auto m = modules.rbegin(); m != modules.rend(); ++m) {
        linker->unlockApplication(linker->appIdOf(m->c_str()));
        linker->unloadModule(m->c_str(), true);
    }
    koedEditor()->removeReactor(&console);
    KoHost::reset();
    return status;
}

} // namespace kohost
