// The Perl document and its template on the headless framework: new and opened documents,
// the modified state living in the document, saving (proposed name, failures told to the
// user), Convert Line Endings, Set Font, the document strings and which files match.

#include <cerrno>
#include <cstring>

#include "PerlDocViewHarness.h"
#include "perl/LineEndingsDialog.h"

namespace
{
class PerlDocTest : public CPerlFixture
{
};

TEST_F(PerlDocTest, NewDocumentIsOneEmptyUnixLineInCourier)
{
    CPerlDoc* doc = NewDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "Perl1");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->m_buffer.GetLineCount(), 1);
    EXPECT_EQ(doc->m_buffer.GetLineLength(0), 0);
    EXPECT_EQ(doc->GetLineEndingStyle(), CrlfUnix);
    const LOGFONT& lf = doc->GetFont();
    EXPECT_STREQ(lf.lfFaceName, "Courier");
    EXPECT_EQ(lf.lfHeight, 10);
    EXPECT_EQ(lf.lfWeight, 400);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_EQ(lf.lfCharSet, 0);
}

// A script typed into a new document runs as ./hi.pl: its first line ends in LF, not CR LF.
// Settings/NewDocumentLineEndings chooses another style; an unknown value counts as UNIX.
TEST_F(PerlDocTest, NewDocumentLineEndingsComeFromTheSettings)
{
    const struct
    {
        const char* stored; // nullptr: nothing stored
        const char* saved;
    } cases[] = {
        {nullptr, "#!/usr/bin/perl\nprint 1;"}, {"0", "#!/usr/bin/perl\r\nprint 1;"},
        {"2", "#!/usr/bin/perl\rprint 1;"},     {"dos", "#!/usr/bin/perl\r\nprint 1;"},
        {"MAC", "#!/usr/bin/perl\rprint 1;"},   {"UNIX", "#!/usr/bin/perl\nprint 1;"},
        {"7", "#!/usr/bin/perl\nprint 1;"},     {"x", "#!/usr/bin/perl\nprint 1;"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        if (c.stored)
            m_profile.WriteValue("Settings", "NewDocumentLineEndings", c.stored);
        CPerlDoc* doc = NewDoc();
        ASSERT_NE(doc, nullptr);
        int endLine = 0;
        int endChar = 0;
        ASSERT_TRUE(doc->m_buffer.InsertText(nullptr, 0, 0, "#!/usr/bin/perl\r\nprint 1;", endLine,
                                             endChar));
        const std::string path = (m_dir / "hi.pl").string();
        ASSERT_TRUE(doc->DoSave(path));
        EXPECT_EQ(ReadFile(path), c.saved);
        doc->OnCloseDocument();
    }
    // Opened files keep their own endings.
    CPerlDoc* dos = OpenDoc(WriteFile("dos.pl", "a\r\nb\r\n"));
    ASSERT_NE(dos, nullptr);
    EXPECT_EQ(dos->GetLineEndingStyle(), CrlfDos);
}

TEST_F(PerlDocTest, ModifiedStateLivesInTheDocument)
{
    CPerlDoc* doc = NewDoc();
    ASSERT_NE(doc, nullptr);
    int endLine = 0;
    int endChar = 0;
    ASSERT_TRUE(doc->m_buffer.InsertText(nullptr, 0, 0, "print 1;", endLine, endChar));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->m_buffer.IsModified());
    EXPECT_NE(m_pFrame->GetWindowText().find('*'), std::string::npos);

    // A save clears it, and the next edit sets it again.
    const std::string path = (m_dir / "m.pl").string();
    ASSERT_TRUE(doc->DoSave(path));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_FALSE(doc->m_buffer.IsModified());
    EXPECT_EQ(m_pFrame->GetWindowText().find('*'), std::string::npos);
    ASSERT_TRUE(doc->m_buffer.InsertText(nullptr, 0, 0, "#", endLine, endChar));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(PerlDocTest, UndoAndRedoBackToTheSavedTextClearTheModifiedMark)
{
    const std::string path = WriteFile("u.pl", "print 1;\n");
    CPerlDoc* doc = OpenDoc(path);
    ASSERT_NE(doc, nullptr);
    CHeadlessFrameHost* child = m_pHost->ActiveChild();
    ASSERT_NE(child, nullptr);
    auto marked = [&]
    {
        const bool main = m_pFrame->GetWindowText().find(" *") != std::string::npos;
        const bool own = child->m_strTitle.find(" *") != std::string::npos;
        EXPECT_EQ(main, own);
        EXPECT_EQ(doc->IsModified(), main);
        return doc->IsModified();
    };
    CTextBuffer& b = doc->m_buffer;
    auto type = [&](const char* text)
    {
        int endLine = 0;
        int endChar = 0;
        b.OpenUndoGroup();
        ASSERT_TRUE(b.InsertText(nullptr, 0, 0, text, endLine, endChar, EditTyping));
        b.CloseUndoGroup(nullptr);
    };
    TextPos caret;

    // Back to the loaded text and forward again.
    type("x");
    EXPECT_TRUE(marked());
    ASSERT_TRUE(b.Undo(caret));
    EXPECT_FALSE(marked());
    ASSERT_TRUE(b.Redo(caret));
    EXPECT_TRUE(marked());

    // Saved with the edit: Undo leaves the saved text, Redo comes back to it.
    ASSERT_TRUE(Click(ID_FILE_SAVE));
    EXPECT_FALSE(marked());
    ASSERT_TRUE(b.Undo(caret));
    EXPECT_TRUE(marked());
    ASSERT_TRUE(b.Redo(caret));
    EXPECT_FALSE(marked());
    EXPECT_TRUE(b.CheckInvariants());

    // New line endings are a change no Undo takes back: only a save clears the mark.
    m_dialogs.Queue(CDialogScript(121).Click(1008).Click(kDialogOkId));
    Click(ID_CONVERT_LINE_ENDINGS);
    EXPECT_TRUE(marked());
    type("y");
    ASSERT_TRUE(b.Undo(caret));
    EXPECT_TRUE(marked());
    ASSERT_TRUE(b.Undo(caret));
    EXPECT_TRUE(marked());
    EXPECT_TRUE(b.CheckInvariants());
}

TEST_F(PerlDocTest, OpeningDetectsTheLineEndingsAndAnyExtensionOpens)
{
    const std::string unix = WriteFile("a.cgi", "use strict;\nprint 1;\n");
    const std::string mac = WriteFile("b", "x\ry\r");
    CPerlDoc* doc = OpenDoc(unix);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetLineEndingStyle(), CrlfUnix);
    EXPECT_EQ(doc->m_buffer.GetLineCount(), 3);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetTitle(), "a.cgi");
    CPerlDoc* other = OpenDoc(mac);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetLineEndingStyle(), CrlfMac);

    // The same path again activates the open document.
    EXPECT_EQ(OpenDoc(unix), doc);
    EXPECT_EQ(Template().GetDocuments().size(), 2u);

    // A file that cannot be read leaves no document behind.
    EXPECT_EQ(OpenDoc((m_dir / "missing.pl").string()), nullptr);
    EXPECT_EQ(Template().GetDocuments().size(), 2u);
    EXPECT_EQ(m_boxes.Shown().size(), 1u);

    // One too large for the buffer is refused with the reason, not silently.
    const std::string huge = (m_dir / "huge.pl").string();
    std::filesystem::resize_file(WriteFile("huge.pl", ""), std::uintmax_t{1} << 31);
    EXPECT_EQ(OpenDoc(huge), nullptr);
    EXPECT_EQ(Template().GetDocuments().size(), 2u);
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_NE(m_boxes.Shown()[1].text.find(std::strerror(EFBIG)), std::string::npos)
        << m_boxes.Shown()[1].text;
}

TEST_F(PerlDocTest, MatchDocTypeKnowsOnlyDotPlAsNative)
{
    const std::string open = WriteFile("Open.pl", "1;\n");
    ASSERT_NE(OpenDoc(open), nullptr);
    struct Case
    {
        std::string path;
        CDocTemplate::Confidence expected;
    };
    const Case cases[] = {
        {"/x/a.pl", CDocTemplate::yesAttemptNative},
        {"/x/a.PL", CDocTemplate::yesAttemptNative},
        {"/x/a.Pl", CDocTemplate::yesAttemptNative},
        {"/x/a.cgi", CDocTemplate::yesAttemptForeign},
        {"/x/a.pm", CDocTemplate::yesAttemptForeign},
        {"/x/a.pl.bak", CDocTemplate::yesAttemptForeign},
        {"/x/a.pls", CDocTemplate::yesAttemptForeign},
        {"/x/noext", CDocTemplate::yesAttemptForeign},
        {"/x.pl/noext", CDocTemplate::yesAttemptForeign},
        {"", CDocTemplate::yesAttemptForeign},
        {open, CDocTemplate::yesAlreadyOpen},
        // Case matters for the open-document check, not for the extension.
        {(m_dir / "open.pl").string(), CDocTemplate::yesAttemptNative},
        // The same file by another road: a linked folder, a symbolic link, a hard link.
        {(m_dir / "linked" / "Open.pl").string(), CDocTemplate::yesAlreadyOpen},
        {(m_dir / "link.pl").string(), CDocTemplate::yesAlreadyOpen},
        {(m_dir / "hard.pm").string(), CDocTemplate::yesAlreadyOpen},
        // A copy is another file.
        {(m_dir / "copy.pl").string(), CDocTemplate::yesAttemptNative},
    };
    std::filesystem::create_directory_symlink(m_dir, m_dir / "linked");
    std::filesystem::create_symlink(open, m_dir / "link.pl");
    std::filesystem::create_hard_link(open, m_dir / "hard.pm");
    std::filesystem::copy_file(open, m_dir / "copy.pl");
    for (const Case& c : cases)
    {
        CDocument* match = reinterpret_cast<CDocument*>(1);
        EXPECT_EQ(Template().MatchDocType(c.path.c_str(), match), c.expected) << c.path;
        EXPECT_EQ(match != nullptr, c.expected == CDocTemplate::yesAlreadyOpen) << c.path;
    }
}

// A template with a document string of the test's choosing.
class CStringTemplate : public CPerlDocTemplate
{
public:
    explicit CStringTemplate(const std::string& docStrings)
        : CPerlDocTemplate(IDR_PERLTYPE, nullptr, nullptr, nullptr)
    {
        m_strDocStrings = docStrings;
    }
};

TEST_F(PerlDocTest, DocStringsWithTheFilterExtensionAsPatterns)
{
    std::string out = "junk";
    const std::pair<CDocTemplate::DocStringIndex, std::string> fields[] = {
        {CDocTemplate::windowTitle, ""},
        {CDocTemplate::docName, "Perl"},
        {CDocTemplate::fileNewName, "Perl"},
        {CDocTemplate::filterName, "Perl Files (*.pl;*.cgi;*.pm)"},
        {CDocTemplate::filterExt, ".pl;*.cgi;*.pm"},
        {CDocTemplate::regFileTypeId, "Perl.Document"},
        {CDocTemplate::regFileTypeName, "Perl Document"},
        {static_cast<CDocTemplate::DocStringIndex>(9), ""},
    };
    for (const auto& [index, text] : fields)
    {
        EXPECT_TRUE(Template().GetDocString(out, index));
        EXPECT_EQ(out, text) << index;
    }

    // Only the first two separators get a star; other fields stay as they are.
    const std::pair<std::string, std::string> exts[] = {
        {".pl", ".pl"}, {".pl;.cgi", ".pl;*.cgi"}, {".a;.b;.c;.d", ".a;*.b;*.c;.d"}, {";", ";*"},
        {"", ""},
    };
    for (const auto& [ext, expected] : exts)
    {
        CStringTemplate t("\nPerl\nPerl\nName;x;y\n" + ext);
        EXPECT_TRUE(t.GetDocString(out, CDocTemplate::filterExt));
        EXPECT_EQ(out, expected) << ext;
        EXPECT_TRUE(t.GetDocString(out, CDocTemplate::filterName));
        EXPECT_EQ(out, "Name;x;y");
    }
}

TEST_F(PerlDocTest, MatchDocTypeTakesTheNativeExtensionFromTheDocString)
{
    struct Case
    {
        std::string ext; // the filter extension field
        std::string path;
        CDocTemplate::Confidence expected;
    };
    const Case cases[] = {
        {".t;.pm", "/x/a.t", CDocTemplate::yesAttemptNative},
        {".t;.pm", "/x/a.T", CDocTemplate::yesAttemptNative},
        {".t;.pm", "/x/a.pl", CDocTemplate::yesAttemptForeign},
        {".t;.pm", "/x/a.pm", CDocTemplate::yesAttemptForeign},
        {".t;.pm", "/x.t/README", CDocTemplate::yesAttemptForeign},
        {".pl;.cgi;.pm", "dir/a.pl", CDocTemplate::yesAttemptNative},
        {".pl;.cgi;.pm", "dir.pl/README", CDocTemplate::yesAttemptForeign},
        {".pl;.cgi;.pm", "/home/a.pl/notes", CDocTemplate::yesAttemptForeign},
        // Without an extension nothing is native, and every file still opens.
        {"", "/x/a.pl", CDocTemplate::yesAttemptForeign},
        {"", "", CDocTemplate::yesAttemptForeign},
    };
    for (const Case& c : cases)
    {
        CStringTemplate t("\nPerl\nPerl\nPerl Files\n" + c.ext);
        CDocument* match = reinterpret_cast<CDocument*>(1);
        EXPECT_EQ(t.MatchDocType(c.path.c_str(), match), c.expected) << c.ext << " " << c.path;
        EXPECT_EQ(match, nullptr) << c.path;
    }
}

TEST_F(PerlDocTest, SaveAsProposesTheTitleWithDotPlCutAtTheFirstOddCharacter)
{
    const std::pair<std::string, std::string> titles[] = {
        {"", "Perl1.pl"}, // the new document's own title
        {"two words", "two.pl"}, {"a#b", "a.pl"},  {"a%b", "a.pl"},   {"a;b", "a.pl"},
        {"a/b", "a.pl"},         {"a\\b", "a.pl"}, {"x y#z", "x.pl"}, {" lead", ".pl"},
    };
    CPerlDoc* doc = NewDoc();
    ASSERT_NE(doc, nullptr);
    for (const auto& [title, proposed] : titles)
    {
        if (!title.empty())
            doc->SetTitle(title);
        m_common.QueueFileCancel();
        EXPECT_FALSE(doc->DoSave(std::string()));
        ASSERT_FALSE(m_common.FileDialogs().empty());
        const FileDialogRequest& request = m_common.FileDialogs().back();
        EXPECT_EQ(request.initialName, proposed) << title;
        EXPECT_FALSE(request.bOpen);
        EXPECT_TRUE(request.flags & OFN_PATHMUSTEXIST);
        EXPECT_TRUE(request.flags & OFN_HIDEREADONLY);
    }
    EXPECT_TRUE(doc->GetPathName().empty());

    // Confirming saves in UNIX style under the chosen name, which becomes the path and title.
    int endLine = 0;
    int endChar = 0;
    doc->m_buffer.InsertText(nullptr, 0, 0, "a\r\nb", endLine, endChar);
    const std::string path = (m_dir / "saved.pl").string();
    m_common.QueueFile(path);
    EXPECT_TRUE(Click(ID_FILE_SAVE_AS));
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(doc->GetTitle(), "saved.pl");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(ReadFile(path), "a\nb");
    EXPECT_TRUE(m_boxes.Shown().empty());
}

TEST_F(PerlDocTest, SaveStaysEnabledAndSavesAnUnmodifiedDocument)
{
    const std::string path = WriteFile("keep.pl", "1;\n");
    CPerlDoc* doc = OpenDoc(path);
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->IsModified());
    ASSERT_TRUE(m_pHost->OpenMenu("&File"));
    EXPECT_TRUE(m_pHost->IsCommandEnabled(ID_FILE_SAVE));
    WriteFile("keep.pl", "changed behind our back\n");
    // The file changed behind Tarnel's back: the save asks before it replaces that.
    m_boxes.QueueAnswer(IDYES);
    EXPECT_TRUE(Click(ID_FILE_SAVE));
    EXPECT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(ReadFile(path), "1;\n");
    EXPECT_TRUE(m_common.FileDialogs().empty());
}

TEST_F(PerlDocTest, FailedSaveTellsWhyAndKeepsTheDocumentModified)
{
    const std::string path = WriteFile("old.pl", "old\n");
    CPerlDoc* doc = OpenDoc(path);
    ASSERT_NE(doc, nullptr);
    int endLine = 0;
    int endChar = 0;
    doc->m_buffer.InsertText(nullptr, 0, 0, "new ", endLine, endChar);
    ASSERT_TRUE(doc->IsModified());

    // Save As into a folder that does not exist.
    const std::string nowhere = (m_dir / "no-such-folder" / "x.pl").string();
    m_common.QueueFile(nowhere);
    Click(ID_FILE_SAVE_AS);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text,
              "The file " + nowhere + " was not saved.\n\n" + std::strerror(ENOENT));
    EXPECT_EQ(m_boxes.Shown()[0].type & MB_TYPEMASK, MB_OK);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_FALSE(fs::exists(nowhere));

    // Save with the disk full half-way: the old file stays as it was, no temporary is left.
    SetFileFault(FileOp::Write, 1, ENOSPC);
    Click(ID_FILE_SAVE);
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(m_boxes.Shown()[1].text,
              "The file " + path + " was not saved.\n\n" + std::strerror(ENOSPC));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(ReadFile(path), "old\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);

    // A folder where the file should be.
    const std::string folder = (m_dir / "dir.pl").string();
    fs::create_directory(folder);
    m_common.QueueFile(folder);
    Click(ID_FILE_SAVE_AS);
    ASSERT_EQ(m_boxes.Shown().size(), 3u);
    EXPECT_NE(m_boxes.Shown()[2].text.find(std::strerror(EISDIR)), std::string::npos);

    // Closing still asks, and a later save that works clears the state.
    ClearFileFaults();
    EXPECT_TRUE(Click(ID_FILE_SAVE));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(ReadFile(path), "new old\n");
}

TEST_F(PerlDocTest, ConvertLineEndingsChangesTheStyleAndMarksTheDocument)
{
    const std::string path = WriteFile("u.pl", "a\nb\n");
    CPerlDoc* doc = OpenDoc(path);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetLineEndingStyle(), CrlfUnix);

    // The dialog opens on the current style; Cancel changes nothing.
    m_dialogs.Queue(CDialogScript(121).Click(kDialogCancelId));
    Click(ID_CONVERT_LINE_ENDINGS);
    ASSERT_EQ(m_dialogs.Runs().size(), 1u);
    EXPECT_EQ(m_dialogs.Runs()[0].initial.at(1009).check, BST_CHECKED);
    EXPECT_EQ(m_dialogs.Runs()[0].initial.at(1008).check, BST_UNCHECKED);
    EXPECT_EQ(doc->GetLineEndingStyle(), CrlfUnix);
    EXPECT_FALSE(doc->IsModified());

    const std::pair<int, CrlfStyle> choices[] = {
        {1010, CrlfMac}, {1008, CrlfDos}, {1009, CrlfUnix}, {1009, CrlfUnix}};
    for (const auto& [button, style] : choices)
    {
        doc->SetModifiedFlag(false);
        m_dialogs.Queue(CDialogScript(121).Click(button).Click(kDialogOkId));
        Click(ID_CONVERT_LINE_ENDINGS);
        EXPECT_EQ(doc->GetLineEndingStyle(), style) << button;
        // Even the style the file already has counts as a change.
        EXPECT_TRUE(doc->IsModified()) << button;
    }
    // The text is untouched until the next save writes the new endings.
    m_dialogs.Queue(CDialogScript(121).Click(1010).Click(kDialogOkId));
    Click(ID_CONVERT_LINE_ENDINGS);
    EXPECT_EQ(ReadFile(path), "a\nb\n");
    EXPECT_TRUE(Click(ID_FILE_SAVE));
    EXPECT_EQ(ReadFile(path), "a\rb\r");
}

TEST_F(PerlDocTest, LineEndingsDialogStartsWithNoChoice)
{
    CLineEndingsDialog dlg;
    EXPECT_EQ(dlg.m_nCrlfStyle, -1);
    m_dialogs.Queue(CDialogScript(121).Click(kDialogOkId));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nCrlfStyle, -1);
    for (int id : {1008, 1009, 1010})
        EXPECT_EQ(m_dialogs.Runs()[0].initial.at(id).check, BST_UNCHECKED);
}

TEST_F(PerlDocTest, SetFontOpensOnTheDocumentFontAndChangesOnlyItsViews)
{
    CPerlDoc* doc = NewDoc();
    ASSERT_NE(doc, nullptr);
    CPerlView* view = ActiveView();
    CPerlDoc* other = NewDoc();
    ASSERT_NE(other, nullptr);
    CPerlView* otherView = ActiveView();
    ASSERT_NE(view, otherView);
    m_pFrame->MDIActivate(dynamic_cast<CMDIChildWnd*>(view->GetParentFrame()));
    ASSERT_EQ(ActiveDoc(), doc);

    m_common.QueueFontCancel();
    Click(ID_SET_FONT);
    ASSERT_EQ(m_common.FontDialogs().size(), 1u);
    EXPECT_STREQ(m_common.FontDialogs()[0].initial.lfFaceName, "Courier");
    EXPECT_EQ(m_common.FontDialogs()[0].initial.lfHeight, 10);
    EXPECT_STREQ(doc->GetFont().lfFaceName, "Courier");

    LOGFONT chosen = doc->GetFont();
    chosen.SetFaceName("DejaVu Sans Mono");
    chosen.lfHeight = 14;
    chosen.lfWeight = 700;
    m_common.QueueFont(chosen);
    Click(ID_SET_FONT);
    EXPECT_STREQ(doc->GetFont().lfFaceName, "DejaVu Sans Mono");
    EXPECT_EQ(doc->GetFont().lfWeight, 700);
    EXPECT_STREQ(view->GetBaseFont().lfFaceName, "DejaVu Sans Mono");
    EXPECT_EQ(view->GetBaseFont().lfHeight, 14);
    EXPECT_STREQ(otherView->GetBaseFont().lfFaceName, "Courier");
    EXPECT_FALSE(doc->IsModified());

    // Every new document starts with Courier again.
    CPerlDoc* third = NewDoc();
    ASSERT_NE(third, nullptr);
    EXPECT_STREQ(third->GetFont().lfFaceName, "Courier");
    EXPECT_STREQ(ActiveView()->GetBaseFont().lfFaceName, "Courier");
}
} // namespace
