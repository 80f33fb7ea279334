// Message boxes as QMessageBox: caption, text as plain text, icon, buttons and answers.

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "ModalQtTestUtil.h"
#include "QtTestApp.h"
#include "framework/MessageBoxBatch.h"
#include "platform/PlatformServices.h"
#include "platform/qt/QtMsgBox.h"

namespace
{
// Shows message boxes through AfxMessageBox on the Qt backend and checks both the QMessageBox that
// appears and the id returned. Each test registers its own CQtMessageBoxes, queues a WhenModal
// callback before the blocking call and takes the registration back at its end, as the backend is
// a local. The table rows pair a type with the buttons, icon and default button expected, the
// button to press and the answer due. Other tests cover bytes above 127 in the text and the return
// of the keyboard focus.
struct Case
{
    UINT type;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon;
    QMessageBox::StandardButton press; // NoButton: Escape
    QMessageBox::StandardButton defaultButton;
    int answer;
};

TEST(QtMsgBox, ShowsAndAnswers)
{
    EnsureQtApp();
    CQtMessageBoxes boxes;
    PlatformServices mine = Services();
    mine.pMessageBoxes = &boxes;
    const CServicesScope installed(mine);
    const Case cases[] = {
        {MB_OK, QMessageBox::Ok, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, IDOK},
        {MB_OK | MB_ICONSTOP, QMessageBox::Ok, QMessageBox::Critical, QMessageBox::NoButton,
         QMessageBox::Ok, IDOK},
        {MB_OKCANCEL | MB_ICONINFORMATION, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Information, QMessageBox::NoButton, QMessageBox::Ok, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
         QMessageBox::Yes, QMessageBox::Yes, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoIcon,
         QMessageBox::NoButton, QMessageBox::No, IDNO},
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Warning,
         QMessageBox::No, QMessageBox::Yes, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::NoIcon, QMessageBox::NoButton, QMessageBox::Cancel, IDCANCEL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        QString title, text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButton def = QMessageBox::NoButton;
        Qt::TextFormat format = Qt::AutoText;
        WhenModal<QMessageBox>(
            [&](QMessageBox* box)
            {
                title = box->windowTitle();
                text = box->text();
                format = box->textFormat();
                buttons = box->standardButtons();
                icon = box->icon();
                def = box->standardButton(box->defaultButton());
                if (c.press == QMessageBox::NoButton)
                    PressKey(box, Qt::Key_Escape);
                else
                    box->button(c.press)->click();
            });
        EXPECT_EQ(AfxMessageBox("Cannot find string\"<b>x</b>\"", c.type), c.answer);
        EXPECT_EQ(title, "Tarnel");
        EXPECT_EQ(text, "Cannot find string\"<b>x</b>\"");
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(def, c.defaultButton);
    }
}

// File names, the system's messages and a UTF-8 document's text are UTF-8; a byte of no
// valid sequence shows as the stand-in.
TEST(QtMsgBox, TextIsUtf8)
{
    EnsureQtApp();
    CQtMessageBoxes boxes;
    PlatformServices mine = Services();
    mine.pMessageBoxes = &boxes;
    const CServicesScope installed(mine);
    QString text;
    WhenModal<QMessageBox>(
        [&](QMessageBox* box)
        {
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        });
    EXPECT_EQ(AfxMessageBox("/tmp/caf\xC3\xA9 \xE2\x98\x83 \xE9", MB_OK), IDOK);
    EXPECT_EQ(text, QStringLiteral("/tmp/caf\u00E9 \u2603 \uFFFD"));
}
} // namespace

// Without a window manager nothing hands the keyboard back when a box closes: the box does it.
TEST(QtMsgBox, TheKeyboardGoesBackToWhereItWasWhenTheBoxCloses)
{
    EnsureQtApp();
    CQtMessageBoxes boxes;
    PlatformServices mine = Services();
    mine.pMessageBoxes = &boxes;
    const CServicesScope installed(mine);
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    field->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    // Something else takes the keyboard while the box is up, as a bare X server leaves it.
    WhenModal<QMessageBox>(
        [](QMessageBox* box)
        {
            QApplication::setActiveWindow(nullptr);
            box->accept();
        });
    AfxMessageBox("Done.", MB_OK);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

// A box right after another dialog (a save that fails once the file dialog has closed): on a
// bare X server the activation given back to the window arrives later, so no window is
// active yet when the box opens. The keyboard still goes back to the window and field that
// had it before the dialog.
TEST(QtMsgBox, TheKeyboardGoesBackAfterABoxThatFollowsADialog)
{
    EnsureQtApp();
    CQtMessageBoxes boxes;
    PlatformServices mine = Services();
    mine.pMessageBoxes = &boxes;
    const CServicesScope installed(mine);
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    field->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    WhenModal<QMessageBox>([](QMessageBox* box) { box->accept(); });
    AfxMessageBox("The dialog before.", MB_OK);
    QApplication::setActiveWindow(nullptr); // the activation has not come back yet

    QWidget* parent = &window;
    WhenModal<QMessageBox>(
        [&](QMessageBox* box)
        {
            parent = box->parentWidget();
            QApplication::setActiveWindow(nullptr);
            box->accept();
        });
    AfxMessageBox("The file was not saved.", MB_OK | MB_ICONEXCLAMATION);
    QApplication::processEvents();
    EXPECT_EQ(parent, &window); // centred over the window, not over the whole screen
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(QApplication::focusWidget(), field);
}

namespace
{
// Where the box's label breaks its text into lines, laid out as the label lays it out: the
// index of each line's first character after the first line.
std::vector<int> LineStarts(const QLabel* label)
{
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(label->font());
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc.setDefaultTextOption(option);
    doc.setPlainText(label->text());
    doc.setTextWidth(label->contentsRect().width());
    (void)doc.size(); // lays the text out
    std::vector<int> starts;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
    {
        QTextLayout* layout = block.layout();
        for (int i = 1; i < layout->lineCount(); ++i)
            starts.push_back(block.position() + layout->lineAt(i).textStart());
    }
    return starts;
}
} // namespace

TEST(QtMsgBox, ALongPathWrapsAtItsSeparatorsOnly)
{
    EnsureQtApp();
    CQtMessageBoxes boxes;
    PlatformServices mine = Services();
    mine.pMessageBoxes = &boxes;
    const CServicesScope installed(mine);
    // Folder names with hyphens, dots and underscores, shifted so that each part of the path
    // comes where the line is full.
    for (int shift = 0; shift < 24; ++shift)
    {
        const std::string path = "/home/" + std::string(static_cast<std::size_t>(shift), 'u') +
                                 "/projects/customer-billing-system/lib.d/Billing_Invoice/"
                                 "Generator-Templates/per-country.cfg/Northern-Europe/Denmark.pm";
        const std::string text =
            "Unsaved changes to " + path + " from 2027-01-04 09:12 were found. Recover them?";
        SCOPED_TRACE(path);
        QString shown;
        QString copied;
        std::vector<int> starts;
        WhenModal<QMessageBox>(
            [&](QMessageBox* box)
            {
                auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(label, nullptr);
                shown = label->text();
                starts = LineStarts(label);
                // The label's text selected and copied.
                label->setFocus();
                label->setSelection(0, static_cast<int>(shown.size()));
                QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
                QApplication::sendEvent(label, &copy);
                QCoreApplication::processEvents();
                copied = QGuiApplication::clipboard()->text();
                box->reject();
            });
        boxes.Show(text, MB_YESNOCANCEL | MB_ICONQUESTION);
        ASSERT_FALSE(starts.empty()) << "the path is wider than the box";
        const int pathStart = static_cast<int>(shown.indexOf('/'));
        const int pathEnd = static_cast<int>(shown.indexOf(QStringLiteral(".pm")) + 3);
        for (int start : starts)
        {
            if (start <= pathStart || start > pathEnd)
                continue;
            EXPECT_EQ(shown[start - 1], '/')
                << "breaks after \"" << shown.left(start).toStdString() << "\"";
        }
        // What the box shows is the text, character for character, with invisible joiners.
        QString plain = shown;
        plain.remove(QChar(0x2060));
        EXPECT_EQ(plain.toStdString(), text);
        // Copied, it is the text as given.
        EXPECT_EQ(copied.toStdString(), text);
    }
}
