// A fresh host with a default drawing as the working database and a temporary folder, for
// tests of what drawings write and read back (hosts may be reset within the test).
#pragma once

#include "KoHost.h"
#include "TestFolder.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

class DrawingFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kohost::KoHost::reset();
        dir = testFolder("kofile-");
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        db = new KoDbDatabase();
        kodbHostApplicationServices()->setWorkingDatabase(db);
    }
    void TearDown() override
    {
        delete db;
        kohost::KoHost::reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::wstring path(const char* name) const { return (dir / name).wstring(); }

    std::filesystem::path dir;
    KoDbDatabase* db = nullptr;
};
