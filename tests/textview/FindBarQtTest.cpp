// The find bar in the Qt host on the offscreen platform: it opens below the view's window in
// the frame's column, typing in its field searches, its keys (Enter, Shift+Enter, Alt+X,
// Escape) do what the bar says, and the field turns red when nothing matches.

#include <memory>
#include <string>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "../platform/qt/QtTestApp.h"
#include "editview/EditView.h"
#include "platform/qt/QtFindBar.h"
#include "platform/qt/QtViewHost.h"
#include "textbuffer/TextBuffer.h"
#include "textview/FindBar.h"

namespace
{
class CFindBarView final : public CEditView
{
public:
    explicit CFindBarView(CTextBuffer* buffer) : m_pDocBuffer(buffer) {}
    CTextBuffer* FindTextBuffer() override { return m_pDocBuffer; }
    using CTextView::OnEditFindBar;

private:
    CTextBuffer* m_pDocBuffer;
};

class FindBarQtTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_buffer.CreateEmpty(CrlfDos);
        const std::string text = "my $a = 1;\r\nmy $bb = 22;\r\nprint $a;";
        int endLine = 0;
        int endChar = 0;
        m_buffer.InsertText(nullptr, 0, 0, text.data(), text.size(), endLine, endChar, EditPaste);
        m_pFrame = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(m_pFrame.get());
        m_pHost = new CQtViewHost(&m_view, m_pFrame.get());
        column->addWidget(m_pHost);
        m_pFrame->resize(500, 300);
        m_pFrame->show();
        m_view.OnInitialUpdate();
        QCoreApplication::processEvents();
    }
    void TearDown() override { m_pFrame.reset(); }

    CQtFindBar* Bar() { return m_pFrame->findChild<CQtFindBar*>("FindBar"); }
    std::string Status()
    {
        return Bar()->findChild<QLabel*>("FindBarStatus")->text().toStdString();
    }
    std::string Selected()
    {
        TextPos start, end;
        m_view.GetOrderedSelection(start, end);
        std::string text;
        m_view.GetText(start, end, text);
        return text;
    }

    CQtAppReady m_qt;
    CServicesScope m_installed{WithQtGraphics()};
    CTextBuffer m_buffer;
    CFindBarView m_view{&m_buffer};
    std::unique_ptr<QWidget> m_pFrame;
    CQtViewHost* m_pHost = nullptr;
};

TEST_F(FindBarQtTest, FieldKeysAndColours)
{
    m_view.OnEditFindBar();
    ASSERT_NE(Bar(), nullptr);
    EXPECT_TRUE(Bar()->isVisible());
    // Below the view's window, in the same column.
    EXPECT_GE(Bar()->geometry().top(), m_pHost->geometry().bottom());
    QLineEdit* field = Bar()->Field();

    QTest::keyClicks(field, "$a");
    EXPECT_EQ(Selected(), "$a");
    EXPECT_EQ(Status(), "1 of 2");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(m_view.GetCaretTextPos(), TextPos(8, 2));
    EXPECT_EQ(Status(), "2 of 2");
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(m_view.GetCaretTextPos(), TextPos(5, 0));

    // Alt+X: the same text as a pattern; "$a" is then "a" at a line's end: none.
    QTest::keyClick(field, Qt::Key_X, Qt::AltModifier);
    EXPECT_TRUE(m_view.GetFindBar()->GetOptions().bRegex);
    EXPECT_EQ(Status(), "No match");
    EXPECT_FALSE(field->styleSheet().isEmpty()); // red
    field->selectAll();
    QTest::keyClicks(field, "\\$b+");
    EXPECT_EQ(Selected(), "$bb");
    EXPECT_TRUE(field->styleSheet().isEmpty());

    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(Bar()->isVisible());
    EXPECT_EQ(Selected(), "$bb");
}
} // namespace
