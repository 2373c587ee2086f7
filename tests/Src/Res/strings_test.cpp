// Every message number the module's sources name has a text: a number without one prints
// nothing where the user expects a question, an alert or an error.
#include "OxaRmStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Numbers of the module's range that name no text of its own: the class decorators' integers,
// kept as given, and these constants.
const std::map<std::string, const wchar_t*> kOtherConstants = {
    {"kFirstCommandId", nullptr},        // first command id of a menu
    {"kAnnoScaleMenu", nullptr},         // a menu resource
    {"kAnnoScaleFirstItem", nullptr},    // menu items
    {"kAnnoScaleSelectedItem", nullptr},
    {"kAnnoScaleFourthItem", nullptr},
    {"kAnnoScaleFirstCommand", nullptr}, // first command id of the menu
    {"kLimitBadgeBitmap", nullptr},      // a bitmap resource
    {"kRefused", nullptr},               // a status value
    {"kMsgLockFailed", L"OxaBase70"},    // printed from the base library's own messages
};

std::string withoutComments(const std::string& text)
{
    static const std::regex comment(R"(//[^\n]*|/\*[\s\S]*?\*/)");
    return std::regex_replace(text, comment, " ");
}

struct Use {
    std::string where;
    unsigned int number;
    const wchar_t* module;
};

std::vector<Use> numberedUses(const fs::path& root)
{
    static const std::regex number(R"(\b(1[1-9]|2[0-4])\d{3}\b)");
    static const std::regex constant(R"((k\w+)\s*=\s*$)");
    static const std::regex decorator(R"(_hdllInstance\s*,\s*$)");
    std::vector<Use> uses;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h"))
            continue;
        std::ifstream in(entry.path());
        std::stringstream buf;
        buf << in.rdbuf();
        const std::string text = withoutComments(buf.str());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
            const std::string before = text.substr(0, it->position());
            const std::string line = before.substr(before.rfind('\n') + 1);
            if (std::regex_search(before.substr(before.size() > 200 ? before.size() - 200 : 0), decorator))
                continue;
            const wchar_t* module = L"OxaCore70";
            if (std::smatch m; std::regex_search(line, m, constant)) {
                const auto known = kOtherConstants.find(m[1]);
                if (known != kOtherConstants.end() && !known->second)
                    continue;
                if (known != kOtherConstants.end())
                    module = known->second;
            }
            const auto lineNo = std::count(before.begin(), before.end(), '\n') + 1;
            uses.push_back({fs::relative(entry.path(), root).string() + ":" + std::to_string(lineNo),
                            static_cast<unsigned int>(std::stoul(it->str())), module});
        }
    }
    return uses;
}

TEST(ModuleStrings, EveryNumberTheSourcesUseHasAText)
{
    const std::vector<Use> uses = numberedUses(fs::path(OXA_SOURCE_DIR) / "Src");
    ASSERT_GT(uses.size(), 300u) << "the sources were found and read";
    std::set<unsigned int> missing;
    for (const Use& use : uses) {
        const std::wstring* text = OxaRm::findString(use.module, use.number);
        if (!text || text->empty()) {
            missing.insert(use.number);
            ADD_FAILURE() << use.where << ": message " << use.number << " has no text";
        }
    }
    EXPECT_TRUE(missing.empty());
}

} // namespace
