// Read Only: the item's check mark, refused edits, the frame's title, and a file this user may
// not write made editable, whose Save then asks for a new name.

#include <sys/stat.h>

#include <algorithm>

#include "../textbuffer/BufferTestSupport.h"
#include "EditorAppHarness.h"
#include "framework/View.h"
#include "perl/PerlDoc.h"
#include "resources/CommandIds.h"
#include "textview/TextView.h"

namespace
{
// Toggles the read-only state through the Edit menu and checks that the menu, the window titles
// and the text buffer agree on it. Each test starts the program on a file it has just written, and
// the helpers find the document again through the active view on every call. Edits go straight to
// the buffer, past the view and its commands, so a refused one shows that the text itself is
// guarded and not just the menu. After a toggle, titles are compared only once RunIdle has run.
class ReadOnlyTest : public CEditorAppFixture
{
protected:
    // Null without a frame, an active view or a document of this type; tests assert on it once
    // after starting, since Insert does not check.
    CPerlDoc* Doc() const
    {
        CView* view = Frame() ? Frame()->GetActiveView() : nullptr;
        return view ? dynamic_cast<CPerlDoc*>(view->GetDocument()) : nullptr;
    }
    // Inserts at the very start of the text and returns the buffer's own answer, false when the
    // edit is refused.
    bool Insert(const char* text)
    {
        int endLine = 0, endChar = 0;
        return Doc()->GetBuffer()->InsertText(nullptr, 0, 0, text, endLine, endChar, EditTyping);
    }
    int ReadOnlyCheck()
    {
        // The menu is opened before each reading, so the item's state is read from a freshly
        // opened menu.
        Host()->OpenMenu("&Edit");
        return Host()->Command(ID_READ_ONLY).nCheck;
    }
};
} // namespace

TEST_F(ReadOnlyTest, CheckedRefusesEditsAndTheTitleSaysSo)
{
    ASSERT_TRUE(Start({"--nologo", WriteFile("plain.pl", "print 1;\n")}));
    ASSERT_NE(Doc(), nullptr);
    EXPECT_EQ(ReadOnlyCheck(), 0);
    EXPECT_EQ(Host()->GetWindowText(), "Tarnel - plain.pl");

    ASSERT_TRUE(Host()->ChooseMenuCommand("&Edit", ID_READ_ONLY));
    RunIdle();
    EXPECT_EQ(ReadOnlyCheck(), 1);
    EXPECT_EQ(Host()->GetWindowText(), "Tarnel - plain.pl [Read Only]");
    // The document's own window and tab, and the Window menu's list, say so too.
    EXPECT_EQ(Host()->ActiveChild()->GetWindowText(), "plain.pl [Read Only]");
    const std::vector<std::string> windows = Host()->PopupTexts("&Window");
    EXPECT_NE(std::find(windows.begin(), windows.end(), "1 plain.pl [Read Only]"), windows.end());
    EXPECT_FALSE(Insert("x"));
    EXPECT_FALSE(Doc()->IsModified());

    // The same command switches back: the check goes from 1 to 0 and the title suffix disappears.
    ASSERT_TRUE(Host()->ChooseMenuCommand("&Edit", ID_READ_ONLY));
    RunIdle();
    EXPECT_EQ(ReadOnlyCheck(), 0);
    EXPECT_EQ(Host()->GetWindowText(), "Tarnel - plain.pl");
    EXPECT_EQ(Host()->ActiveChild()->GetWindowText(), "plain.pl");
    EXPECT_TRUE(Insert("x"));
    RunIdle();
    EXPECT_EQ(Host()->GetWindowText(), "Tarnel - plain.pl *");
}

TEST_F(ReadOnlyTest, UnwritableFileOpensCheckedAndSaveGoesToSaveAs)
{
    const std::string path = WriteFile("locked.pl", "print 2;\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    // The ordinary user needs write permission on the folder, or copy.pl could not be created
    // there.
    ASSERT_EQ(::chmod(m_dir.c_str(), 0777), 0);
    const std::string copy = (m_dir / "copy.pl").string();
    {
        // Root may write a file whatever its mode, so 0444 would not make it read-only without
        // this change of user.
        CAsOrdinaryUser user;
        if (!user.Active())
            GTEST_SKIP() << "cannot act as an ordinary user";
        ASSERT_TRUE(Start({"--nologo", path}));
        ASSERT_NE(Doc(), nullptr);
        EXPECT_EQ(ReadOnlyCheck(), 1);
        RunIdle();
        EXPECT_EQ(Host()->GetWindowText(), "Tarnel - locked.pl [Read Only]");
        EXPECT_EQ(Host()->ActiveChild()->GetWindowText(), "locked.pl [Read Only]");

        // Made editable anyway: the edit is taken, and Save asks where to put it.
        ASSERT_TRUE(Host()->ChooseMenuCommand("&Edit", ID_READ_ONLY));
        EXPECT_TRUE(Insert("# "));
        // The answer must be queued before Save is chosen, because the file dialog runs within
        // that command.
        m_common.QueueFile(copy);
        ASSERT_TRUE(Host()->ChooseMenuCommand("&File", ID_FILE_SAVE));
        EXPECT_EQ(m_common.FileDialogs().size(), 1u);
        EXPECT_EQ(Doc()->GetPathName(), copy);
        EXPECT_FALSE(Doc()->IsModified());
        Stop();
    }
    // The locked file keeps its text, while the copy has "# " put before "print 2;".
    std::ifstream original(path, std::ios::binary), saved(copy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(original), {}), "print 2;\n");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(saved), {}), "# print 2;\n");
}

TEST_F(ReadOnlyTest, CommandsThatWouldChangeTheTextAreDisabledWhileChecked)
{
    ASSERT_TRUE(Start({"--nologo", WriteFile("plain.pl", "print 1;\n")}));
    ASSERT_NE(Doc(), nullptr);
    // Paste needs clipboard text and cut and copy need a selection, here "print", so that
    // read-only is what disables them later.
    m_clipboard.SetText(ClipboardTarget::Clipboard, "pasted");
    auto* view = dynamic_cast<CTextView*>(Frame()->GetActiveView());
    ASSERT_NE(view, nullptr);
    view->SetSelectionRange(TextPos(0, 0), TextPos(5, 0));
    const UINT changing[] = {ID_EDIT_PASTE, ID_EDIT_CUT, ID_CONVERT_LINE_ENDINGS};
    auto enabled = [&](UINT id)
    {
        Host()->OpenMenu("&Edit");
        return Host()->Command(id).bEnabled;
    };
    for (UINT id : changing)
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_TRUE(enabled(ID_EDIT_COPY));

    ASSERT_TRUE(Host()->ChooseMenuCommand("&Edit", ID_READ_ONLY));
    RunIdle();
    for (UINT id : changing)
        EXPECT_FALSE(enabled(id)) << id;
    EXPECT_TRUE(enabled(ID_EDIT_COPY)) << "copying changes nothing";
    // Reached another way (a key, the toolbar), they change nothing either.
    const CrlfStyle style = Doc()->GetBuffer()->GetLineEndingStyle();
    // Answers stand ready should the command open its dialog, so an unchanged style cannot come
    // from a dialog left unanswered.
    m_dialogs.Queue(CDialogScript(121).Click(1010).Click(kDialogOkId));
    Frame()->OnCommand(ID_CONVERT_LINE_ENDINGS);
    EXPECT_EQ(Doc()->GetBuffer()->GetLineEndingStyle(), style);
    EXPECT_FALSE(Doc()->IsModified());

    // Enabled again with the same clipboard and selection, which ties the disabling to the check
    // mark alone.
    ASSERT_TRUE(Host()->ChooseMenuCommand("&Edit", ID_READ_ONLY));
    RunIdle();
    for (UINT id : changing)
        EXPECT_TRUE(enabled(id)) << id;
}
