// Which folder under src/ may include which: one row per folder. A file includes its own
// folder's headers and those its row names (a folder, or one header of it); anything else
// fails, and so does a folder without a row. Only the Qt backend includes Qt.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

const fs::path kSource = fs::path(TARNEL_TEST_DATA) / ".." / "src";

struct Row
{
    const char* folder;
    std::vector<std::string> allowed; // "os/": the folder; "framework/CmdTarget.h": one header
};

// The program's folders sit above the framework; the framework above the platform's own
// headers; the POSIX file library below everything. The backends host the framework's
// windows, and nothing under src/ includes them but the program's entry point.
const std::vector<Row> kRules = {
    {"os", {}},
    {"platform", {"os/"}},
    {"framework", {"platform/", "os/"}},
    {"textbuffer",
     {"os/", "platform/Types.h", "platform/Utf8.h", "framework/CmdTarget.h",
      "resources/StringTable.h"}},
    {"textview", {"textbuffer/", "framework/", "platform/", "os/", "resources/"}},
    {"editview", {"textview/", "textbuffer/", "framework/", "platform/", "os/", "resources/"}},
    {"perl",
     {"editview/", "textview/", "textbuffer/", "framework/", "platform/", "os/", "resources/"}},
    {"app",
     {"perl/", "editview/", "textview/", "textbuffer/", "framework/", "platform/", "os/",
      "resources/"}},
    {"resources", {"framework/", "platform/Types.h"}},
    // The Qt backend carries the program's pictures (resources/Images.h names them).
    {"platform/qt", {"platform/", "framework/", "os/", "resources/Images.h"}},
    {"platform/headless", {"platform/", "framework/", "os/"}},
};

// The folder of a path below src/: "platform/qt/QtDC.h" is in "platform/qt", "os/File.h"
// in "os".
std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool Allowed(const Row& row, const std::string& include)
{
    if (FolderOf(include) == row.folder)
        return true;
    for (const std::string& a : row.allowed)
    {
        if (a.back() == '/' ? FolderOf(include) == a.substr(0, a.size() - 1) : include == a)
            return true;
    }
    return false;
}

struct Include
{
    int line;
    std::string name;
    bool bAngle;
};

// "#include <name>" and "#include "name"", with blanks where the preprocessor allows them.
// Read by hand: GCC's sanitizer build warns inside std::regex.
std::vector<Include> IncludesOf(const fs::path& file)
{
    constexpr const char* kBlanks = " \t\r\f\v";
    std::vector<Include> out;
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n)
    {
        std::size_t p = line.find_first_not_of(kBlanks);
        if (p == std::string::npos || line[p] != '#')
            continue;
        p = line.find_first_not_of(kBlanks, p + 1);
        if (p == std::string::npos || line.compare(p, 7, "include") != 0)
            continue;
        p = line.find_first_not_of(kBlanks, p + 7);
        if (p == std::string::npos || (line[p] != '<' && line[p] != '"'))
            continue;
        const std::size_t end = line.find_first_of(">\"", p + 1);
        if (end == std::string::npos || end == p + 1)
            continue;
        out.push_back({n, line.substr(p + 1, end - p - 1), line[p] == '<'});
    }
    return out;
}

bool IsQtHeader(const std::string& name)
{
    return name.size() > 1 && name[0] == 'Q' && std::isupper(static_cast<unsigned char>(name[1]));
}
} // namespace

TEST(IncludeRule, EveryFolderIncludesOnlyWhatItsRowAllows)
{
    std::map<std::string, const Row*> rows;
    for (const Row& row : kRules)
        rows[row.folder] = &row;

    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSource))
    {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
            continue;
        const std::string rel = fs::relative(entry.path(), kSource).generic_string();
        const std::string folder = FolderOf(rel);
        const auto row = rows.find(folder);
        ASSERT_NE(row, rows.end()) << "no row for the folder of " << rel;
        ++files;
        const bool bMain = rel == "app/main.cpp";
        for (const Include& inc : IncludesOf(entry.path()))
        {
            if (inc.bAngle)
            {
                EXPECT_TRUE(folder == "platform/qt" || !IsQtHeader(inc.name))
                    << rel << ":" << inc.line << " includes Qt's " << inc.name;
                continue;
            }
            if (inc.name.find('/') == std::string::npos)
                continue; // a header beside its includer
            if (bMain && FolderOf(inc.name).rfind("platform/", 0) == 0)
                continue; // the entry point picks the backend
            EXPECT_TRUE(Allowed(*row->second, inc.name))
                << rel << ":" << inc.line << " includes " << inc.name;
        }
    }
    EXPECT_GT(files, 100) << kSource;
}

// The rule itself: what a row allows and refuses.
TEST(IncludeRule, RowsAllowTheirFoldersAndNamedHeadersOnly)
{
    const Row& buffer = kRules[3];
    ASSERT_STREQ(buffer.folder, "textbuffer");
    EXPECT_TRUE(Allowed(buffer, "textbuffer/LineStore.h"));
    EXPECT_TRUE(Allowed(buffer, "os/File.h"));
    EXPECT_TRUE(Allowed(buffer, "framework/CmdTarget.h"));
    EXPECT_FALSE(Allowed(buffer, "framework/Wnd.h"));
    EXPECT_FALSE(Allowed(buffer, "textview/TextView.h"));
    EXPECT_FALSE(Allowed(buffer, "platform/qt/QtDC.h"));
    const Row& platform = kRules[1];
    EXPECT_FALSE(Allowed(platform, "platform/qt/QtDC.h")); // a backend is a folder of its own
    EXPECT_FALSE(Allowed(platform, "framework/Wnd.h"));
    EXPECT_TRUE(IsQtHeader("QWidget"));
    EXPECT_FALSE(IsQtHeader("queue"));
}
