// The profile functions over the in-memory store.

#include <gtest/gtest.h>

#include "platform/headless/HeadlessServices.h"

namespace
{
// Checks that strings and integers come back from the in-memory store as they were written, that
// several spellings of a section path meet in one key, and that absent, malformed or refused
// values end in the caller's default. The tests write through the free profile functions and look
// at the store itself through profile where the stored key or an empty store matters. That
// reference points into services, so services has to be declared first. Each test gets its own
// fixture object.
struct ProfileFixture : ::testing::Test
{
    CHeadlessServicesScope services;
    CMemoryProfile& profile = services.Profile();
};

TEST_F(ProfileFixture, RoundTripsByteForByte)
{
    // The explicit length carries the string past its embedded NUL; without it the constructor
    // would stop after the z.
    const std::string odd("a,b;\"c\"=\\d@ \xE9\xFF\r\nz\0end", 20);
    EXPECT_TRUE(WriteProfileString("Editor\\Find", "FindWhat", odd));
    EXPECT_EQ(GetProfileString("Editor\\Find", "FindWhat", "x"), odd);
    // An entry stored as empty still exists, so the read gives "" and not the default "x".
    EXPECT_TRUE(WriteProfileString("Editor\\Find", "FindWhat", ""));
    EXPECT_EQ(GetProfileString("Editor\\Find", "FindWhat", "x"), "");

    // The smallest int is spelled as a subtraction because 2147483648 does not fit an int. The
    // default 99 is not in the list, so a failed read cannot pass for a good one.
    for (int v : {0, 4, -1, 2147483647, -2147483647 - 1})
    {
        EXPECT_TRUE(WriteProfileInt("Settings", "TabStops", v));
        EXPECT_EQ(GetProfileInt("Settings", "TabStops", 99), v);
    }
}

TEST_F(ProfileFixture, SectionPathsAreNormalised)
{
    EXPECT_TRUE(WriteProfileInt("Editor\\Replace", "MatchCase", 1));
    EXPECT_EQ(profile.Values().count({"Editor/Replace", "MatchCase"}), 1u);
    // Either separator, doubled or at the ends, names the same section.
    EXPECT_EQ(GetProfileInt("Editor/Replace", "MatchCase", 0), 1);
    EXPECT_EQ(GetProfileInt("\\Editor\\\\Replace\\", "MatchCase", 0), 1);
    // Sections and entries are distinct names: case matters, a parent is another section.
    EXPECT_EQ(GetProfileInt("Editor", "MatchCase", 7), 7);
    EXPECT_EQ(GetProfileInt("Editor\\Replace", "matchcase", 7), 7);
    EXPECT_EQ(GetProfileInt("Editor\\Find", "MatchCase", 7), 7);

    EXPECT_EQ(NormalizeProfileSection("ControlBars\\State"), "ControlBars/State");
    EXPECT_EQ(NormalizeProfileSection(""), "");
    EXPECT_EQ(NormalizeProfileSection("\\"), "");
}

TEST_F(ProfileFixture, DefaultsForMissingOrMalformedValues)
{
    EXPECT_EQ(GetProfileInt("Settings", "TabStops", 4), 4);
    EXPECT_EQ(GetProfileString("Settings", "WindowPos"), "");
    EXPECT_EQ(GetProfileString("Settings", "WindowPos", "none"), "none");
    // The whole text has to be a plain int: reading only the front of "12x" would give 12, and
    // 99999999999 is beyond an int. Each has to give the default 4.
    for (const char* text : {"", "abc", "12x", " 12", "+3", "99999999999", "1.5"})
    {
        SCOPED_TRACE(text);
        WriteProfileString("Settings", "TabStops", text);
        EXPECT_EQ(GetProfileInt("Settings", "TabStops", 4), 4);
    }
    EXPECT_TRUE(WriteProfileString("Settings", "TabStops", "-8"));
    EXPECT_EQ(GetProfileInt("Settings", "TabStops", 4), -8);
    // An integer reads back as its text.
    WriteProfileInt("Settings", "TabStops", 16);
    EXPECT_EQ(GetProfileString("Settings", "TabStops"), "16");
}

TEST_F(ProfileFixture, FailuresAreResults)
{
    EXPECT_FALSE(WriteProfileInt("Settings", "", 1));
    EXPECT_EQ(GetProfileInt("Settings", "", 5), 5);
    // An entry with a separator would name another section's entry.
    EXPECT_FALSE(WriteProfileInt("Editor", "Find\\MatchCase", 1));
    EXPECT_FALSE(WriteProfileInt("Editor", "Find/MatchCase", 1));
    // The refused writes above left nothing behind, not even an empty section.
    EXPECT_TRUE(profile.Values().empty());
    profile.SetReadOnly(true);
    EXPECT_FALSE(WriteProfileString("Settings", "WindowPos", "1:2"));
    EXPECT_EQ(GetProfileString("Settings", "WindowPos", "d"), "d");
    // Empty services take the place of the fixture's until the end of the test: writes then fail
    // and reads give the default.
    const CServicesScope none{PlatformServices()};
    EXPECT_FALSE(WriteProfileInt("Settings", "TabStops", 4));
    EXPECT_EQ(GetProfileInt("Settings", "TabStops", 3), 3);
    EXPECT_EQ(GetProfileString("Settings", "WindowPos", "d"), "d");
}
} // namespace
