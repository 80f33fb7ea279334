// The stored window placement and the options the program answers before it starts.

#include <string>

#include <gtest/gtest.h>

#include "app/EditorApp.h"
#include "app/MainFrame.h"

// Covers two pieces of text handled around startup: the saved window placement and the command
// line. FormatWindowPos writes a placement as ten integers joined by colons, and ParseWindowPos
// must read the same values back or refuse the text. ClassifyCommandLine turns the arguments into
// one action, and can also name the option it rejected. The version line and usage text are
// checked alongside it.
TEST(WindowPos, TenFieldsRoundTripWithSigns)
{
    WINDOWPLACEMENT wp;
    wp.flags = WPF_RESTORETOMAXIMIZED;
    wp.showCmd = SW_SHOWMAXIMIZED;
    wp.ptMinPosition = CPoint(-1, -1);
    wp.ptMaxPosition = CPoint(-8, -8);
    wp.rcNormalPosition = CRect(-1920, -15, -320, 885);
    const std::string text = FormatWindowPos(wp);
    // The order is flags, show command, minimized point, maximized point, then left, top, right
    // and bottom. Negative values matter because a monitor left of the primary one has negative
    // coordinates.
    EXPECT_EQ(text, "2:3:-1:-1:-8:-8:-1920:-15:-320:885");
    WINDOWPLACEMENT read;
    ASSERT_TRUE(ParseWindowPos(text, read));
    EXPECT_EQ(read.flags, wp.flags);
    EXPECT_EQ(read.showCmd, wp.showCmd);
    EXPECT_EQ(read.ptMinPosition, wp.ptMinPosition);
    EXPECT_EQ(read.ptMaxPosition, wp.ptMaxPosition);
    EXPECT_EQ(read.rcNormalPosition, wp.rcNormalPosition);
}

TEST(WindowPos, FewerThanTenIntegersAreRefused)
{
    // Among these are nine numbers, nine with a trailing colon, a first field that is no number,
    // and spaces in place of colons.
    const char* bad[] = {"",
                         "0",
                         "0:1:-1:-1:-1:-1:10:20:810",
                         "0:1:-1:-1:-1:-1:10:20:810:",
                         "x:1:-1:-1:-1:-1:10:20:810:620",
                         "0 1 -1 -1 -1 -1 10 20 810 620"};
    for (const char* text : bad)
    {
        WINDOWPLACEMENT wp;
        // A marker value: the nine-number texts hold three of the four rectangle fields, and a
        // failed parse must not leave those behind.
        wp.rcNormalPosition = CRect(1, 2, 3, 4);
        EXPECT_FALSE(ParseWindowPos(text, wp)) << text;
        EXPECT_EQ(wp.rcNormalPosition, CRect(1, 2, 3, 4)) << text;
    }
    // Anything after the tenth number does not matter.
    WINDOWPLACEMENT wp;
    EXPECT_TRUE(ParseWindowPos("0:1:-1:-1:-1:-1:10:20:810:620:99", wp));
    EXPECT_EQ(wp.rcNormalPosition, CRect(10, 20, 810, 620));
}

TEST(CommandLine, HelpAndVersionAreAnsweredBeforeTheEditorStarts)
{
    struct Case
    {
        std::vector<const char*> args;
        CommandLineAction expected;
    };
    // The first element is the program name, not an option. Between --version and --help the
    // earlier one wins, but an unknown option later on still overrides --help, so the scan cannot
    // stop at the first answer. In "-style --help" the second word is the value of -style and asks
    // for nothing.
    const Case cases[] = {
        {{"tarnel"}, CommandLineAction::Run},
        {{"tarnel", "a.pl", "b.pl"}, CommandLineAction::Run},
        {{"tarnel", "--help"}, CommandLineAction::ShowHelp},
        {{"tarnel", "a.pl", "-h"}, CommandLineAction::ShowHelp},
        {{"tarnel", "--version"}, CommandLineAction::ShowVersion},
        {{"tarnel", "--nologo", "--version", "--help"}, CommandLineAction::ShowVersion},
        {{"tarnel", "--no-session"}, CommandLineAction::Run},
        {{"tarnel", "--no-sessions"}, CommandLineAction::BadOption},
        // After "--" everything is a file name.
        {{"tarnel", "--", "--help"}, CommandLineAction::Run},
        {{"tarnel", "--", "--bogus", "-x"}, CommandLineAction::Run},
        {{"tarnel", "-"}, CommandLineAction::Run},
        // Unknown options end the start, wherever they stand before "--".
        {{"tarnel", "--bogus"}, CommandLineAction::BadOption},
        {{"tarnel", "a.pl", "-x", "--"}, CommandLineAction::BadOption},
        {{"tarnel", "--help", "--nologox"}, CommandLineAction::BadOption},
        // The toolkit's own options pass, their values too.
        {{"tarnel", "-platform", "offscreen", "--style=fusion", "-reverse"},
         CommandLineAction::Run},
        {{"tarnel", "-style", "--help"}, CommandLineAction::Run},
    };
    // The argument arrays have no terminating null pointer, so the count alone marks their end.
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyCommandLine(static_cast<int>(c.args.size()), c.args.data()), c.expected)
            << c.args.back();
    std::string bad;
    const char* const args[] = {"tarnel", "ok.pl", "--frobnicate", "-y"};
    EXPECT_EQ(ClassifyCommandLine(4, args, &bad), CommandLineAction::BadOption);
    // The first unknown option is the one reported, not the later -y.
    EXPECT_EQ(bad, "--frobnicate");
    EXPECT_EQ(VersionLine(), "Tarnel 1.2.2.25");
    const std::string usage = UsageText("tarnel");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check.
    EXPECT_EQ(usage.rfind("Usage: tarnel [OPTION]... [FILE]...\n", 0), 0u);
    for (const char* option : {"--nologo", "--no-session", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}
