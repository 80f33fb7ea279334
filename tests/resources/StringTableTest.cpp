/*
 * Checks resource string lookups by number, both hits and a miss.
 */
#include "resources/StringTable.h"

#include <gtest/gtest.h>

TEST(StringTable, FindsTextsByIdAndLeavesOutputAloneForUnknownIds)
{
    std::string s;
    ASSERT_TRUE(LoadResourceString(8623, s));
    EXPECT_EQ(s, "Delete");
    ASSERT_TRUE(LoadResourceString(8615, s));
    EXPECT_EQ(s, "&Undo %s\tCtrl+Z");
    // Non-empty, so a failed lookup that cleared the output would show.
    s = "kept";
    EXPECT_FALSE(LoadResourceString(1, s));
    EXPECT_EQ(s, "kept");
}
