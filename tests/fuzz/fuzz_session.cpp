// A morvik session with the module: the sample drawing opened, the input run as a script file
// answering the command line, then the drawing closed. The script's lines can name no file
// outside the scratch folder (folder separators become "_"), so that no command of a mutated
// script writes elsewhere.
#include "FuzzSupport.h"

#include "KoText.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "app/KoAppScriptInput.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdIo.h"
#include "rx/KoRxDynamicLinker.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string drawing;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The sample drawing is copied where the script works: a command may save over it.
    const char* src = std::getenv("OXA_FUZZ_DRAWING");
    const std::filesystem::path from = src ? src : OXA_FUZZ_DRAWING;
    drawing = (oxafuzz::scratch() / "sample.dwg").string();
    std::filesystem::copy_file(from, drawing + ".orig", std::filesystem::copy_options::overwrite_existing);
    if (chdir(oxafuzz::scratch().c_str()) != 0)
        std::abort();
    oxafuzz::startHost(true);
    // OXA_FUZZ_ECHO=1 shows the session, to see what an input does.
    kohost::setConsoleEcho(std::getenv("OXA_FUZZ_ECHO") != nullptr);
    // What a script file answers runs as a script, as in morvik --script.
    kohost::setScriptActive(true);
    korxDynamicLinker()->broadcast(KoRx::kPostInitAppMsg, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string script(reinterpret_cast<const char*>(data), size);
    for (char& c : script)
        if (c == '/' || c == '\\')
            c = '_';
    const std::wstring path = oxafuzz::writeScratch("session.scr", script);
    std::filesystem::copy_file(drawing + ".orig", drawing, std::filesystem::copy_options::overwrite_existing);

    std::string why;
    auto input = kohost::KoAppScriptInput::open(kohost::toUtf8(path), why);
    if (!input)
        std::abort();
    if (kodocManager()->appContextOpenDocument(kohost::fromUtf8(drawing).c_str()) != Kova::eOk || !curDoc())
        std::abort();
    curDoc()->setInputSource(std::move(input));
    kohost::runCommandLoop();
    oxafuzz::closeDocuments();
    return 0;
}
