// A fresh host with its own temporary $MORVIK_HOME for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "KoHost.h"

class WinTestHome : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X's in place, so the template must be a writable array.
        char tmpl[] = "/tmp/morvik-win-test-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        home = tmpl;
        setenv("MORVIK_HOME", home.c_str(), 1);
        kohost::KoHost::reset();
    }
    void TearDown() override
    {
        // The host is dropped while its directory still exists; removal then reports errors into
        // ec instead of throwing.
        kohost::KoHost::reset();
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
    }
    std::string home;
};
