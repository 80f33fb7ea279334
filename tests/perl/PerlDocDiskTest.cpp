// A Perl document whose file another program changes, replaces by a rename or removes,
// reported through the layer's file watching (the recording twin, told by the test after it
// changed the real file): an unmodified document follows the file, a modified one asks, a
// removed file is told once; Tarnel's own saves raise nothing, and a save over a file changed
// behind Tarnel's back asks first.

#include <algorithm>
#include <cstdio>
#include <functional>

#include <sys/stat.h>

#include "PerlDocViewHarness.h"
#include "resources/StringTable.h"

namespace
{
enum class DiskChange
{
    Rewrite, // written in place, as `echo >>` does
    Replace, // a new file renamed over it, as `sed -i` and `git checkout` do
    Remove,
};

class PerlDocDiskTest : public CPerlFixture
{
protected:
    // Changes the file as another program would; the new text differs in length, so that the
    // change shows however coarse the file system's clock is.
    void ChangeOnDisk(const std::string& path, DiskChange change, const std::string& text)
    {
        switch (change)
        {
        case DiskChange::Rewrite:
            std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
            break;
        case DiskChange::Replace:
        {
            const std::string temp = path + ".new";
            std::ofstream(temp, std::ios::binary) << text;
            ASSERT_EQ(std::rename(temp.c_str(), path.c_str()), 0);
            break;
        }
        case DiskChange::Remove:
            ASSERT_EQ(std::remove(path.c_str()), 0);
            break;
        }
    }
    std::string Text(CPerlDoc* doc)
    {
        std::string out;
        const int last = doc->m_buffer.GetLineCount() - 1;
        doc->m_buffer.GetText(0, 0, last, doc->m_buffer.GetLineLength(last), out, "\n");
        return out;
    }
    void Type(CPerlDoc* doc, const char* text)
    {
        int endLine = 0;
        int endChar = 0;
        ASSERT_TRUE(doc->m_buffer.InsertText(nullptr, 0, 0, text, endLine, endChar));
    }
};

struct DiskCase
{
    const char* name;
    DiskChange change;
    bool bModified;   // typed into before the change
    int answer;       // to the one box, 0 for none expected
    unsigned boxText; // the string the box shows, 0 for none
    const char* text; // the document's text afterwards
    bool bModifiedAfter;
    bool bReloadedMessage; // the status bar says the file was reloaded
};

const DiskCase kDiskCases[] = {
    {"unmodified rewritten: reloaded", DiskChange::Rewrite, false, 0, 0, "new line\nsecond\n",
     false, true},
    {"unmodified replaced: reloaded", DiskChange::Replace, false, 0, 0, "new line\nsecond\n", false,
     true},
    {"unmodified removed: told, kept", DiskChange::Remove, false, IDOK, IDS_FILE_REMOVED,
     "print 1;\n", true, false},
    {"modified rewritten, reload", DiskChange::Rewrite, true, IDYES, IDS_FILE_CHANGED_ASK,
     "new line\nsecond\n", false, false},
    {"modified rewritten, keep", DiskChange::Rewrite, true, IDNO, IDS_FILE_CHANGED_ASK,
     "#print 1;\n", true, false},
    {"modified replaced, reload", DiskChange::Replace, true, IDYES, IDS_FILE_CHANGED_ASK,
     "new line\nsecond\n", false, false},
    {"modified replaced, keep", DiskChange::Replace, true, IDNO, IDS_FILE_CHANGED_ASK,
     "#print 1;\n", true, false},
    {"modified removed: told, kept", DiskChange::Remove, true, IDOK, IDS_FILE_REMOVED,
     "#print 1;\n", true, false},
};

TEST_F(PerlDocDiskTest, ChangeReplaceAndRemoveOfModifiedAndUnmodifiedDocuments)
{
    for (const DiskCase& c : kDiskCases)
    {
        SCOPED_TRACE(c.name);
        m_boxes.Clear();
        const std::string path = WriteFile("disk.pl", "print 1;\n");
        CPerlDoc* doc = OpenDoc(path);
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(m_services.FileWatch().Watched(), std::vector<std::string>{path});
        if (c.bModified)
            Type(doc, "#");
        m_pFrame->SetMessageText("Ready");

        ChangeOnDisk(path, c.change, "new line\nsecond\n");
        if (c.answer)
            m_boxes.QueueAnswer(c.answer);
        EXPECT_EQ(m_services.FileWatch().Trigger(path), 1);

        ASSERT_EQ(m_boxes.Shown().size(), c.boxText ? 1u : 0u);
        if (c.boxText)
        {
            std::string expected;
            ASSERT_TRUE(LoadResourceString(c.boxText, expected));
            expected.replace(expected.find("%s"), 2, path);
            EXPECT_EQ(m_boxes.Shown()[0].text, expected);
        }
        EXPECT_EQ(Text(doc), c.text);
        EXPECT_EQ(doc->IsModified(), c.bModifiedAfter);
        EXPECT_EQ(doc->m_buffer.IsModified(), c.bModifiedAfter);
        const std::string status = m_pHost->PaneText(0);
        EXPECT_EQ(status.find("reloaded") != std::string::npos, c.bReloadedMessage) << status;
        if (!c.bModifiedAfter)
            EXPECT_FALSE(doc->m_buffer.CanUndo()); // the reload cleared the history
        else
        {
            // Back to the text Tarnel last saw is no longer the file's text.
            TextPos caret;
            while (doc->m_buffer.CanUndo())
                doc->m_buffer.Undo(caret);
            EXPECT_TRUE(doc->IsModified());
        }

        // Told once: the same state of the disk raises nothing again.
        EXPECT_EQ(m_services.FileWatch().Trigger(path), 1);
        EXPECT_EQ(m_boxes.Shown().size(), c.boxText ? 1u : 0u);

        doc->SetModifiedFlag(false);
        doc->OnCloseDocument();
        RunDeferred();
        EXPECT_TRUE(m_services.FileWatch().Watched().empty());
        std::remove(path.c_str());
    }
}

TEST_F(PerlDocDiskTest, TheReloadedNoticeGoesAtTheNextKeyOrAfterAFewSeconds)
{
    const std::string path = WriteFile("notice.pl", "print 1;\n");
    ASSERT_NE(OpenDoc(path), nullptr);
    std::string idle;
    ASSERT_TRUE(LoadResourceString(AFX_IDS_IDLEMESSAGE, idle));
    int length = 1;
    auto reload = [&]
    {
        m_pFrame->SetMessageText(idle);
        ChangeOnDisk(path, DiskChange::Rewrite,
                     std::string(static_cast<std::size_t>(++length), 'x'));
        EXPECT_EQ(m_services.FileWatch().Trigger(path), 1);
        EXPECT_NE(m_pHost->PaneText(0).find("reloaded"), std::string::npos);
    };

    reload();
    ASSERT_EQ(m_pHost->m_timers.count(AFX_IDT_PASSING_MESSAGE), 1u);
    EXPECT_GE(m_pHost->m_timers[AFX_IDT_PASSING_MESSAGE], 2000u);
    m_pHost->FireTimer(AFX_IDT_PASSING_MESSAGE);
    EXPECT_EQ(m_pHost->PaneText(0), idle);
    EXPECT_EQ(m_pHost->m_timers.count(AFX_IDT_PASSING_MESSAGE), 0u);

    reload();
    m_pHost->PressKey(VK_RIGHT);
    EXPECT_EQ(m_pHost->PaneText(0), idle);
    EXPECT_EQ(m_pHost->m_timers.count(AFX_IDT_PASSING_MESSAGE), 0u);

    // A text shown since stays: only the notice itself goes.
    reload();
    m_pFrame->SetMessageText("Working");
    m_pHost->FireTimer(AFX_IDT_PASSING_MESSAGE);
    m_pHost->PressKey(VK_RIGHT);
    EXPECT_EQ(m_pHost->PaneText(0), "Working");
}

TEST_F(PerlDocDiskTest, OwnSavesRaiseNothingAndFollowTheNewName)
{
    const std::string path = WriteFile("own.pl", "print 1;\n");
    CPerlDoc* doc = OpenDoc(path);
    ASSERT_NE(doc, nullptr);
    for (int i = 0; i < 3; ++i)
    {
        Type(doc, "#");
        ASSERT_TRUE(doc->DoFileSave());
        EXPECT_EQ(m_services.FileWatch().Trigger(path), 1);
        m_pHost->ActivateByUser();
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(ReadFile(path), "###print 1;\n");
    EXPECT_EQ(m_pHost->PaneText(0).find("reloaded"), std::string::npos);

    // Save As: the new file is watched, the old one no longer.
    const std::string other = (m_dir / "other.pl").string();
    m_common.QueueFile(other);
    ASSERT_TRUE(Click(ID_FILE_SAVE_AS));
    EXPECT_EQ(m_services.FileWatch().Watched(), std::vector<std::string>{other});
    EXPECT_EQ(m_services.FileWatch().Trigger(other), 1);
    ChangeOnDisk(path, DiskChange::Rewrite, "elsewhere\n");
    Type(doc, "#");
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_TRUE(m_boxes.Shown().empty());
    EXPECT_EQ(ReadFile(other), "####print 1;\n");
}

TEST_F(PerlDocDiskTest, SavingOverAFileChangedElsewhereAsksFirst)
{
    const std::string path = WriteFile("over.pl", "print 1;\n");
    CPerlDoc* doc = OpenDoc(path);
    ASSERT_NE(doc, nullptr);
    Type(doc, "#");
    // Changed with no report yet (the save comes first): the save itself looks.
    ChangeOnDisk(path, DiskChange::Replace, "print 1;\nprint 2;\n");

    m_boxes.QueueAnswer(IDNO);
    EXPECT_FALSE(doc->DoFileSave());
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_NE(m_boxes.Shown()[0].text.find("Save anyway"), std::string::npos);
    EXPECT_EQ(m_boxes.Shown()[0].type & MB_DEFMASK, MB_DEFBUTTON2); // Enter keeps the file
    EXPECT_EQ(ReadFile(path), "print 1;\nprint 2;\n");
    EXPECT_TRUE(doc->IsModified());

    m_boxes.QueueAnswer(IDYES);
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_EQ(ReadFile(path), "#print 1;\n");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(m_boxes.Shown().size(), 2u);

    // A removed file has nothing to lose: saved without a question.
    ChangeOnDisk(path, DiskChange::Remove, "");
    Type(doc, "#");
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_EQ(ReadFile(path), "##print 1;\n");
}

TEST_F(PerlDocDiskTest, KeepingTheTextOverANewerFileStillAsksAtTheNextSave)
{
    const std::string path = WriteFile("kept.pl", "print 1;\n");
    CPerlDoc* doc = OpenDoc(path);
    ASSERT_NE(doc, nullptr);
    Type(doc, "#");
    ChangeOnDisk(path, DiskChange::Rewrite, "print 1;\nprint 2;\n");
    m_boxes.QueueAnswer(IDNO); // keep the editor's text
    EXPECT_EQ(m_services.FileWatch().Trigger(path), 1);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);

    m_boxes.QueueAnswer(IDNO); // and do not replace the other program's file after all
    EXPECT_FALSE(doc->DoFileSave());
    ASSERT_EQ(m_boxes.Shown().size(), 2u);
    EXPECT_NE(m_boxes.Shown()[1].text.find("Save anyway"), std::string::npos);
    EXPECT_EQ(ReadFile(path), "print 1;\nprint 2;\n");

    m_boxes.QueueAnswer(IDYES);
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_EQ(ReadFile(path), "#print 1;\n");
    // Once saved, the file is Tarnel's own again.
    Type(doc, "#");
    EXPECT_TRUE(doc->DoFileSave());
    EXPECT_EQ(m_boxes.Shown().size(), 3u);
}

namespace
{
std::string ManyLines(int count, const std::string& stem)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += stem + std::to_string(i) + "\n";
    return text;
}
} // namespace

TEST_F(PerlDocDiskTest, ReloadKeepsTheViewAndBookmarksAsFarAsTheNewTextGoes)
{
    const std::string path = WriteFile("long.pl", ManyLines(200, "line "));
    CPerlDoc* doc = OpenDoc(path);
    ASSERT_NE(doc, nullptr);
    CPerlView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    view->ScrollVertTo(100, true);
    view->SetSelectionRange(TextPos{2, 118}, TextPos{6, 120});
    view->SetAnchorPos(TextPos{2, 118});
    view->MoveCaretTo(TextPos{6, 120});
    for (int line : {0, 10, 125, 140, 180})
        doc->m_buffer.ChangeLineFlag(line, LinePlainBookmark, true, false);
    doc->m_buffer.ChangeLineFlag(120, LineDigitBookmark(3), true);
    doc->m_buffer.ChangeLineFlag(190, LineDigitBookmark(7), true);
    const auto linesWith = [doc](std::uint32_t bit)
    {
        std::vector<int> lines;
        for (int i = 0; i < doc->m_buffer.GetLineCount(); ++i)
            if (doc->m_buffer.GetLineFlags(i) & bit)
                lines.push_back(i);
        return lines;
    };

    struct Step
    {
        const char* name;
        DiskChange change;
        std::string text;
        TextPos selStart, caret; // the anchor stays at the selection's start
        int topLine;             // -1: any line that shows the last one
        std::vector<int> plain, digit3, digit7;
    };
    const Step steps[] = {
        {"longer lines, fewer of them: everything on a line that is left stays",
         DiskChange::Rewrite,
         ManyLines(150, "changed line "),
         TextPos{2, 118},
         TextPos{6, 120},
         100,
         {0, 10, 125, 140},
         {120},
         {}},
        {"the caret's line is shorter now: its end",
         DiskChange::Replace,
         ManyLines(118, "a") + "bcd\nb\nc\n",
         TextPos{2, 118},
         TextPos{1, 120},
         100,
         {0, 10},
         {120},
         {}},
        {"beyond the end of the new text: the last line, the column clamped to it",
         DiskChange::Replace,
         "a\nbc",
         TextPos{2, 1},
         TextPos{1, 1},
         -1,
         {0},
         {},
         {}},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        ChangeOnDisk(path, step.change, step.text);
        ActiveViewHost()->Clear();
        if (!view->IsOverwriteMode())
            view->OnEditSwitchOverwrite();
        EXPECT_EQ(m_services.FileWatch().Trigger(path), 1);
        EXPECT_EQ(Text(doc), step.text);
        EXPECT_EQ(view->GetCaretTextPos(), step.caret);
        TextPos start, end;
        view->GetSelectionRange(start, end);
        EXPECT_EQ(start, step.selStart);
        EXPECT_EQ(end, step.caret);
        EXPECT_EQ(view->GetAnchorPos(), step.selStart);
        if (step.topLine >= 0)
            EXPECT_EQ(view->GetFirstVisibleLine(), step.topLine);
        else
            EXPECT_LE(view->GetFirstVisibleLine(), doc->m_buffer.GetLineCount() - 1);
        EXPECT_EQ(linesWith(LinePlainBookmark), step.plain);
        EXPECT_EQ(linesWith(LineDigitBookmark(3)), step.digit3);
        EXPECT_EQ(linesWith(LineDigitBookmark(7)), step.digit7);
        // The new text shows at once: the whole window is repainted.
        const auto& painted = ActiveViewHost()->m_invalidations;
        EXPECT_TRUE(
            std::any_of(painted.begin(), painted.end(), [](const auto& i) { return i.whole; }));
        EXPECT_FALSE(doc->m_buffer.CanUndo()); // the reload cleared the history
        EXPECT_FALSE(view->IsOverwriteMode());
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
}

// Reading the same bytes in the other encoding is no reload: the view and the bookmarks stay.
TEST_F(PerlDocDiskTest, ReopeningInTheOtherEncodingKeepsTheCaretSelectionAndBookmarks)
{
    const std::string path = WriteFile("enc.pl", ManyLines(100, "caf\xC3\xA9 "));
    CPerlDoc* doc = OpenDoc(path);
    ASSERT_NE(doc, nullptr);
    CPerlView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(doc->m_buffer.GetEncoding(), TextEncoding::Utf8);
    view->ScrollVertTo(40, true);
    view->SetSelectionRange(TextPos{1, 50}, TextPos{5, 50});
    view->SetAnchorPos(TextPos{1, 50});
    view->MoveCaretTo(TextPos{5, 50});
    doc->m_buffer.ChangeLineFlag(50, LinePlainBookmark, true, false);
    for (TextEncoding encoding : {TextEncoding::Windows1252, TextEncoding::Utf8})
    {
        ASSERT_TRUE(Click(ID_VIEW_TOGGLE_ENCODING));
        EXPECT_EQ(doc->m_buffer.GetEncoding(), encoding);
        EXPECT_EQ(view->GetCaretTextPos(), (TextPos{5, 50}));
        TextPos start, end;
        view->GetSelectionRange(start, end);
        EXPECT_EQ(start, (TextPos{1, 50}));
        EXPECT_EQ(end, (TextPos{5, 50}));
        EXPECT_EQ(view->GetFirstVisibleLine(), 40);
        EXPECT_EQ(doc->m_buffer.NextBookmarkedLine(0), 50);
        EXPECT_FALSE(doc->IsModified());
    }
}

// The encoding chosen with Reopen is remembered for the file: it opens and reloads that way,
// until another choice; other files are read as their bytes say. The store is a private file
// of the state folder, and one that is no plain file of its own is neither followed nor read.
TEST_F(PerlDocDiskTest, TheEncodingChosenWithReopenIsRememberedForTheFile)
{
    const std::string path = WriteFile("chosen.pl", "my $s = \"caf\xC3\xA9\";\n");
    const std::string other = WriteFile("other.pl", "my $s = \"caf\xC3\xA9\";\n");
    const fs::path store = m_stateDir / "tarnel" / "encodings";
    const auto reopen = [&](const std::string& file)
    {
        if (CPerlDoc* open = ActiveDoc())
            open->OnCloseDocument();
        return OpenDoc(file);
    };
    CPerlDoc* doc = reopen(path);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_buffer.GetEncoding(), TextEncoding::Utf8);
    ASSERT_TRUE(Click(ID_VIEW_TOGGLE_ENCODING));
    EXPECT_EQ((fs::status(store).permissions() & fs::perms::all),
              fs::perms::owner_read | fs::perms::owner_write);

    doc = reopen(path);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_buffer.GetEncoding(), TextEncoding::Windows1252);
    // Another program rewrites it: the reload keeps the choice.
    ChangeOnDisk(path, DiskChange::Rewrite, "my $s = \"\xC3\xA9\xC3\xA9\";\n");
    doc->CheckFileOnDisk();
    EXPECT_EQ(Text(doc), "my $s = \"\xC3\xA9\xC3\xA9\";\n");
    EXPECT_EQ(doc->m_buffer.GetEncoding(), TextEncoding::Windows1252);
    doc = reopen(other);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_buffer.GetEncoding(), TextEncoding::Utf8);

    // Choosing again replaces the choice.
    doc = reopen(path);
    ASSERT_TRUE(Click(ID_VIEW_TOGGLE_ENCODING));
    doc = reopen(path);
    EXPECT_EQ(doc->m_buffer.GetEncoding(), TextEncoding::Utf8);
    ASSERT_TRUE(Click(ID_VIEW_TOGGLE_ENCODING));

    // A store that is a link, a FIFO or holds lines of no meaning is not taken.
    const std::string kept = ReadFile(store.string());
    const fs::path aside = m_dir / "aside";
    fs::rename(store, aside);
    fs::create_symlink(aside, store);
    doc = reopen(path);
    EXPECT_EQ(doc->m_buffer.GetEncoding(), TextEncoding::Utf8);
    fs::remove(store);
    ASSERT_EQ(::mkfifo(store.c_str(), 0600), 0);
    doc = reopen(path); // would wait for a writer if the FIFO were opened for reading plainly
    EXPECT_EQ(doc->m_buffer.GetEncoding(), TextEncoding::Utf8);
    fs::remove(store);
    std::ofstream(store, std::ios::binary) << "latin1\t" << path << "\nwindows-1252\trelative\n"
                                           << kept;
    doc = reopen(path);
    EXPECT_EQ(doc->m_buffer.GetEncoding(), TextEncoding::Windows1252);
}

// A box about one file is open when another file's change is reported: that check waits for
// the box, then runs; no box opens inside another.
class CNestingBoxes final : public IMessageBoxes
{
public:
    int Show(const std::string& text, UINT type) override
    {
        (void)type;
        shown.push_back(text);
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        if (during)
        {
            auto run = std::move(during);
            during = nullptr;
            run();
        }
        --depth;
        return IDNO;
    }
    std::vector<std::string> shown;
    std::function<void()> during;
    int depth = 0;
    int maxDepth = 0;
};

TEST_F(PerlDocDiskTest, AReportDuringABoxWaitsForIt)
{
    CNestingBoxes boxes;
    PlatformServices withBoxes = Services();
    withBoxes.pMessageBoxes = &boxes;
    const CServicesScope scope(withBoxes);
    const std::string a = WriteFile("a.pl", "a\n");
    const std::string b = WriteFile("b.pl", "b\n");
    CPerlDoc* docA = OpenDoc(a);
    CPerlDoc* docB = OpenDoc(b);
    ASSERT_TRUE(docA && docB);
    Type(docA, "#");
    Type(docB, "#");
    ChangeOnDisk(a, DiskChange::Rewrite, "a changed\n");
    boxes.during = [&]
    {
        ChangeOnDisk(b, DiskChange::Rewrite, "b changed\n");
        m_services.FileWatch().Trigger(b);
    };
    m_services.FileWatch().Trigger(a);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.maxDepth, 1);
    EXPECT_NE(boxes.shown[0].find(a), std::string::npos);
    EXPECT_NE(boxes.shown[1].find(b), std::string::npos);
}
} // namespace

namespace
{
TEST_F(PerlDocDiskTest, AReportDuringADeclinedSaveIsAskedAfterIt)
{
    CNestingBoxes boxes;
    PlatformServices withBoxes = Services();
    withBoxes.pMessageBoxes = &boxes;
    const CServicesScope scope(withBoxes);
    const std::string a = WriteFile("a.pl", "a\n");
    CPerlDoc* doc = OpenDoc(a);
    ASSERT_NE(doc, nullptr);
    Type(doc, "#");
    ChangeOnDisk(a, DiskChange::Replace, "a changed\n");
    boxes.during = [&] { m_services.FileWatch().Trigger(a); };
    EXPECT_FALSE(doc->DoFileSave());
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.maxDepth, 1);
    EXPECT_NE(boxes.shown[0].find("Save anyway"), std::string::npos);
    EXPECT_NE(boxes.shown[1].find("Reload it"), std::string::npos);
    EXPECT_EQ(ReadFile(a), "a changed\n");
    EXPECT_TRUE(doc->IsModified());
}
} // namespace
