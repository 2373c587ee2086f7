// A folder of the running test's own in the system's temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

// Named after the test and the process; a parameterised test's name holds a '/', which would make
// the folder a child of one that nobody removes.
inline std::filesystem::path testFolder(const std::string& prefix)
{
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '-');
    return std::filesystem::temp_directory_path() / (prefix + std::to_string(::getpid()) + "-" + name);
}
