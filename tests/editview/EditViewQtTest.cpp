// An editing view in the Qt host on the offscreen platform, with the real QClipboard and Qt's
// drop events: what other programs read and give, byte for byte between Tarnel windows, and a
// drop with its grey caret and the scrolling while the pointer rests at an edge.

#include <memory>
#include <string>

#include <QClipboard>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <gtest/gtest.h>

#include "../platform/qt/QtTestApp.h"
#include "editview/EditView.h"
#include "platform/WindowSystem.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtDragDrop.h"
#include "platform/qt/QtViewHost.h"

namespace
{
class CTestEditView final : public CEditView
{
public:
    explicit CTestEditView(CTextBuffer* buffer) : m_pDocBuffer(buffer) {}
    CTextBuffer* FindTextBuffer() override { return m_pDocBuffer; }

private:
    CTextBuffer* m_pDocBuffer;
};

class EditViewQtTest : public ::testing::Test
{
protected:
    void SetUp() override { m_buffer.CreateEmpty(CrlfDos); }
    void TearDown() override
    {
        m_pHost.reset();
        QGuiApplication::clipboard()->clear();
    }

    void Show(const std::string& text)
    {
        int endLine = 0;
        int endChar = 0;
        // Recorded, so that NUL bytes are text too.
        m_buffer.InsertText(nullptr, 0, 0, text.data(), text.size(), endLine, endChar, EditPaste);
        m_pHost = std::make_unique<CQtViewHost>(&m_view);
        m_pHost->resize(400, 200);
        m_pHost->show();
        m_view.OnInitialUpdate();
        QCoreApplication::processEvents();
    }
    std::string Text()
    {
        const int last = m_view.GetLineCount() - 1;
        std::string text;
        m_view.GetText(TextPos(0, 0), TextPos(m_view.GetLineLength(last), last), text);
        return text;
    }
    QPointF PointAt(TextPos p)
    {
        const CPoint pt = m_view.TextPosToPoint(p);
        return QPointF(pt.x + 1, pt.y + 1);
    }

    CQtAppReady m_qt;
    CQtClipboard m_clipboard;
    CQtDragDrop m_dragDrop;
    CServicesScope m_installed{
        WithQtGraphics({.pClipboard = &m_clipboard, .pDragDrop = &m_dragDrop})};
    CTextBuffer m_buffer;
    CTestEditView m_view{&m_buffer};
    std::unique_ptr<CQtViewHost> m_pHost;
};

TEST_F(EditViewQtTest, CopyAndPasteGoThroughTheRealClipboard)
{
    Show(std::string("caf\xe9 \x80\r\nx\0y", 11));
    QClipboard* clipboard = QGuiApplication::clipboard();

    // Out: other programs read text/plain with LF line breaks, through the screen's table.
    m_view.SetSelectionRange(TextPos(0, 0), TextPos(3, 1));
    m_view.OnEditCopy();
    EXPECT_EQ(clipboard->text(),
              QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac\nx") + QChar(0) + QStringLiteral("y"));
    const QMimeData* mime = clipboard->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat(QString::fromLatin1(kTarnelTextMime)));
    const QByteArray exact = mime->data(QString::fromLatin1(kTarnelTextMime));
    EXPECT_EQ(std::string(exact.constData(), static_cast<std::size_t>(exact.size())), Text());

    // In from another Tarnel window: the bytes of our own type, exactly.
    auto* fromTarnel = new QMimeData;
    fromTarnel->setData(QString::fromLatin1(kTarnelTextMime), QByteArray("a\0\r\nb", 5));
    fromTarnel->setText(QStringLiteral("not this"));
    clipboard->setMimeData(fromTarnel);
    m_view.SetSelectionRange(TextPos(0, 0), TextPos(0, 0));
    m_view.MoveCaretTo(TextPos(0, 0));
    m_view.OnEditPaste();
    EXPECT_EQ(Text().substr(0, 5), std::string("a\0\r\nb", 5));

    // In from another program: its LF, CR LF and CR break lines; what the table cannot hold
    // is a "?" (a character beyond 16 bits too, one mark for it).
    clipboard->setText(
        QString::fromUtf8("\xc3\xa9\xe2\x82\xac\xe2\x98\x83\xf0\x9f\x98\x80\n2\r\n3\r4"));
    m_view.OnEditUndo();
    m_view.SetSelectionRange(TextPos(0, 0), TextPos(0, 0));
    m_view.MoveCaretTo(TextPos(0, 0));
    ASSERT_TRUE(m_view.ClipboardHasText());
    m_view.OnEditPaste();
    EXPECT_EQ(Text().substr(0, 16), "\xe9\x80??\r\n2\r\n3\r\n4caf");
    // The backend hands that text over as UTF-8 and says whose it is; the view converted it.
    std::string read;
    bool fromOther = false;
    ASSERT_TRUE(ReadMimeText(clipboard->mimeData(), read, &fromOther));
    EXPECT_TRUE(fromOther);
    EXPECT_EQ(read, "\xc3\xa9\xe2\x82\xac\xe2\x98\x83\xf0\x9f\x98\x80\r\n2\r\n3\r\n4");
}

// A column selection's lines carry a mark of their own: another Tarnel process pastes them as
// a rectangle again, other programs read the lines as plain text.
TEST_F(EditViewQtTest, AColumnCopyIsMarkedOnTheRealClipboard)
{
    Show("abc\r\ndef\r\nghi");
    QClipboard* clipboard = QGuiApplication::clipboard();
    m_view.SetColumnSelection(0, 1, 1, 2);
    m_view.OnEditCopy();
    const QMimeData* mime = clipboard->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat(QString::fromLatin1(kTarnelColumnsMime)));
    EXPECT_EQ(clipboard->text(), QStringLiteral("b\ne"));
    EXPECT_TRUE(m_clipboard.HoldsColumnText(ClipboardTarget::Clipboard));

    // As another Tarnel process offers it: the bytes and the mark, no object of ours.
    auto* fromTarnel = new QMimeData;
    fromTarnel->setData(QString::fromLatin1(kTarnelTextMime), QByteArray("XY\r\nZ"));
    fromTarnel->setData(QString::fromLatin1(kTarnelColumnsMime), QByteArray("1"));
    clipboard->setMimeData(fromTarnel);
    m_view.EndColumnSelection();
    m_view.SetSelectionRange(TextPos(3, 0), TextPos(3, 0));
    m_view.MoveCaretTo(TextPos(3, 0));
    m_view.OnEditPaste();
    EXPECT_EQ(Text(), "abcXY\r\ndefZ\r\nghi");

    // An ordinary copy carries no mark.
    m_view.SetSelectionRange(TextPos(0, 0), TextPos(2, 0));
    m_view.OnEditCopy();
    EXPECT_FALSE(m_clipboard.HoldsColumnText(ClipboardTarget::Clipboard));
}

// A UTF-8 document: typed characters go in as their UTF-8 bytes, other programs read the
// characters themselves (an invalid byte as the stand-in) and give UTF-8, while another Tarnel
// window gets the bytes, invalid ones included.
TEST_F(EditViewQtTest, Utf8TextIsTypedCopiedAndPastedAsCharacters)
{
    m_buffer.SetEncoding(TextEncoding::Utf8);
    Show("x\xff");
    m_view.MoveCaretTo(TextPos(1, 0));
    m_pHost->setFocus();
    for (const char* typed : {"\xc3\xa9", "\xe4\xb8\xad", "\xf0\x9f\x98\x80"})
    {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(typed));
        QCoreApplication::sendEvent(m_pHost.get(), &press);
    }
    EXPECT_EQ(Text(), "x\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\xff");
    EXPECT_EQ(m_view.GetCaretTextPos(), TextPos(10, 0));

    QClipboard* clipboard = QGuiApplication::clipboard();
    m_view.SetSelectionRange(TextPos(0, 0), TextPos(11, 0));
    m_view.OnEditCopy();
    EXPECT_EQ(clipboard->text(),
              QString::fromUtf8("x\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\xef\xbf\xbd"));
    const QByteArray exact = clipboard->mimeData()->data(QString::fromLatin1(kTarnelTextMime));
    EXPECT_EQ(std::string(exact.constData(), static_cast<std::size_t>(exact.size())), Text());

    clipboard->setText(QString::fromUtf8("\xce\xb1\xe2\x82\xac\xf0\x9f\x98\x80\n"));
    m_view.MoveCaretTo(TextPos(0, 0));
    m_view.SetSelectionRange(TextPos(0, 0), TextPos(0, 0));
    m_view.OnEditPaste();
    EXPECT_EQ(Text().substr(0, 11), "\xce\xb1\xe2\x82\xac\xf0\x9f\x98\x80\r\n");
}

TEST_F(EditViewQtTest, ADropInsertsTheTextSelectedAndTheEdgeScrollsWhileThePointerRests)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i) + "\r\n";
    Show(text);
    ASSERT_TRUE(m_view.HasDropTarget());
    QWidget* viewport = m_pHost->viewport();
    EXPECT_TRUE(viewport->acceptDrops());

    QMimeData mime;
    mime.setText(QStringLiteral("new\n"));
    const QPointF at = PointAt(TextPos(2, 1));
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                        Qt::ControlModifier);
    QCoreApplication::sendEvent(viewport, &move);
    EXPECT_TRUE(move.isAccepted());
    EXPECT_EQ(move.dropAction(), Qt::CopyAction);
    EXPECT_TRUE(m_view.IsDropCaretShown());
    EXPECT_TRUE(m_pHost->IsCaretGray());

    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                    Qt::ControlModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(m_view.IsDropCaretShown());
    EXPECT_EQ(Text().substr(0, 25), "line 0\r\nlinew\r\nne 1\r\nline");
    TextPos s, e;
    m_view.GetOrderedSelection(s, e);
    EXPECT_EQ(s, TextPos(2, 1));
    EXPECT_EQ(e, TextPos(0, 2));

    // Resting in the top zone: the timer scrolls on without a move.
    m_view.ScrollVertTo(10, true);
    const QPointF top(100, 2);
    QDragEnterEvent again(top.toPoint(), Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &again);
    QElapsedTimer clock;
    clock.start();
    while (m_view.GetFirstVisibleLine() > 7 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_LE(m_view.GetFirstVisibleLine(), 7);
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(viewport, &leave);
    const int stopped = m_view.GetFirstVisibleLine();
    clock.restart();
    while (clock.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(m_view.GetFirstVisibleLine(), stopped);
    EXPECT_FALSE(m_view.IsDropCaretShown());

    // Files from a file manager are no text to insert.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/x.pl"))});
    files.setText(QStringLiteral("/tmp/x.pl"));
    const std::string before = Text();
    QDragEnterEvent fileEnter(at.toPoint(), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &fileEnter);
    QDropEvent fileDrop(at, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &fileDrop);
    EXPECT_EQ(Text(), before);
    // The opening waits for the drop to be over; with no program around nothing opens.
    RunDeferred();
}
} // namespace
