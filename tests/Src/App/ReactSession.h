// The module started in a fresh host, with probe commands whose bodies a test gives, and the
// base library's per-drawing managers at hand.
#pragma once

#include "AppSession.h"

#include "App/OxaCoreServices.h"
#include "App/OxaDocumentDataOxaCore.h"
#include "OxaBaseServices.h"
#include "OxaCgGraphMgr.h"
#include "OxaDatabaseData.h"
#include "OxaObjRelGraph.h"
#include "ap/KoApDocManager.h"
#include "ed/KoEdCommandLine.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoutPrintf.h"

#include <functional>
#include <map>
#include <string>

class ReactSession : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(start(), KoRx::kRetOK);
        hub = OxaCoreServices::service();
        base = OxaBaseServices::service();
        ASSERT_TRUE(hub && base);
        ASSERT_NE(baseData(), nullptr);
    }
    void TearDown() override
    {
        bodies().clear();
        AppSession::TearDown();
    }

    // A command of that name whose body runs while it runs (nothing when none is given).
    static void defineCommand(const wchar_t* name, std::function<void()> body = {}, int flags = Kova::kModal)
    {
        bodies()[name] = std::move(body);
        ASSERT_EQ(koedCommandStack()->addCommand(L"REACTPROBES", name, name, flags, &runBody), Kova::eOk);
    }

    OxaDocumentDataOxaCore* data() const { return hub->getDocumentData(curDoc()); }
    OxaDatabaseDataOxaBase* baseData() const { return base->getDatabaseData(db()); }
    OxaCgGraphMgr* regen() const { return baseData()->regenMgr(); }
    OxaObjRelGraph* graph() const { return baseData()->objRelGraph(); }

    OxaCoreServices* hub = nullptr;
    OxaBaseServices* base = nullptr;

private:
    static std::map<std::wstring, std::function<void()>>& bodies()
    {
        static std::map<std::wstring, std::function<void()>> all;
        return all;
    }
    // The innermost running command is the one whose body runs.
    static void runBody()
    {
        wchar_t* names = nullptr;
        if (koedGetCommandForDocument(curDoc(), names) != Kova::eOk || !names)
            return;
        std::wstring running(names);
        koutDelBuffer(names);
        const std::wstring innermost = running.substr(running.rfind(L'\'') + 1);
        auto it = bodies().find(innermost);
        if (it != bodies().end() && it->second)
            it->second();
    }
};
