// The Qt tests never touch the user's own settings, sockets or state: before anything runs, the
// program's settings, runtime and state folders are the build's test-home, unless whoever runs
// the tests has chosen others.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace
{
const bool kTestHome = []
{
    setenv("XDG_CONFIG_HOME", TARNEL_TEST_HOME "/config", 0);
    setenv("XDG_RUNTIME_DIR", TARNEL_TEST_HOME "/runtime", 0);
    setenv("XDG_STATE_HOME", TARNEL_TEST_HOME "/state", 0);
    return true;
}();
} // namespace

TEST(TestHome, TheFoldersAreNeverTheUsersOwn)
{
    ASSERT_TRUE(kTestHome);
    const char* home = std::getenv("HOME");
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "XDG_STATE_HOME"})
    {
        const char* value = std::getenv(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_FALSE(home && std::string(value).rfind(std::string(home) + "/.", 0) == 0)
            << name << "=" << value;
    }
}
