// A morvik session with the module: the sample drawing opened, the input run as a script file
// answering the command line, then the drawing closed. The script's lines can name no file
// outside the folder it works in (folder separators become "_"), so that no command of a mutated
// script writes elsewhere; that folder is made afresh for each input, so that what one script left
// there (a file saved over the drawing, a folder of its name) cannot change what the next one does.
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
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::string original; // the sample drawing's bytes
std::filesystem::path work;

// Written through a stream, which goes on after a signal (the fuzzer's timer) interrupts it, where
// the library's file copy gives up.
void writeFile(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f.flush())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* src = std::getenv("OXA_FUZZ_DRAWING");
    std::ifstream in(std::filesystem::path(src ? src : OXA_FUZZ_DRAWING), std::ios::binary);
    original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (original.empty())
        std::abort();
    // Beside the host's home folder, which a script cannot name from in there.
    work = oxafuzz::scratch() / "work";
    if (!std::filesystem::create_directory(work) || chdir(work.c_str()) != 0)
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
    std::error_code ec;
    std::filesystem::remove_all(work, ec);
    if (!std::filesystem::create_directory(work, ec) || chdir(work.c_str()) != 0)
        std::abort();
    const std::filesystem::path drawing = work / "sample.dwg";
    const std::filesystem::path path = work / "session.scr";
    writeFile(drawing, original);
    writeFile(path, script);

    std::string why;
    auto input = kohost::KoAppScriptInput::open(path.string(), why);
    if (!input)
        std::abort();
    if (kodocManager()->appContextOpenDocument(kohost::fromUtf8(drawing.string()).c_str()) != Kova::eOk || !curDoc())
        std::abort();
    curDoc()->setInputSource(std::move(input));
    kohost::runCommandLoop();
    oxafuzz::closeDocuments();
    return 0;
}
