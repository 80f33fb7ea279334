// The project folder of a document: the nearest ancestor holding a marker, else the folder.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "../textbuffer/BufferTestSupport.h"
#include "os/ProjectRoot.h"

namespace
{
namespace fs = std::filesystem;

TEST(ProjectRootTest, NearestFolderWithAMarkerElseTheFolderItself)
{
    CScratchFolder dir;
    const std::string root = dir.Root();
    fs::create_directories(root + "/dist/lib/Foo/Bar");
    fs::create_directories(root + "/dist/t/lib");
    fs::create_directories(root + "/repo/.git");
    fs::create_directories(root + "/repo/inner/deep");
    fs::create_directories(root + "/plain/sub");
    std::ofstream(root + "/dist/Makefile.PL") << "";
    std::ofstream(root + "/repo/inner/cpanfile") << "";

    struct Case
    {
        std::string folder, expected;
    } cases[] = {
        {root + "/dist/lib/Foo/Bar", root + "/dist"},
        {root + "/dist/t/lib/", root + "/dist"},
        {root + "/dist", root + "/dist"},
        {root + "/repo/inner/deep", root + "/repo/inner"}, // the nearest marker wins
        {root + "/repo", root + "/repo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindProjectRoot(c.folder), c.expected) << c.folder;

    // No marker on the way up (as far as the temporary folder's own ancestors go, which the
    // test cannot control): the answer is the folder itself or an ancestor of it, never below.
    const std::string plain = FindProjectRoot(root + "/plain/sub");
    EXPECT_EQ((root + "/plain/sub").rfind(plain, 0), 0u) << plain;
    EXPECT_TRUE(IsProjectMarkerName("dist.ini"));
    EXPECT_FALSE(IsProjectMarkerName("Makefile"));
}
} // namespace
