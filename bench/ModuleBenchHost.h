// The host with the module started, once per benchmark program (a module does not load twice in
// one process), and a scratch folder that goes with it.
#pragma once

#include "App/OxaCoreApp.h"
#include "App/OxaCoreDll.h"
#include "KoHost.h"
#include "ap/KoApDocManager.h"
#include "commands/KoHostCommands.h"
#include "ed/KoEdIo.h"
#include "kodb.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

class ModuleBenchHost {
public:
    explicit ModuleBenchHost(const std::string& tag)
    {
        m_dir = std::filesystem::temp_directory_path() / ("oxa-" + tag + "-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(m_dir / "home");
        setenv("MORVIK_HOME", (m_dir / "home").c_str(), 1);
        kohost::KoHost::reset();
        kohost::setDefaultInput(std::make_unique<kohost::KoEdQueueInput>());
        kohost::startSession(true);
        kohost::registerHostCommands();
        DllMain(reinterpret_cast<HINSTANCE>(&m_anchor), DLL_PROCESS_ATTACH, nullptr);
        korxEntryPoint(KoRx::kInitAppMsg, &m_appId);
    }
    ModuleBenchHost(const ModuleBenchHost&) = delete;
    ModuleBenchHost& operator=(const ModuleBenchHost&) = delete;
    ~ModuleBenchHost()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::filesystem::path file(const std::string& name) const { return m_dir / name; }

private:
    std::filesystem::path m_dir;
    int m_anchor = 0;
    int m_appId = 0;
};
