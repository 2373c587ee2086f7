// A host with the module's application started, one exporter, and the drawing's document saved
// under a folder of the test's own when asked.
#pragma once

#include "ModuleSession.h"
#include "KoResbuf.h"
#include "ObjectExploderImp/OxaObjectExploderImp.h"
#include "OxaDbScheduleTable.h"
#include "OxaRegistryInfo.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbField.h"
#include "db/KoDbObjectPointer.h"
#include "db/KoDbRegAppTable.h"
#include "db/KoDbXrecord.h"
#include "db/entities/KoDbText.h"
#include "kodb.h"
#include "win/KoRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

class ExportSession : public ModuleSession {
protected:
    void SetUp() override
    {
        ModuleSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(korxEntryPoint(KoRx::kInitAppMsg, &m_appId), KoRx::kRetOK) << log();
        clearLog();
    }
    void TearDown() override
    {
        if (ThisApp && ThisApp->isStarted())
            korxEntryPoint(KoRx::kUnloadAppMsg, &m_appId);
        ModuleSession::TearDown();
    }

    bool printed(int number) const
    {
        for (int n : numbers())
            if (n == number)
                return true;
        return false;
    }

    // Saves the current drawing as the document's file and returns its path.
    std::wstring saveDrawingAs(const std::filesystem::path& path)
    {
        std::filesystem::create_directories(path.parent_path());
        EXPECT_EQ(kodocManager()->saveDocument(doc(), path.wstring().c_str()), Kova::eOk);
        return path.wstring();
    }

    // The entity, with the drawing's defaults, appended to model space (of the session's drawing
    // unless another is given) and closed.
    KoDbObjectId addToModelSpace(KoDbEntity* ent, KoDbDatabase* into = nullptr)
    {
        if (!into)
            into = db();
        ent->setDatabaseDefaults(into);
        KoDbObjectPointer<KoDbBlockTableRecord> space(into->modelSpaceId(), KoDb::kForWrite);
        KoDbObjectId id;
        EXPECT_EQ(space->appendKoDbEntity(id, ent), Kova::eOk);
        ent->close();
        return id;
    }
    // A schedule table in the user's model space that updates itself but takes no new entries by
    // itself; the exporter explodes the session's drawing as the working copy of the user's, and
    // the table must come out of it with those switches.
    template <class Exporter, class Explode>
    void expectUsersTableKeepsItsSwitches(Exporter& exporter, Explode explode)
    {
        KoDbDatabase user(true, false);
        auto* made = new OxaDbScheduleTable;
        made->setAddNewEntriesAutomatically(false);
        const KoDbObjectId table = addToModelSpace(made, &user);
        exporter.sourceDatabase = &user;
        exporter.mappings.srcDatabase(&user);
        exporter.mappings.dstDatabase(db());
        explode();
        exporter.mappings.dstDatabase(nullptr);
        exporter.mappings.srcDatabase(nullptr);
        exporter.sourceDatabase = nullptr;
        KoDbObjectPointer<OxaDbScheduleTable> after(table, KoDb::kForRead);
        ASSERT_EQ(after.openStatus(), Kova::eOk);
        EXPECT_TRUE(after->automaticUpdate());
        EXPECT_FALSE(after->addNewEntriesAutomatically());
    }
    // A dictionary entry of the owner: a dictionary, or an xrecord when record is set.
    static KoDbObjectId addEntry(KoDbObjectId owner, const wchar_t* key, bool record = false)
    {
        KoDbObjectPointer<KoDbDictionary> dict(owner, KoDb::kForWrite);
        KoDbObject* obj = record ? static_cast<KoDbObject*>(new KoDbXrecord) : new KoDbDictionary;
        KoDbObjectId id;
        EXPECT_EQ(dict->setAt(key, obj, id), Kova::eOk);
        obj->close();
        return id;
    }
    static KoDbObjectId extDict(KoDbObjectId id)
    {
        KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForWrite);
        obj->createExtensionDictionary();
        return obj->extensionDictionary();
    }
    // Extended data of the application, registered first.
    static void putXdata(KoDbObjectId id, const wchar_t* app)
    {
        EXPECT_EQ(kodbRegApp(app), 5100);
        KoDbObjectPointer<KoDbObject> obj(id, KoDb::kForWrite);
        resbuf* rb = koutBuildList(1001, app, 1000, L"value", 0);
        EXPECT_EQ(obj->setXData(rb), Kova::eOk);
        koutRelRb(rb);
    }
    // A text in model space whose TEXT is a field of that evaluator.
    KoDbObjectId textWithField(const wchar_t* evaluator, const wchar_t* value)
    {
        const KoDbObjectId id = addToModelSpace(new KoDbText(KoGePoint3d(0, 0, 0), L"old"));
        KoDbObjectPointer<KoDbText> text(id, KoDb::kForWrite);
        auto* field = new KoDbField(L"%<\\Room>%");
        field->setEvaluatorId(evaluator);
        field->setValue(value);
        KoDbObjectId fieldId;
        EXPECT_EQ(kodbSetField(text.object(), L"TEXT", field, fieldId), Kova::eOk);
        return id;
    }
    // The application's "FieldEvaluators" key, made when missing, with the values given.
    static void listFieldEvaluators(const std::vector<std::pair<std::wstring, std::wstring>>& values)
    {
        const OxaRegistryInfo* area = ThisApp->appRegistryInfo();
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(area->root(), (area->key() + L"\\FieldEvaluators").c_str(), 0, nullptr, 0,
                                  KEY_WRITE, nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        for (const auto& [name, value] : values)
            RegSetValueExW(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(k);
    }

    static std::vector<std::wstring> filesIn(const std::filesystem::path& dir)
    {
        std::vector<std::wstring> out;
        for (const auto& e : std::filesystem::directory_iterator(dir))
            out.push_back(e.path().filename().wstring());
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    int m_appId = 0;
};
