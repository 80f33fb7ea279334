// File and font dialogs: what the program asks of the backend and what it makes of the answer.

#include <cstring>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessServices.h"

namespace
{
// Checks how filter strings become lists of names and patterns, and how the file and font dialogs
// turn a backend's answer into a path or a font. The dialog tests queue answers on a scripted
// backend, call DoModal, then look at both the dialog's result and the request the backend
// recorded. Answers are used up in the order they were queued, and an empty queue acts as Cancel.
// This filter is shared by the parser and dialog tests.
const char kPerlFilter[] = "Perl Files (*.pl;*.cgi;*.pm)|*.pl;*.cgi;*.pm|All Files (*.*)|*.*||";

TEST(FileFilter, Parses)
{
    const std::vector<FileFilter> f = ParseFileFilter(kPerlFilter);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0], (FileFilter{"Perl Files (*.pl;*.cgi;*.pm)", {"*.pl", "*.cgi", "*.pm"}}));
    // "*.*" is turned into "*", so that names without a dot match as well.
    EXPECT_EQ(f[1], (FileFilter{"All Files (*.*)", {"*"}}));

    EXPECT_TRUE(ParseFileFilter("").empty());
    EXPECT_TRUE(ParseFileFilter("||").empty());
    // A missing end, a name without patterns and empty patterns.
    EXPECT_EQ(ParseFileFilter("Text|*.txt"), (std::vector<FileFilter>{{"Text", {"*.txt"}}}));
    // A last name with no pattern field after it is dropped.
    EXPECT_EQ(ParseFileFilter("Text|*.txt|Dangling"),
              (std::vector<FileFilter>{{"Text", {"*.txt"}}}));
    // An empty pattern field ends the list, so the complete pair after it is not read either.
    EXPECT_EQ(ParseFileFilter("None||Text|*.txt||"), (std::vector<FileFilter>{}));
    // Empty and blank patterns are skipped, leaving "*.a" for A; B has no pattern left and is
    // dropped.
    EXPECT_EQ(ParseFileFilter("A|;*.a; ;|B||"), (std::vector<FileFilter>{{"A", {"*.a"}}}));
}

TEST(FileFilter, FromDocTemplate)
{
    // The template's extension starts without a star, which is put in front: ".pl;*.cgi" becomes
    // "*.pl;*.cgi". The result ends in a single bar so that further pairs can be appended, as
    // below.
    EXPECT_EQ(DocTemplateFilter("Perl Files (*.pl;*.cgi;*.pm)", ".pl;*.cgi;*.pm"),
              "Perl Files (*.pl;*.cgi;*.pm)|*.pl;*.cgi;*.pm|");
    EXPECT_EQ(DocTemplateFilter("Perl Files", ""), "");
    const std::string all = DocTemplateFilter("Perl Files (*.pl;*.cgi;*.pm)", ".pl;*.cgi;*.pm") +
                            "All Files (*.*)|*.*||";
    EXPECT_EQ(ParseFileFilter(all), ParseFileFilter(kPerlFilter));
}

struct CommonDialogsFixture : ::testing::Test
{
    CHeadlessServicesScope services;
    // Refers into the scope above, so it must be declared after it: members are initialised in
    // order of declaration.
    CScriptedCommonDialogs& dialogs = services.CommonDialogs();
};

TEST_F(CommonDialogsFixture, SaveDialogProposesAndAddsTheDefaultExtension)
{
    struct Case
    {
        const char* chosen;
        int nFilter; // -1: left as it opened (the Perl filter)
        const char* expected;
    };
    const Case cases[] = {
        {"/home/u/script", -1, "/home/u/script.pl"},
        {"/home/u/script.cgi", -1, "/home/u/script.cgi"},
        {"/home/u.d/noext", -1, "/home/u.d/noext.pl"}, // a dot in a folder is no extension
        {"/home/u/script", 0, "/home/u/script.pl"},
        // "All Files" keeps a name without extension as typed.
        {"/home/u/bin/tool", 1, "/home/u/bin/tool"},
        {"/home/u/bin/tool.sh", 1, "/home/u/bin/tool.sh"},
    };
    for (const Case& c : cases)
    {
        dialogs.QueueFile(c.chosen, c.nFilter);
        CFileDialog dlg(false, ".pl", "Perl1.pl", OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                        kPerlFilter);
        dlg.m_strTitle = "Save As";
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.GetPathName(), c.expected);
        // -1 leaves the dialog on its first filter, index 0.
        EXPECT_EQ(dlg.m_nFilterIndex, c.nFilter < 0 ? 0 : c.nFilter);
    }
    // Each case makes the same request, so looking at the last one is enough.
    const FileDialogRequest& r = dialogs.FileDialogs().back();
    EXPECT_FALSE(r.bOpen);
    EXPECT_EQ(r.title, "Save As");
    EXPECT_EQ(r.initialName, "Perl1.pl");
    // Passed to the dialog as ".pl", it reaches the backend without the dot.
    EXPECT_EQ(r.defaultExt, "pl");
    EXPECT_EQ(r.flags, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST);
    EXPECT_EQ(r.filters, ParseFileFilter(kPerlFilter));
}

TEST_F(CommonDialogsFixture, OpenDialogKeepsTheChosenNameAndSplitsIt)
{
    dialogs.QueueFile("/usr/share/doc/README");
    CFileDialog dlg(true, ".html", "help.html", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    // Unlike saving, opening adds no default extension: the name must stay that of the file
    // chosen.
    EXPECT_EQ(dlg.GetPathName(), "/usr/share/doc/README");
    EXPECT_EQ(dlg.GetFileName(), "README");
    EXPECT_EQ(dlg.GetFileExt(), "");
    dialogs.QueueFile("/x/a.b/name.tar.gz");
    // Running the same dialog again replaces the earlier path. The name is split at its last dot,
    // and the dot in the folder "a.b" plays no part.
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.GetFileName(), "name.tar.gz");
    EXPECT_EQ(dlg.GetFileExt(), "gz");
    EXPECT_EQ(dlg.GetFileTitle(), "name.tar");
    EXPECT_TRUE(dialogs.FileDialogs()[0].filters.empty());
    EXPECT_TRUE(dialogs.FileDialogs()[0].bOpen);
}

// One dialog is run through the ways of ending without a file, and its path stays empty.
TEST_F(CommonDialogsFixture, CancelAndEmptyAnswers)
{
    dialogs.QueueFileCancel();
    dialogs.QueueFile("/tmp/"); // a folder is no file
    CFileDialog dlg(true);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL); // nothing scripted
    EXPECT_EQ(dlg.GetPathName(), "");
    // The run with nothing scripted is recorded as a request too.
    EXPECT_EQ(dialogs.FileDialogs().size(), 3u);
    // Replaces the services with a set that has no dialog backend: DoModal then has to answer
    // Cancel by itself.
    const CServicesScope none{PlatformServices()};
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

LOGFONT Font(const char* face, int height, int weight)
{
    LOGFONT lf;
    lf.SetFaceName(face);
    lf.lfHeight = height;
    lf.lfWeight = weight;
    return lf;
}

TEST_F(CommonDialogsFixture, FontDialogWritesThroughThePointedFont)
{
    // Set Font: the structure points at the document font itself.
    LOGFONT docFont = Font("Courier", 10, FW_NORMAL);
    docFont.lfCharSet = DEFAULT_CHARSET;
    LOGFONT chosen = Font("DejaVu Sans Mono", -16, FW_BOLD);
    // A width in the answer is not taken over: the document font ends with 0 below.
    chosen.lfWidth = 7;
    chosen.lfItalic = 1;
    dialogs.QueueFont(chosen);
    CFontDialog dlg(nullptr, CF_EFFECTS | CF_SCREENFONTS);
    dlg.m_cf.lStructSize = 60;
    dlg.m_cf.hwndOwner = nullptr;
    // The dialog keeps this pointer and writes the chosen font through it on OK, so docFont has to
    // outlive the dialog's run.
    dlg.m_cf.lpLogFont = &docFont;
    // Replaces the flags given to the constructor.
    dlg.m_cf.Flags = 0x149;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_STREQ(docFont.lfFaceName, "DejaVu Sans Mono");
    EXPECT_EQ(docFont.lfHeight, -16);
    EXPECT_EQ(docFont.lfWeight, FW_BOLD);
    EXPECT_EQ(docFont.lfItalic, 1);
    EXPECT_EQ(docFont.lfWidth, 0);
    ASSERT_EQ(dialogs.FontDialogs().size(), 1u);
    // The request holds its own copy of the font as it was on opening, since docFont has been
    // overwritten by now.
    EXPECT_STREQ(dialogs.FontDialogs()[0].initial.lfFaceName, "Courier");
    EXPECT_EQ(dialogs.FontDialogs()[0].initial.lfHeight, 10);
    EXPECT_TRUE(dialogs.FontDialogs()[0].bFixedPitchOnly);

    // Cancel changes nothing.
    const LOGFONT before = docFont;
    dialogs.QueueFontCancel();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Compares the whole structure, so a change to any field would show.
    EXPECT_EQ(std::memcmp(&before, &docFont, sizeof before), 0);
}

// Given a font in the constructor, the dialog sets the flag to open on it and keeps the choice to
// itself: it is fetched with GetCurrentFont, and the caller's font stays as it was.
TEST_F(CommonDialogsFixture, FontDialogOnItsOwnCopy)
{
    const LOGFONT initial = Font("Courier", 10, FW_NORMAL);
    dialogs.QueueFont(Font("Mono", -12, FW_NORMAL));
    CFontDialog dlg(&initial);
    EXPECT_TRUE(dlg.m_cf.Flags & CF_INITTOLOGFONTSTRUCT);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    LOGFONT got;
    dlg.GetCurrentFont(&got);
    EXPECT_STREQ(got.lfFaceName, "Mono");
    EXPECT_STREQ(initial.lfFaceName, "Courier");
    EXPECT_STREQ(dialogs.FontDialogs()[0].initial.lfFaceName, "Courier");

    // Without CF_INITTOLOGFONTSTRUCT the dialog opens on a default font.
    CFontDialog blank;
    // Cancel, because the only queued answer was used up above; the request is still recorded.
    EXPECT_EQ(blank.DoModal(), IDCANCEL);
    EXPECT_STREQ(dialogs.FontDialogs()[1].initial.lfFaceName, "");
}
} // namespace
