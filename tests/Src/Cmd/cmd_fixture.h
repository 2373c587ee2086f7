// A host session with a test application that owns command objects.
#pragma once

#include "App/OxaAppHul.h"
#include "Cmd/OxaUiCmd.h"
#include "HostSession.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdCommandStack.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

inline void testCommandFn() {}

class TestApp : public OxaAppHul {
public:
    TestApp() : OxaAppHul(L"TestApp70", reinterpret_cast<HINSTANCE>(&s_ext), s_ext, L"Test application") {}
    static inline AFX_EXTENSION_MODULE s_ext{};
};

class CmdSession : public HostSession {
protected:
    void SetUp() override
    {
        HostSession::SetUp();
        if (HasFatalFailure())
            return;
        app = std::make_unique<TestApp>();
        stack = koedCommandStack();
        ASSERT_NE(stack, nullptr);
    }
    void TearDown() override
    {
        app->removeCommandObjects(); // the application deletes its command objects only here
        app.reset();
        HostSession::TearDown();
    }
    const KoEdCommand* hostCommand(const wchar_t* global)
    {
        std::unique_ptr<KoEdCommandIterator> it(stack->iterator(L"TestApp70"));
        for (; it && !it->done(); it->next()) {
            if (std::wstring(it->command()->globalName()) == global)
                return it->command();
        }
        return nullptr;
    }
    int refusals(const std::wstring& global)
    {
        const auto& m = messages();
        return static_cast<int>(std::count_if(m.begin(), m.end(), [&](const kohost::KoLoggedMessage& x) {
            return x.module == L"OxaCore70" && x.number == 11699 && x.args == std::vector<std::wstring>{global};
        }));
    }
    KoDbObjectId addLine(KoDbObjectId layer = KoDbObjectId())
    {
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db()->modelSpaceId(), KoDb::kForWrite);
        auto* line = new KoDbLine();
        if (!layer.isNull())
            line->setLayer(layer);
        KoDbObjectId id;
        EXPECT_EQ(ms->appendKoDbEntity(id, line), Kova::eOk);
        line->close();
        return id;
    }
    KoDbObjectId addLayer(const wchar_t* name)
    {
        KoDbObjectPointer<KoDbLayerTable> t(db()->layerTableId(), KoDb::kForWrite);
        auto* rec = new KoDbLayerTableRecord();
        rec->setName(name);
        KoDbObjectId id;
        EXPECT_EQ(t->add(id, rec), Kova::eOk);
        rec->close();
        return id;
    }
    void lockLayer(KoDbObjectId layer)
    {
        KoDbObjectPointer<KoDbLayerTableRecord> l(layer, KoDb::kForWrite);
        l->setIsLocked(true);
    }

    std::unique_ptr<TestApp> app;
    KoEdCommandStack* stack = nullptr;
};
