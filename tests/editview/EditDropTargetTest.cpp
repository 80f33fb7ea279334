// Dragging text out of a view and dropping text in, through the headless drag service: the
// drag starts from a press inside the selection and a move, the test's script stands in for
// the platform's drag loop, and drops reach the view's registered target.

#include <string>

#include "../textview/ViewHarness.h"
#include "MarkedEditHarness.h"
#include "perl/PerlView.h"
#include "platform/PlatformServices.h"

namespace
{
class EditDropTargetTest : public CMarkedEditFixture
{
protected:
    // A client point inside the cell of the character at p.
    CPoint PointAt(TextPos p)
    {
        const CPoint pt = ActiveView()->TextPosToPoint(p);
        return CPoint(pt.x + 1, pt.y + 1);
    }

    static CPoint Beside(CPoint pt) { return CPoint(pt.x + 6, pt.y); }

    // Presses inside the selection at `from` and moves: the drag the view then starts drops
    // at `to` with the keys given, unless `to` is null (the drag is cancelled).
    void DragSelection(TextPos from, const TextPos* to, DWORD keys = 0)
    {
        CPerlView* view = ActiveView();
        m_dragDrop.m_script =
            [this, view, to, keys](const CMemoryDataObject& data, DROPEFFECT allowed)
        {
            if (!to)
                return DROPEFFECT_NONE;
            CMemoryDataObject copy(data.Text());
            return m_dragDrop.DropOn(view, copy, keys, PointAt(*to), allowed);
        };
        CHeadlessWindowHost* host = ActiveViewHost();
        host->MouseDown(PointAt(from));
        host->MouseMove(Beside(PointAt(from)));
        host->MouseUp(Beside(PointAt(from)));
        m_dragDrop.m_script = nullptr;
        RunIdle();
    }
};

TEST_F(EditDropTargetTest, MovingAWordIsOneUndoGroup)
{
    struct Row
    {
        const char* before;
        TextPos to;
        DWORD keys;
        const char* after;
    };
    const Row rows[] = {
        // Two lines down: the word moves, selected at its new place.
        {"my [$x|] = 1;\nfoo();\nbar();", TextPos(3, 2), 0, "my  = 1;\nfoo();\nbar[$x|]();"},
        // Back before itself: the inserted copy shifts the dragged range, which still goes.
        {"a b [word|]", TextPos(0, 0), 0, "[word|]a b "},
        // With Ctrl held it is a copy.
        {"my [$x|] = 1;\nfoo();", TextPos(0, 1), MK_CONTROL, "my $x = 1;\n[$x|]foo();"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.before);
        ASSERT_NE(OpenMarked(row.before), nullptr);
        TextPos s, e;
        ActiveView()->GetOrderedSelection(s, e);
        DragSelection(s, &row.to, row.keys);
        ASSERT_EQ(m_dragDrop.m_started.size(), 1u);
        EXPECT_EQ(m_dragDrop.m_started.back().allowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
        EXPECT_EQ(Marked(), NormalizeMarkedText(row.after));
        EXPECT_EQ(UndoDescription(), "Drag And Drop");
        Apply(Keys("Ctrl+Z"));
        CPerlView* view = ActiveView();
        const int last = view->GetLineCount() - 1;
        std::string text;
        view->GetText(TextPos(0, 0), TextPos(view->GetLineLength(last), last), text);
        MarkedText m;
        ParseMarkedText(row.before, m);
        std::string original;
        for (std::size_t i = 0; i < m.lines.size(); ++i)
            original += (i ? "\r\n" : "") + m.lines[i];
        EXPECT_EQ(text, original);
        EXPECT_FALSE(ActiveDoc()->GetBuffer()->CanUndo());
        m_dragDrop.m_started.clear();
        CloseAll();
    }
}

TEST_F(EditDropTargetTest, ADropOntoTheDraggedTextChangesNothing)
{
    ASSERT_NE(OpenMarked("my [$long|] = 1;"), nullptr);
    const TextPos inside(5, 0);
    DragSelection(TextPos(3, 0), &inside);
    EXPECT_EQ(m_dragDrop.m_started.size(), 1u);
    EXPECT_EQ(Marked(), "my $l|ong = 1;");
    EXPECT_FALSE(ActiveDoc()->GetBuffer()->CanUndo());
    EXPECT_FALSE(ActiveDoc()->IsModified());
    CloseAll();
}

TEST_F(EditDropTargetTest, ACancelledDragChangesNothingAndRepeatsNoIndentation)
{
    // The last group typed a line break; a drag that records nothing must not indent again.
    ASSERT_NE(OpenMarked("  a\nb|"), nullptr);
    Apply({Type("\n"), Key("Up"), Key("Shift+Right")});
    EXPECT_EQ(Marked(), "  a\n[b|]\n");
    DragSelection(TextPos(0, 1), nullptr);
    EXPECT_EQ(Marked(), "  a\n[b|]\n");
    ASSERT_EQ(m_dragDrop.m_started.size(), 1u);
    EXPECT_EQ(m_dragDrop.m_started[0].text, "b");
    EXPECT_EQ(UndoDescription(), "Typing");
    CloseAll();
}

TEST_F(EditDropTargetTest, TextFromElsewhereIsDroppedSelectedAsItsOwnGroup)
{
    CPerlView* view = OpenMarked("ab|cd");
    ASSERT_NE(view, nullptr);
    ASSERT_NE(m_dragDrop.TargetOf(view), nullptr);
    CMemoryDataObject data("x\r\ny");
    EXPECT_EQ(m_dragDrop.DropOn(view, data, 0, PointAt(TextPos(1, 0))), DROPEFFECT_MOVE);
    EXPECT_EQ(Marked(), "a[x\ny|]bcd");
    ExpectUndoSteps({{"Drag And Drop", "a|bcd"}}, "foreign drop");
    // A source that allows only copying gets a copy.
    CMemoryDataObject more("z");
    EXPECT_EQ(m_dragDrop.DropOn(view, more, 0, PointAt(TextPos(0, 0)), DROPEFFECT_COPY),
              DROPEFFECT_COPY);
    CloseAll();
}

TEST_F(EditDropTargetTest, TheDropCaretIsGreyAndTheCaretComesBack)
{
    CPerlView* view = OpenMarked("abc|def\nxyz");
    ASSERT_NE(view, nullptr);
    CHeadlessWindowHost* host = ActiveViewHost();
    host->Focus(true);
    CMemoryDataObject data("q");
    EXPECT_EQ(m_dragDrop.Enter(view, data, 0, PointAt(TextPos(1, 1))), DROPEFFECT_MOVE);
    EXPECT_TRUE(view->IsDropCaretShown());
    EXPECT_EQ(view->GetDropCaretPos(), TextPos(1, 1));
    EXPECT_TRUE(host->m_bCaretGray);
    EXPECT_EQ(host->m_caret.Size(), CSize(2, view->GetRowHeight()));
    EXPECT_TRUE(host->m_caret.IsVisible());
    EXPECT_EQ(host->m_caret.Pos(), view->TextPosToPoint(TextPos(1, 1)));
    EXPECT_EQ(m_dragDrop.Over(view, MK_CONTROL, PointAt(TextPos(2, 0))), DROPEFFECT_COPY);
    EXPECT_EQ(view->GetDropCaretPos(), TextPos(2, 0));
    m_dragDrop.Leave(view);
    EXPECT_FALSE(view->IsDropCaretShown());
    EXPECT_FALSE(host->m_bCaretGray);
    EXPECT_EQ(view->GetCaretTextPos(), TextPos(3, 0));
    EXPECT_EQ(host->m_caret.Pos(), view->TextPosToPoint(TextPos(3, 0)));
    EXPECT_TRUE(host->m_caret.IsVisible());

    // A drop position scrolled out to the left shows no caret until the pointer is back over
    // the visible columns.
    view->ScrollHorzTo(4, true);
    ASSERT_EQ(view->GetLeftColumn(), 4);
    const CPoint overLine0(view->TextAreaLeft() + 9, 1);
    const CPoint overLine1(view->TextAreaLeft() + 9, 17);
    m_dragDrop.Enter(view, data, 0, overLine0);
    EXPECT_TRUE(host->m_caret.IsVisible());
    m_dragDrop.Over(view, 0, overLine1);
    EXPECT_EQ(view->GetDropCaretPos(), TextPos(3, 1));
    EXPECT_TRUE(view->IsDropCaretShown());
    EXPECT_FALSE(host->m_caret.IsVisible());
    m_dragDrop.Over(view, 0, overLine0);
    EXPECT_EQ(view->GetDropCaretPos(), TextPos(5, 0));
    EXPECT_TRUE(host->m_caret.IsVisible());
    m_dragDrop.Leave(view);
    CloseAll();
}

TEST_F(EditDropTargetTest, RestingNearAnEdgeScrollsOneStepAtATime)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += std::string(i ? "\n" : "") + "line " + std::to_string(i) + std::string(150, 'x');
    CPerlView* view = OpenMarked("|" + text);
    ASSERT_NE(view, nullptr);
    view->ScrollVertTo(3, true);
    CMemoryDataObject data("q");
    const CRect client = ActiveViewHost()->GetClientRect();
    // Top zone: one line per call, until the first line shows.
    m_dragDrop.Enter(view, data, 0, CPoint(100, 4));
    EXPECT_EQ(view->GetFirstVisibleLine(), 3);
    for (int expected : {2, 1, 0, 0})
    {
        m_dragDrop.ScrollTick(view);
        EXPECT_EQ(view->GetFirstVisibleLine(), expected);
    }
    EXPECT_TRUE(view->IsDropCaretShown());
    // Just outside the zone nothing scrolls.
    m_dragDrop.Over(view, 0, CPoint(100, 5));
    m_dragDrop.Over(view, 0, CPoint(100, client.bottom - 6));
    EXPECT_EQ(view->GetFirstVisibleLine(), 0);
    m_dragDrop.Over(view, 0, CPoint(100, client.bottom - 5));
    EXPECT_EQ(view->GetFirstVisibleLine(), 1);
    // Right zone, then the left one, which covers the margin and five pixels after it.
    m_dragDrop.Over(view, 0, CPoint(client.right - 5, 100));
    EXPECT_EQ(view->GetLeftColumn(), 1);
    m_dragDrop.Over(view, 0, CPoint(view->MarginWidth() + 4, 100));
    EXPECT_EQ(view->GetLeftColumn(), 0);
    m_dragDrop.Over(view, 0, CPoint(client.right - 5, 100));
    m_dragDrop.Over(view, 0, CPoint(view->MarginWidth() + 5, 100));
    EXPECT_EQ(view->GetLeftColumn(), 1);
    m_dragDrop.Leave(view);
    CloseAll();
}

TEST_F(EditDropTargetTest, AReadOnlyTextTakesNoDropAndFilesOpenAsDocuments)
{
    CPerlView* view = OpenMarked("ab|cd");
    ASSERT_NE(view, nullptr);
    ActiveDoc()->GetBuffer()->SetReadOnly(true);
    CMemoryDataObject data("q");
    m_dragDrop.Enter(view, data, 0, PointAt(TextPos(1, 0)));
    EXPECT_EQ(m_dragDrop.Over(view, 0, PointAt(TextPos(1, 0))), DROPEFFECT_NONE);
    EXPECT_FALSE(view->IsDropCaretShown());
    EXPECT_FALSE(m_dragDrop.Drop(view));
    EXPECT_EQ(Marked(), "ab|cd");

    // Files from a file manager open, read-only text or not; nothing is inserted.
    const std::string path = WriteFile("dropped.pl", "print 1;\n");
    CMemoryDataObject files("/not/this/text");
    files.SetFiles({path});
    EXPECT_EQ(m_dragDrop.DropOn(view, files, 0, PointAt(TextPos(1, 0))), DROPEFFECT_COPY);
    EXPECT_EQ(Marked(), "ab|cd");
    RunDeferred();
    RunIdle();
    ASSERT_EQ(Template().GetDocuments().size(), 2u);
    EXPECT_EQ(ActiveDoc()->GetPathName(), path);
    CloseAll();
}

TEST(TextViewDragSource, APlainTextViewOffersCopyOnly)
{
    CHeadlessDragDrop dragDrop;
    PlatformServices mine = Services();
    mine.pDragDrop = &dragDrop;
    const CServicesScope installed(mine);
    {
        CViewHarness<> h("alpha beta");
        h.view.SetSelectionRange(TextPos(0, 0), TextPos(5, 0));
        dragDrop.m_script = [](const CMemoryDataObject&, DROPEFFECT allowed) { return allowed; };
        h.host.MouseDown(CPoint(30, 5));
        h.host.MouseMove(CPoint(40, 5));
        h.host.MouseUp(CPoint(40, 5));
        ASSERT_EQ(dragDrop.m_started.size(), 1u);
        EXPECT_EQ(dragDrop.m_started[0].allowed, DROPEFFECT_COPY);
        EXPECT_EQ(dragDrop.m_started[0].text, "alpha");
        // A copy leaves the text as it was.
        std::string text;
        h.view.GetText(TextPos(0, 0), TextPos(10, 0), text);
        EXPECT_EQ(text, "alpha beta");
        EXPECT_FALSE(h.view.IsDraggingOut());
    }
}
} // namespace
