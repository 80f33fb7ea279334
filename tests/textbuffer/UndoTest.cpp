/*
 * Drives the undo history of a text buffer through edits and checks the text, caret, action names,
 * modified state and record count that follow. An edit made outside an open group forms a group of
 * its own, and one Undo or Redo moves across a whole group, however many records it holds. The
 * small helpers make such edits or read the name of the next step. The UndoSaved fixture keeps a
 * copy of the text last saved, so the buffer's modified flag can be compared with the text itself
 * after each step.
 */
#include "textbuffer/TextBuffer.h"

#include "BufferTestSupport.h"

using Lines = std::vector<std::string>;

namespace
{
// Types one character as the editing view does: merging with the group before, except for
// a space.
void Type(CTextBuffer& b, ITextBufferListener* view, TextPos& caret, char c)
{
    b.OpenUndoGroup(c != ' ');
    const char text[2] = {c, 0};
    int endLine, endChar;
    ASSERT_TRUE(b.InsertText(view, caret.y, caret.x, text, endLine, endChar, EditTyping));
    // TextPos takes the column first, while InsertText takes and gives back the line first, so the
    // two swap places here.
    caret = TextPos(endChar, endLine);
    b.CloseUndoGroup(view);
}

std::string UndoText(const CTextBuffer& b)
{
    std::string s;
    b.UndoActionText(s);
    return s;
}

std::string RedoText(const CTextBuffer& b)
{
    std::string s;
    b.RedoActionText(s);
    return s;
}

// Returns void because ASSERT_TRUE needs it; a failed insert ends this helper, not the test that
// called it.
void Insert(CTextBuffer& b, TextPos at, const char* text, EditAction action = EditUnknown)
{
    int endLine, endChar;
    ASSERT_TRUE(b.InsertText(nullptr, at.y, at.x, text, endLine, endChar, action));
}
} // namespace

TEST(Undo, InsertAndDeleteRevertAndReapplyWithTheCaretWhereTheySay)
{
    CTestBuffer b;
    b.SetLines({"abcd", "efgh"});
    CRecordingView view(&b);
    b.AttachView(&view);
    int endLine, endChar;
    ASSERT_TRUE(b.InsertText(&view, 0, 2, "XY\r\nZ", endLine, endChar, EditPaste));
    EXPECT_EQ(LinesOf(b), (Lines{"abXY", "Zcd", "efgh"}));
    ASSERT_EQ(b.GetUndoRecordCount(), 1);
    // The text holds a line break, yet it makes a single record, which also starts its group.
    EXPECT_EQ(b.GetUndoRecord(0).m_dwFlags, UndoInsertRecord | UndoGroupStart);
    EXPECT_EQ(UndoText(b), "Paste");

    // Undo of a deletion spanning lines puts them back, caret at the end of the text.
    ASSERT_TRUE(b.DeleteText(&view, 0, 1, 2, 2, EditDeleteSelection));
    EXPECT_EQ(LinesOf(b), (Lines{"agh"}));
    // Cleared so that the count below covers the Undo alone.
    view.m_events.clear();
    TextPos caret;
    ASSERT_TRUE(b.Undo(caret));
    EXPECT_EQ(LinesOf(b), (Lines{"abXY", "Zcd", "efgh"}));
    EXPECT_EQ(caret, TextPos(2, 2));
    ASSERT_EQ(view.m_events.size(), 1u);
    // Undo is not told which view asked for it, so the event names no source, even though this
    // view made the edit.
    EXPECT_EQ(view.m_events[0].source, nullptr);
    // The text grows from one line back to three, hence the line count flag besides the widths.
    EXPECT_EQ(view.m_events[0].flags, UpdateWidths | UpdateLineCount);
    EXPECT_EQ(RedoText(b), "Delete Selection");

    ASSERT_TRUE(b.Redo(caret));
    EXPECT_EQ(LinesOf(b), (Lines{"agh"}));
    EXPECT_EQ(caret, TextPos(1, 0));
    ASSERT_TRUE(b.Undo(caret));
    ASSERT_TRUE(b.Undo(caret));
    EXPECT_EQ(LinesOf(b), (Lines{"abcd", "efgh"}));
    EXPECT_EQ(caret, TextPos(2, 0));
    EXPECT_FALSE(b.CanUndo());
    EXPECT_FALSE(b.Undo(caret));
    ASSERT_TRUE(b.Redo(caret));
    EXPECT_EQ(caret, TextPos(1, 1));
    EXPECT_TRUE(b.CheckInvariants());
    b.DetachView(&view);
}

TEST(Undo, TypedWordsFormGroupsThatStartAtSpaces)
{
    CTestBuffer b;
    b.SetLines({""});
    Insert(b, TextPos(0, 0), "w", EditPaste); // the group recorded before a
    TextPos caret(1, 0);
    // The letters a and b merge into the paste, the space opens a second group, and c and d merge
    // into that one. The history is therefore "wab" and " cd", and the first Undo removes three
    // characters.
    for (char c : std::string("ab cd"))
        Type(b, nullptr, caret, c);
    EXPECT_EQ(LinesOf(b), Lines{"wab cd"});
    EXPECT_EQ(UndoText(b), "Typing");
    TextPos at;
    ASSERT_TRUE(b.Undo(at));
    EXPECT_EQ(LinesOf(b), Lines{"wab"});
    EXPECT_EQ(at, TextPos(3, 0));
    EXPECT_EQ(UndoText(b), "Paste"); // a and b merged into the paste
    ASSERT_TRUE(b.Undo(at));
    EXPECT_EQ(LinesOf(b), Lines{""});
    EXPECT_FALSE(b.CanUndo());
}

TEST(Undo, ActionTextIsTheFirstRecordOfTheGroup)
{
    CTestBuffer b;
    b.SetLines({"hello"});
    CRecordingView view(&b);
    // Typing a space over a selection: the deletion opens the group.
    b.OpenUndoGroup(false);
    ASSERT_TRUE(b.DeleteText(&view, 0, 1, 0, 4, EditDeleteSelection));
    int endLine, endChar;
    ASSERT_TRUE(b.InsertText(&view, 0, 1, " ", endLine, endChar, EditTyping));
    b.CloseUndoGroup(&view);
    EXPECT_EQ(UndoText(b), "Delete Selection");
    ASSERT_EQ(view.m_closed.size(), 1u);
    // The close call reports the typed space, the last record, while the undo name comes from the
    // deletion, the first.
    EXPECT_EQ(view.m_closed[0], std::make_pair(EditTyping, std::string(" ")));

    std::string s;
    // The comparison is exact, capitals included: "Drag And Drop" but "Tabs to Spaces".
    const std::pair<EditAction, const char*> names[] = {
        {EditUnknown, "Unknown"},
        {EditPaste, "Paste"},
        {EditDeleteSelection, "Delete Selection"},
        {EditCut, "Cut"},
        {EditTyping, "Typing"},
        {EditBackspace, "Backspace"},
        {EditIndent, "Indent"},
        {EditDragDrop, "Drag And Drop"},
        {EditReplace, "Replace"},
        {EditDelete, "Delete"},
        {EditAutoIndent, "Auto Indent"},
        {EditComment, "Comment"},
        {EditUncomment, "Uncomment"},
        {EditDuplicateLines, "Duplicate Lines"},
        {EditMoveLines, "Move Lines"},
        {EditDeleteLines, "Delete Lines"},
        {EditJoinLines, "Join Lines"},
        {EditDeleteWord, "Delete Word"},
        {EditUpperCase, "Upper Case"},
        {EditLowerCase, "Lower Case"},
        {EditTrimSpaces, "Trim Trailing Spaces"},
        {EditTabsToSpaces, "Tabs to Spaces"},
        {EditSpacesToTabs, "Spaces to Tabs"},
        {EditCompleteWord, "Complete Word"},
    };
    for (const auto& [action, text] : names)
    {
        ASSERT_TRUE(b.DescribeAction(action, s));
        EXPECT_EQ(s, text);
    }
    s = "kept";
    // This relies on EditCompleteWord being the last action. An action added after it needs a row
    // in the table above and a new bound here.
    EXPECT_FALSE(b.DescribeAction(static_cast<EditAction>(EditCompleteWord + 1), s));
    EXPECT_FALSE(b.DescribeAction(static_cast<EditAction>(-1), s));
    EXPECT_EQ(s, "kept");

    // An unknown action leaves the description empty.
    b.PushUndoRecord(true, TextPos(0, 0), TextPos(0, 0), "", static_cast<EditAction>(42));
    EXPECT_EQ(UndoText(b), "");
}

TEST(Undo, ClosingAGroupTellsOnlyANonNullSource)
{
    CTestBuffer b;
    b.SetLines({"    x"});
    // An auto-indenting view: after Enter it inserts the indentation as a group of its own.
    struct CIndentingView : CRecordingView
    {
        using CRecordingView::CRecordingView;
        // Runs inside CloseUndoGroup and edits the buffer from there. The group being closed must
        // already be finished by then, or the indentation would join the Enter and one Undo would
        // take back both.
        void OnEditGroupClosed(EditAction action, const char* text) override
        {
            CRecordingView::OnEditGroupClosed(action, text);
            if (action == EditTyping && std::string(text) == "\r\n")
            {
                int endLine, endChar;
                // With a null source the insertion does not call back into this view, so m_closed
                // still has one entry afterwards.
                m_pBuffer->InsertText(nullptr, 1, 0, "    ", endLine, endChar, EditAutoIndent);
            }
        }
    } view(&b);
    b.OpenUndoGroup(false);
    int endLine, endChar;
    ASSERT_TRUE(b.InsertText(&view, 0, 5, "\r\n", endLine, endChar, EditTyping));
    b.CloseUndoGroup(&view);
    EXPECT_EQ(LinesOf(b), (Lines{"    x", "    "}));
    ASSERT_EQ(view.m_closed.size(), 1u);
    EXPECT_EQ(UndoText(b), "Auto Indent");
    TextPos caret;
    ASSERT_TRUE(b.Undo(caret));
    EXPECT_EQ(LinesOf(b), (Lines{"    x", ""}));
    EXPECT_EQ(UndoText(b), "Typing");
    ASSERT_TRUE(b.Undo(caret));
    EXPECT_EQ(LinesOf(b), (Lines{"    x"}));

    // Null source: no call, and the next merging record joins the same group.
    b.OpenUndoGroup(false);
    ASSERT_TRUE(b.InsertText(nullptr, 0, 0, "a", endLine, endChar, EditTyping));
    b.CloseUndoGroup(nullptr);
    b.OpenUndoGroup(true);
    ASSERT_TRUE(b.InsertText(nullptr, 0, 1, "b", endLine, endChar, EditTyping));
    b.CloseUndoGroup(nullptr);
    EXPECT_EQ(view.m_closed.size(), 1u);
    // Both characters go in one step, as "b" was opened as a merging group and joined "a".
    ASSERT_TRUE(b.Undo(caret));
    EXPECT_EQ(LinesOf(b), (Lines{"    x"}));
}

TEST(Undo, ANewChangeDiscardsTheRedoHistory)
{
    CTestBuffer b;
    b.SetLines({""});
    Insert(b, TextPos(0, 0), "a");
    Insert(b, TextPos(1, 0), "b");
    TextPos caret;
    ASSERT_TRUE(b.Undo(caret));
    EXPECT_TRUE(b.CanRedo());
    Insert(b, TextPos(1, 0), "c");
    EXPECT_FALSE(b.CanRedo());
    // The records are "a" and "c"; the undone "b" was dropped when "c" came in, otherwise there
    // would be three.
    EXPECT_EQ(b.GetUndoRecordCount(), 2);
    EXPECT_EQ(LinesOf(b), Lines{"ac"});
}

TEST(Undo, ModifiedFollowsTheSavedPosition)
{
    CScratchFolder dir;
    CTestBuffer b;
    b.SetLines({""});
    Insert(b, TextPos(0, 0), "a");
    Insert(b, TextPos(1, 0), "b");
    ASSERT_TRUE(b.SaveFile(dir.Path("f").c_str()));
    EXPECT_FALSE(b.IsModified());
    TextPos caret;
    ASSERT_TRUE(b.Undo(caret));
    EXPECT_TRUE(b.IsModified());
    ASSERT_TRUE(b.Redo(caret));
    EXPECT_FALSE(b.IsModified());
    Insert(b, TextPos(2, 0), "c");
    EXPECT_TRUE(b.IsModified());
    ASSERT_TRUE(b.Undo(caret));
    EXPECT_FALSE(b.IsModified());

    // Saving without clearing leaves the state alone.
    Insert(b, TextPos(2, 0), "d");
    ASSERT_TRUE(b.SaveFile(dir.Path("g").c_str(), CrlfDetect, false));
    EXPECT_TRUE(b.IsModified());
    ASSERT_TRUE(b.Undo(caret));
    // The save to "g" wrote "abd" but left the saved mark at "ab", so it is undoing "d" that makes
    // the buffer unmodified.
    EXPECT_FALSE(b.IsModified());
}

// The history's view of "modified" must match the text, whatever was dropped or discarded.
class UndoSaved : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_b.SetLines({""});
        // Small enough that a fourth one-record group pushes out the first.
        m_b.SetUndoLimit(3);
    }
    void Add(const char* s) { Insert(m_b, TextPos(m_b.GetLineLength(0), 0), s); }
    void Save()
    {
        ASSERT_TRUE(m_b.SaveFile(m_dir.Path("f").c_str()));
        // Reached only when the save succeeded, so m_saved holds text that was really written.
        m_saved = LinesOf(m_b);
    }
    // Compares the flag with the text, not with a position in the history. Call Save first: until
    // then m_saved has no lines at all and differs even from an empty text, which has one.
    void ExpectExact()
    {
        EXPECT_EQ(m_b.IsModified(), LinesOf(m_b) != m_saved) << LinesOf(m_b)[0];
        EXPECT_TRUE(m_b.CheckInvariants());
    }
    CScratchFolder m_dir;
    CTestBuffer m_b;
    Lines m_saved;
    TextPos m_caret;
};

TEST_F(UndoSaved, StateDroppedAtTheLimitCountsAsModified)
{
    Save(); // the empty text
    for (const char* s : {"a", "b", "c", "d"})
        Add(s);
    EXPECT_EQ(m_b.GetUndoRecordCount(), 3);
    // -1 means that no point in the history gives the saved text any more: the empty text lay
    // before "a", whose record is gone.
    EXPECT_EQ(m_b.GetSavedPosition(), -1);
    while (m_b.CanUndo())
    {
        ASSERT_TRUE(m_b.Undo(m_caret));
        ExpectExact();
    }
    EXPECT_EQ(LinesOf(m_b), Lines{"a"});
    EXPECT_TRUE(m_b.IsModified());
}

TEST_F(UndoSaved, SavedStateShiftsWithTheDroppedGroup)
{
    Add("a");
    Add("b");
    Save();
    Add("c");
    Add("d"); // drops "a"; the saved text is now one step from the start
    // The save came after two groups, at position 2; dropping one in front of it leaves 1.
    EXPECT_EQ(m_b.GetSavedPosition(), 1);
    // Undoing "d" and "c" passes through the saved "ab", where the flag must clear, and undoing
    // "b" must set it again. The Redo loop crosses the same point from the other side.
    while (m_b.CanUndo())
    {
        ASSERT_TRUE(m_b.Undo(m_caret));
        ExpectExact();
    }
    while (m_b.CanRedo())
    {
        ASSERT_TRUE(m_b.Redo(m_caret));
        ExpectExact();
    }
}

TEST_F(UndoSaved, SavedStateInDiscardedRedoRecordsCountsAsModified)
{
    m_b.SetUndoLimit(1024);
    Add("a");
    Add("b");
    Save(); // "ab"
    ASSERT_TRUE(m_b.Undo(m_caret));
    ASSERT_TRUE(m_b.Undo(m_caret));
    Add("x"); // discards the saved state
    Add("y"); // back at the saved position's index, with other text
    // The position is 2 again, as at the save, but the text is "xy" and not "ab", so comparing
    // positions alone would give the wrong answer.
    ExpectExact();
    EXPECT_TRUE(m_b.IsModified());
    ASSERT_TRUE(m_b.Undo(m_caret));
    ExpectExact();
    ASSERT_TRUE(m_b.Redo(m_caret));
    ExpectExact();
}

TEST_F(UndoSaved, ChangeMadeOutsideTheHistoryCountsAsModified)
{
    m_b.SetUndoLimit(1024);
    Add("a");
    Save();
    int endLine, endChar;
    // Changes the text without adding a record, so the position stays at the saved one while the
    // text becomes "za".
    ASSERT_TRUE(m_b.InsertTextNoUndo(nullptr, 0, 0, "z", endLine, endChar));
    Add("b");
    ASSERT_TRUE(m_b.Undo(m_caret));
    // Undo takes back "b" only and returns to position 1, where the save was made, yet the "z" is
    // still there.
    EXPECT_EQ(LinesOf(m_b), Lines{"za"});
    ExpectExact();
}

TEST(Undo, LimitDropsExactlyTheOldestGroup)
{
    CTestBuffer b;
    b.SetLines({""});
    b.SetUndoLimit(6);
    b.OpenUndoGroup(false);
    for (const char* s : {"a", "b", "c"})
        Insert(b, TextPos(b.GetLineLength(0), 0), s, EditIndent);
    b.CloseUndoGroup(nullptr);
    for (const char* s : {"d", "e", "f"})
        Insert(b, TextPos(b.GetLineLength(0), 0), s, EditTyping);
    EXPECT_EQ(b.GetUndoRecordCount(), 6);
    Insert(b, TextPos(6, 0), "g", EditPaste); // drops the three-record group
    // The seventh record exceeds the limit of 6, and groups are dropped whole: 7 - 3 = 4, not 6.
    EXPECT_EQ(b.GetUndoRecordCount(), 4);
    EXPECT_TRUE(b.GetUndoRecord(0).m_dwFlags & UndoGroupStart);
    EXPECT_EQ(b.GetUndoRecord(0).m_strText, "d");
    TextPos caret;
    while (b.CanUndo())
        ASSERT_TRUE(b.Undo(caret));
    // Dropping a group forgets how to undo it but leaves its text in place.
    EXPECT_EQ(LinesOf(b), Lines{"abc"});
    EXPECT_TRUE(b.CheckInvariants());
}

TEST(Undo, AGroupLongerThanTheLimitIsKeptWhole)
{
    CTestBuffer b;
    b.SetLines({""});
    b.SetUndoLimit(4);
    Insert(b, TextPos(0, 0), "<", EditPaste);
    b.OpenUndoGroup(false);
    for (const char* s : {"1", "2", "3", "4", "5", "6"})
    {
        Insert(b, TextPos(b.GetLineLength(0), 0), s, EditIndent);
        // Checked after each insertion, while the group is still open and growing past the limit.
        EXPECT_TRUE(b.CheckInvariants());
    }
    CRecordingView view(&b);
    b.CloseUndoGroup(&view);
    // The group before it went to make room; the long group itself stays whole.
    EXPECT_EQ(b.GetUndoRecordCount(), 6);
    EXPECT_TRUE(b.GetUndoRecord(0).m_dwFlags & UndoGroupStart);
    EXPECT_EQ(UndoText(b), "Indent");

    // One Undo takes back all of it, and Redo brings it all back.
    TextPos caret;
    ASSERT_TRUE(b.Undo(caret));
    // The "<" can no longer be undone, since its group was dropped to make room.
    EXPECT_EQ(LinesOf(b), Lines{"<"});
    EXPECT_FALSE(b.CanUndo());
    EXPECT_EQ(RedoText(b), "Indent");
    ASSERT_TRUE(b.Redo(caret));
    EXPECT_EQ(LinesOf(b), Lines{"<123456"});
    EXPECT_FALSE(b.CanRedo());
    EXPECT_TRUE(b.CheckInvariants());

    // A new group still drops the old one whole.
    Insert(b, TextPos(7, 0), "!", EditPaste);
    // Seven records are over the limit of 4, and the oldest group holds six of them, so only the
    // new one is left.
    EXPECT_EQ(b.GetUndoRecordCount(), 1);
    EXPECT_EQ(UndoText(b), "Paste");
}

TEST(Undo, DeletedLinesComeBackByteForByte)
{
    // Lines holding NUL and CR bytes, as a file can bring them.
    CTestBuffer b;
    // S takes a length so that NUL bytes are kept. The fourth line has "\r\n" within it: putting
    // the deleted text back by splitting it at line breaks would give more than these five lines.
    const Lines lines = {S("a\0b\r", 4), "\r", S("\0", 1), "x\r\r\ny", "end"};
    b.SetLines(lines);
    ASSERT_TRUE(b.DeleteText(nullptr, 0, 1, 4, 1, EditCut));
    EXPECT_EQ(LinesOf(b), Lines{"and"});
    TextPos caret;
    ASSERT_TRUE(b.Undo(caret));
    EXPECT_EQ(LinesOf(b), lines);
    EXPECT_EQ(caret, TextPos(1, 4));
    // A second round shows that the record still holds the exact lines after being used once.
    ASSERT_TRUE(b.Redo(caret));
    ASSERT_TRUE(b.Undo(caret));
    EXPECT_EQ(LinesOf(b), lines);

    // Four bytes are the whole first line, NUL and CR included, so this covers a deletion within
    // one line.
    ASSERT_TRUE(b.DeleteText(nullptr, 0, 0, 0, 4, EditDelete));
    ASSERT_TRUE(b.Undo(caret));
    EXPECT_EQ(LinesOf(b), lines);
    EXPECT_TRUE(b.CheckInvariants());
}
