// The window-system cases on the Qt view host, fed with Qt's own events: the mouse through
// the window system's entry (so Qt makes its double-clicks and grabs as for a real mouse),
// keys as key events carrying the text the keyboard types.

#include <gtest/gtest.h>

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include "../HostRulesCases.h"
#include "QtTestApp.h"
#include "platform/qt/CodePage1252.h"
#include "platform/qt/QtViewHost.h"

namespace
{
// Turns the virtual-key code of a shared case into the key Qt reports. Letters and digits need no
// table: their virtual-key, ASCII and Qt values coincide, so 'A' is 65 in all three. A code
// without an entry fails the test and gives 0, so a key new to the shared cases has to be added
// here.
int QtKey(int vk, UINT keys, const std::string& typed)
{
    if (vk >= '0' && vk <= '9')
        return (keys & MK_SHIFT) && typed.size() == 1 ? typed[0] : vk; // Shift+4 is Key_Dollar
    if (vk >= 'A' && vk <= 'Z')
        return vk;
    switch (vk)
    {
    case VK_LEFT:
        return Qt::Key_Left;
    case VK_BACK:
        return Qt::Key_Backspace;
    case VK_DELETE:
        return Qt::Key_Delete;
    case VK_RETURN:
        return Qt::Key_Return;
    case VK_ESCAPE:
        return Qt::Key_Escape;
    case VK_F6:
        return Qt::Key_F6;
    // One key carries two characters and Qt names the character, so the typed text decides between
    // them.
    case 0xBF:
        return typed == "?" ? Qt::Key_Question : Qt::Key_Slash;
    default:
        ADD_FAILURE() << "no Qt key for " << vk;
        return 0;
    }
}

// Alt comes as its own argument because `keys` is read only for Shift and Control. Mouse calls
// leave it false.
Qt::KeyboardModifiers Modifiers(UINT keys, bool alt = false)
{
    Qt::KeyboardModifiers m;
    if (keys & MK_SHIFT)
        m |= Qt::ShiftModifier;
    if (keys & MK_CONTROL)
        m |= Qt::ControlModifier;
    if (alt)
        m |= Qt::AltModifier;
    return m;
}

Qt::MouseButton QtButton(MouseButton button)
{
    switch (button)
    {
    case MouseButton::Left:
        return Qt::LeftButton;
    case MouseButton::Right:
        return Qt::RightButton;
    case MouseButton::Middle:
        return Qt::MiddleButton;
    default:
        return Qt::NoButton;
    }
}

// Joins the shared cases to Qt: their input calls become Qt events for m_host, and they read the
// outcome from Probe() or from the getters below. QApplication::sendEvent returns after the event
// is handled, so a case can check the result of a key at once.
class CQtDriver final : public hostrules::IHostDriver
{
public:
    CQtDriver() : m_host(&m_wnd)
    {
        m_host.resize(300, 200);
        m_host.show();
        // Mouse() goes through windowHandle(), so the host needs a native window on screen before
        // a case starts.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_host));
    }
    hostrules::CProbeWnd& Probe() override { return m_wnd; }
    void Key(int vk, UINT keys, bool alt, const std::string& typed) override
    {
        // Latin-1 turns each typed byte into one character of the same value. Only the press is
        // sent, no release.
        QKeyEvent press(QEvent::KeyPress, QtKey(vk, keys, typed), Modifiers(keys, alt),
                        QString::fromLatin1(typed.data(), static_cast<qsizetype>(typed.size())));
        QApplication::sendEvent(&m_host, &press);
    }
    // Text arrives by one of two routes: as an auto-repeating key press without a key code, or as
    // an input method commit. The bytes are decoded by the encoding the window reports at that
    // moment, so a case may change it between calls.
    void Type(const std::string& typed, bool bHeldKey) override
    {
        const QString text =
            BytesToQString(typed.data(), static_cast<int>(typed.size()), m_wnd.IsTextUtf8());
        if (bHeldKey)
        {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text, true);
            QApplication::sendEvent(&m_host, &press);
            return;
        }
        // No key is held while it commits: Qt's modifiers are those of the last key press.
        QKeyEvent nothing(QEvent::KeyPress, 0, Qt::NoModifier);
        QApplication::sendEvent(&m_host, &nothing);
        QInputMethodEvent composed;
        composed.setCommitString(text);
        QApplication::sendEvent(&m_host, &composed);
    }
    void Mouse(MouseAction action, MouseButton button, CPoint pt, UINT keys) override
    {
        QWindow* window = m_host.windowHandle();
        // Cases give points in the viewport, but QTest's window calls count from the window's
        // corner. With a 1-pixel frame, (5, 5) becomes (6, 6).
        const QPoint at = m_host.viewport()->mapTo(&m_host, QPoint(pt.x, pt.y));
        switch (action)
        {
        case MouseAction::Down:
            QTest::mousePress(window, QtButton(button), Modifiers(keys), at);
            break;
        case MouseAction::Up:
            QTest::mouseRelease(window, QtButton(button), Modifiers(keys), at);
            break;
        case MouseAction::Move:
            QTest::mouseMove(window, at);
            break;
        case MouseAction::DoubleClick:
            QTest::mouseDClick(window, QtButton(button), Modifiers(keys), at);
            break;
        }
    }
    void LoseFocus() override
    {
        // The focus-in goes first so that the focus-out is a real change for the host, whatever
        // focus the platform gave it.
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(&m_host, &in);
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(&m_host, &out);
    }
    bool CaretVisible() override { return m_host.Caret().IsVisible(); }
    CPoint CaretPos() override { return m_host.Caret().Pos(); }
    bool BarShown(int bar) override
    {
        const Qt::ScrollBarPolicy policy =
            bar == SB_VERT ? m_host.verticalScrollBarPolicy() : m_host.horizontalScrollBarPolicy();
        // The scroll bar policy is the answer; the host's own record must agree with it.
        EXPECT_EQ(policy == Qt::ScrollBarAlwaysOn, m_host.IsBarShown(bar));
        return policy == Qt::ScrollBarAlwaysOn;
    }
    CursorShape Cursor() override
    {
        switch (m_host.viewport()->cursor().shape())
        {
        case Qt::IBeamCursor:
            return CursorShape::IBeam;
        case Qt::ArrowCursor:
            return CursorShape::Arrow;
        // Every shape other than the two above counts as Resource, such as the bitmap shape of a
        // cursor made from a picture.
        default:
            return CursorShape::Resource;
        }
    }

    // Declared before m_host, which takes its address: members are destroyed in reverse order, so
    // the window outlives the host.
    hostrules::CProbeWnd m_wnd;
    CQtViewHost m_host;
};

class HostRulesQtTest : public ::testing::Test
{
protected:
    // Runs before each test body, since Qt allows no widget before the application object exists.
    void SetUp() override { EnsureQtApp(); }
};
} // namespace

TEST_F(HostRulesQtTest, ScrollBars)
{
    CQtDriver driver;
    hostrules::RunScrollCases(driver);
    // The bar's own thumb stays inside what the window allows.
    SCROLLINFO si = hostrules::Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 30, 90);
    driver.m_wnd.SetScrollInfo(SB_VERT, si);
    // A page of 30 in 0 to 99 leaves 99 - 30 + 1 = 70 as the last position, so the 90 asked for
    // ends at 70.
    EXPECT_EQ(driver.m_host.verticalScrollBar()->maximum(), 70);
    EXPECT_EQ(driver.m_host.verticalScrollBar()->value(), 70);
}

TEST_F(HostRulesQtTest, Caret)
{
    CQtDriver driver;
    hostrules::RunCaretCases(driver);
}

TEST_F(HostRulesQtTest, Keys)
{
    CQtDriver driver;
    hostrules::RunKeyCases(driver);
}

TEST_F(HostRulesQtTest, TypedText)
{
    CQtDriver driver;
    hostrules::RunTextCases(driver);
}

TEST_F(HostRulesQtTest, Mouse)
{
    CQtDriver driver;
    hostrules::RunMouseCases(driver);
}
