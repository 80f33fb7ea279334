// Template dialogs on Qt: layout through the dialog font, data exchange with the range
// check's message, radio groups, control handlers, Enter and Escape.

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QValidator>

#include "../../TestHarness.h"
#include "ModalQtTestUtil.h"
#include "QtTestApp.h"
#include "app/PreferencesDialog.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/qt/QtDialog.h"

namespace
{
// Finds a control by the object name built from its template id, so id 1000 is looked up as
// "control_1000". The search goes through all descendants, which is why it also finds controls
// that sit inside a tab page. An unknown id, or a widget of another type than T, records a failure
// and still returns null.
template <class T> T* Control(QWidget* dlg, int id)
{
    T* w = dlg->findChild<T*>(QStringLiteral("control_%1").arg(id));
    EXPECT_NE(w, nullptr) << "control " << id;
    return w;
}

// The order of the members matters. The Qt application has to exist before anything makes widgets,
// and the services hold a pointer to dialogs, so dialogs is declared before them and destroyed
// after them. boxes refers into services and must follow it.
struct QtDialogFixture : ::testing::Test
{
    CQtAppReady qt;
    CQtDialogs dialogs;
    CHeadlessServicesScope services{WithQtGraphics({.pDialogs = &dialogs})};
    CScriptedMessageBoxes& boxes = services.Boxes();
};

TEST_F(QtDialogFixture, ControlsArePlacedInDialogUnitsOfTheTemplateFont)
{
    const DialogTemplate* tmpl = FindDialogTemplate(130);
    ASSERT_NE(tmpl, nullptr);
    const QFont font = DialogFont(*tmpl);
    EXPECT_EQ(font.pointSize(), 8);
    const QSize base = DialogBaseUnits(font);
    EXPECT_GT(base.width(), 2);
    EXPECT_GT(base.height(), base.width());
    // A horizontal unit is a quarter of the base width and a vertical one an eighth of the base
    // height: 8 * 6 / 4 = 12, 16 * 13 / 8 = 26 and 12 * 13 / 8 = 19.5.
    EXPECT_EQ(DialogUnitsToPixelsX(8, QSize(6, 13)), 12);
    EXPECT_EQ(DialogUnitsToPixelsY(16, QSize(6, 13)), 26);
    EXPECT_EQ(DialogUnitsToPixelsY(12, QSize(6, 13)), 20); // 19.5 rounds up

    CLineDialog dlg;
    QRect editRect, okRect;
    QSize size;
    QString title;
    bool okDefault = false;
    // The callback is handed over before DoModal, because DoModal does not return while the dialog
    // is open. The callback reads what it needs into locals and ends by closing the dialog; the
    // widgets are not touched after that, only the locals are checked.
    WhenModal<QDialog>(
        [&](QDialog* d)
        {
            title = d->windowTitle();
            size = d->size();
            editRect = Control<QLineEdit>(d, 1000)->geometry();
            auto* ok = Control<QPushButton>(d, IDOK);
            okRect = ok->geometry();
            okDefault = ok->isDefault();
            d->reject();
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(title, "Go To");
    // The expected sizes are the template's own units converted with the base of the same font, so
    // the test holds whatever font the machine supplies.
    EXPECT_EQ(size, QSize(DialogUnitsToPixelsX(186, base), DialogUnitsToPixelsY(45, base)));
    EXPECT_EQ(editRect, QRect(DialogUnitsToPixelsX(75, base), DialogUnitsToPixelsY(7, base),
                              DialogUnitsToPixelsX(46, base), DialogUnitsToPixelsY(12, base)));
    EXPECT_EQ(okRect.topLeft(),
              QPoint(DialogUnitsToPixelsX(129, base), DialogUnitsToPixelsY(7, base)));
    EXPECT_TRUE(okDefault);
}

TEST_F(QtDialogFixture, RangeMessageKeepsTheDialogOpenOnTheEdit)
{
    CLineDialog dlg;
    dlg.m_nLine = 3;
    QString initialText, selectedAfterFail;
    bool openAfterFail = false, focusAfterFail = false, lettersRefused = false;
    WhenModal<QDialog>(
        [&](QDialog* d)
        {
            auto* edit = Control<QLineEdit>(d, 1000);
            initialText = edit->text();
            // The x is refused while the digits around it are taken, which leaves "42".
            TypeInto(edit, "4x2");
            lettersRefused = edit->text() == "42";
            // 0 lies just below the allowed range, so OK must show the message and leave the
            // dialog open. The scripted message box answers without a user, so the state can be
            // read as soon as click() returns.
            TypeInto(edit, "0");
            Control<QPushButton>(d, IDOK)->click();
            openAfterFail = d->isVisible();
            focusAfterFail = d->focusWidget() == edit;
            // Read before the next TypeInto, which replaces the text and with it the selection.
            selectedAfterFail = edit->selectedText();
            TypeInto(edit, "65500");
            PressKey(edit, Qt::Key_Return); // Enter presses the default button
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(initialText, "3");
    EXPECT_TRUE(lettersRefused);
    EXPECT_TRUE(openAfterFail);
    EXPECT_TRUE(focusAfterFail);
    EXPECT_EQ(selectedAfterFail, "0");
    EXPECT_EQ(dlg.m_nLine, 65500u);
    // One message for two attempts: 0 was refused, while 65500, the upper limit itself, was
    // accepted.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Please enter an integer between 1 and 65500.");
}

TEST_F(QtDialogFixture, EscapeCancelsAndKeepsTheMember)
{
    CLineDialog dlg;
    WhenModal<QDialog>(
        [&](QDialog* d)
        {
            TypeInto(Control<QLineEdit>(d, 1000), "77");
            PressKey(d, Qt::Key_Escape);
        });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // 1 is the value the member had before the dialog opened; the typed 77 is not copied back on
    // Cancel.
    EXPECT_EQ(dlg.m_nLine, 1u);
}

TEST_F(QtDialogFixture, RadioGroupStartsEmptyOrOnTheIndex)
{
    // Indexes count the buttons 1008, 1009 and 1010 from 0, and -1 means none is checked. So {-1,
    // 1009, 1} opens with no choice and ends on the second button, while {-1, 0, -1} must come
    // back still without one.
    struct Case
    {
        int initial;
        int click; // 0: none
        int expected;
    };
    for (const Case c : {Case{-1, 0, -1}, Case{-1, 1009, 1}, Case{2, 0, 2}, Case{2, 1008, 0}})
    {
        // Gives each case its own number in a failure message, for example 21008 for an initial 2
        // and a click on 1008.
        SCOPED_TRACE(c.initial * 10000 + c.click);
        CStyleDialog dlg;
        dlg.m_nStyle = c.initial;
        std::vector<bool> checked;
        int checkedAfterClick = 0;
        WhenModal<QDialog>(
            [&](QDialog* d)
            {
                for (int id : {1008, 1009, 1010})
                    checked.push_back(Control<QRadioButton>(d, id)->isChecked());
                if (c.click)
                {
                    Control<QRadioButton>(d, c.click)->click();
                    for (int id : {1008, 1009, 1010})
                        checkedAfterClick += Control<QRadioButton>(d, id)->isChecked() ? 1 : 0;
                }
                Control<QPushButton>(d, IDOK)->click();
            });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nStyle, c.expected);
        ASSERT_EQ(checked.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(checked[i], i == c.initial);
        if (c.click)
        {
            EXPECT_EQ(checkedAfterClick, 1); // the group is exclusive for the user
        }
    }
}

TEST_F(QtDialogFixture, EditChangeHandlerEnablesOkAndDisabledDefaultIgnoresEnter)
{
    CSearchDialog dlg;
    // Each flag starts at the opposite of what is expected, so the checks fail if the callback
    // never runs.
    bool okAtStart = true, okAfterTyping = false, openAfterEnter = false;
    QString buddyOfFindLabel;
    bool groupBehindRadios = false;
    WhenModal<QDialog>(
        [&](QDialog* d)
        {
            auto* edit = Control<QLineEdit>(d, 8605);
            auto* ok = Control<QPushButton>(d, IDOK);
            okAtStart = ok->isEnabled();
            // The edit is still empty and OK disabled here, so Enter must neither press the button
            // nor close the dialog.
            PressKey(edit, Qt::Key_Return);
            openAfterEnter = d->isVisible();
            TypeInto(edit, "my $x");
            okAfterTyping = ok->isEnabled();
            for (QLabel* label : d->findChildren<QLabel*>())
                if (label->buddy())
                    buddyOfFindLabel = label->buddy()->objectName();
            // Children are stacked in list order, later ones on top. The group box must come
            // before the radio buttons, or it would cover them and take the user's mouse clicks.
            // click() below would work even then, so the order is checked by itself.
            const QObjectList& kids = d->children();
            auto* box = d->findChild<QGroupBox*>();
            groupBehindRadios =
                box && kids.indexOf(box) < kids.indexOf(Control<QRadioButton>(d, 8611));
            Control<QCheckBox>(d, 8604)->click();
            Control<QRadioButton>(d, 8611)->click();
            ok->click();
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(okAtStart);
    EXPECT_TRUE(openAfterEnter);
    EXPECT_TRUE(okAfterTyping);
    EXPECT_EQ(buddyOfFindLabel, "control_8605");
    EXPECT_TRUE(groupBehindRadios);
    EXPECT_EQ(dlg.m_strFindWhat, "my $x");
    EXPECT_EQ(dlg.m_bMatchCase, 1);
    EXPECT_FALSE(dlg.m_bWholeWord);
    EXPECT_EQ(dlg.m_nDirection, 0);
}

// An edit box shows a Windows-1252 dialog's bytes as their characters and gives a typed
// character the code page lacks back as "?", naming it; a UTF-8 dialog's text stays UTF-8.
TEST_F(QtDialogFixture, EditTextsTakeTheDialogsEncoding)
{
    // Both rows hold the same text, é and €, once as Windows-1252 bytes and once as UTF-8. After
    // é, a snowman and € are typed, the first row reads back é€é?€ and reports the snowman in
    // UTF-8; the second keeps all three and reports nothing.
    struct Row
    {
        bool utf8;
        const char* given;
        const char* read;
        const char* notHeld;
    } rows[] = {
        {false, "\xE9\x80", "\xE9\x80\xE9?\x80", "\xE2\x98\x83"},
        {true, "\xC3\xA9\xE2\x82\xAC", "\xC3\xA9\xE2\x82\xAC\xC3\xA9\xE2\x98\x83\xE2\x82\xAC", ""},
    };
    for (const Row& row : rows)
    {
        CSearchDialog dlg;
        dlg.SetTextUtf8(row.utf8);
        dlg.m_strFindWhat = row.given;
        QString shown;
        WhenModal<QDialog>(
            [&](QDialog* d)
            {
                auto* edit = Control<QLineEdit>(d, 8605);
                shown = edit->text();
                // Moves the cursor to the end and drops any selection, so the typed characters are
                // appended and do not replace the given text.
                edit->end(false);
                for (const QString& c :
                     {QStringLiteral("\u00E9"), QStringLiteral("\u2603"), QStringLiteral("\u20AC")})
                {
                    // The edit inserts the event's text, so no key code is needed and the keyboard
                    // layout plays no part.
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, c);
                    QApplication::sendEvent(edit, &press);
                }
                Control<QPushButton>(d, IDOK)->click();
            });
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(shown, QStringLiteral("\u00E9\u20AC")) << row.utf8;
        EXPECT_EQ(dlg.m_strFindWhat, row.read) << row.utf8;
        EXPECT_EQ(dlg.NotInCodePage(8605), row.notHeld) << row.utf8;
    }
}

TEST_F(QtDialogFixture, StaticTextsAndBitmap)
{
    CDialog about(100);
    QString version, help;
    QSize picture;
    WhenModal<QDialog>(
        [&](QDialog* d)
        {
            version = Control<QLabel>(d, 1007)->text();
            help = Control<QLabel>(d, 1000)->text();
            for (QLabel* label : d->findChildren<QLabel*>())
                if (!label->pixmap().isNull())
                    picture = label->size();
            PressKey(d, Qt::Key_Escape);
        });
    EXPECT_EQ(about.DoModal(), IDCANCEL);
    EXPECT_EQ(version, "<Version>");
    EXPECT_EQ(help, "Tarnel Help");
    // The skip leaves the test at once, so it stands after the text checks and holds back only the
    // picture's size.
    if (QPixmap(":/images/bitmap_132.png").isNull())
        GTEST_SKIP() << "bitmap 132 is not built in yet";
    EXPECT_EQ(picture, QSize(36, 36));
}
} // namespace

namespace
{
// A dialog with pages: one set of tabs, each page's controls inside it, placed from the
// page's top-left, and data exchange across all pages whichever is shown.
TEST_F(QtDialogFixture, PagesBecomeTabsHoldingTheirControls)
{
    CPreferencesDialog dlg;
    // Set here and not touched in the dialog, so it must pass through the controls and come back
    // as 2.
    dlg.m_nSeverity = 2;
    const QSize base = DialogBaseUnits(DialogFont(*FindDialogTemplate(IDD_PREFERENCES)));
    QStringList tabs;
    int shown = -1;
    bool editOnFirstPage = false, radioOnSecondPage = false, okOnDialog = false;
    QRect editRect;
    WhenModal<QDialog>(
        [&](QDialog* d)
        {
            auto* pages = d->findChild<QTabWidget*>(QStringLiteral("dialog_pages"));
            ASSERT_NE(pages, nullptr);
            for (int i = 0; i < pages->count(); ++i)
                tabs << pages->tabText(i);
            shown = pages->currentIndex();
            auto* tabWidth = Control<QLineEdit>(d, IDC_PREF_TAB_WIDTH);
            editOnFirstPage = pages->widget(0)->isAncestorOf(tabWidth);
            // Geometry is relative to the parent, which is the page and not the dialog. That is
            // why the position expected below is the template's 100 and 28 units with no allowance
            // for the tab bar.
            editRect = tabWidth->geometry();
            radioOnSecondPage =
                pages->widget(1)->isAncestorOf(Control<QRadioButton>(d, IDC_PREF_SCHEME_DARK));
            auto* ok = Control<QPushButton>(d, IDOK);
            // OK belongs to the dialog itself, so it stays in reach whichever page is shown.
            okOnDialog = ok->parentWidget() == d;
            // A page not shown still takes part in the exchange.
            TypeInto(Control<QLineEdit>(d, IDC_PREF_TIME_LIMIT), "42");
            Control<QRadioButton>(d, IDC_PREF_SCHEME_DESKTOP)->click();
            ok->click();
        });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // The ampersands mark the shortcut letters and remain part of the tab texts.
    EXPECT_EQ(tabs, QStringList({"&Editor", "C&olours", "Too&ls"}));
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(editOnFirstPage);
    EXPECT_TRUE(radioOnSecondPage);
    EXPECT_TRUE(okOnDialog);
    EXPECT_EQ(editRect.topLeft(),
              QPoint(DialogUnitsToPixelsX(100, base), DialogUnitsToPixelsY(28, base)));
    EXPECT_EQ(dlg.m_nTimeLimit, 42u);
    EXPECT_EQ(dlg.m_nSeverity, 2u);
    EXPECT_EQ(dlg.m_nColorScheme, 2);
}
} // namespace
