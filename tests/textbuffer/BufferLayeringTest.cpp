// The buffer knows its views only through its own listener interface: nothing under
// src/textbuffer/, directly or through the headers it includes, reaches the view, the editing
// view, the Perl classes or the application.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const fs::path kSource = fs::path(TARNEL_TEST_DATA) / ".." / "src";

// The project headers a file includes with quotes, as paths below src/.
std::vector<std::string> QuotedIncludes(const fs::path& file)
{
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<std::string> out;
    std::ifstream in(file);
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, include))
            out.push_back(m[1]);
    return out;
}
} // namespace

TEST(BufferLayering, TheBufferReachesNoViewHeader)
{
    std::vector<std::string> pending;
    for (const auto& entry : fs::directory_iterator(kSource / "textbuffer"))
        pending.push_back("textbuffer/" + entry.path().filename().string());
    ASSERT_GE(pending.size(), 4u) << kSource;

    std::set<std::string> seen;
    while (!pending.empty())
    {
        const std::string name = pending.back();
        pending.pop_back();
        if (!seen.insert(name).second)
            continue;
        const fs::path path = kSource / name;
        if (!fs::exists(path))
            continue; // a header beside its includer, or a system one
        for (const std::string& inc : QuotedIncludes(path))
        {
            for (const char* banned : {"textview/", "editview/", "perl/", "app/"})
                EXPECT_NE(inc.rfind(banned, 0), 0u) << name << " includes " << inc;
            pending.push_back(inc);
        }
    }
}
