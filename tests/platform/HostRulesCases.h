#pragma once
// One table of window-system cases, run against the headless window host (HostRulesTest)
// and the Qt view host (HostRulesQtTest): a test that passes headless must mean what the
// real window does. A driver plays the user on its host; a probe window records what
// reaches it, with Shift and Ctrl as GetKeyState answers them inside each handler.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/MainFrame.h"
#include "framework/Accel.h"
#include "framework/InputDispatch.h"
#include "framework/Wnd.h"
#include "resources/CommandIds.h"
#include "textview/TextView.h"

namespace hostrules
{

// Gives the held keys and buttons in the fixed order S, C, A, L, R, or "-" for none. GetKeyState
// is negative while a key is down, so the sign is the test; comparing with non-zero would also
// catch the toggle bit.
inline std::string HeldKeys()
{
    std::string s;
    if (GetKeyState(VK_SHIFT) < 0)
        s += 'S';
    if (GetKeyState(VK_CONTROL) < 0)
        s += 'C';
    if (GetKeyState(VK_MENU) < 0)
        s += 'A';
    if (GetKeyState(VK_LBUTTON) < 0)
        s += 'L';
    if (GetKeyState(VK_RBUTTON) < 0)
        s += 'R';
    return s.empty() ? "-" : s;
}

// Uses HeldKeys' letters and order so that both halves of a mouse entry can be compared by eye:
// "SL SL" means that the message flags and GetKeyState agree. There is no letter for Alt, as the
// mouse flags tested here do not carry it.
inline std::string FlagLetters(UINT flags)
{
    std::string s;
    if (flags & MK_SHIFT)
        s += 'S';
    if (flags & MK_CONTROL)
        s += 'C';
    if (flags & MK_LBUTTON)
        s += 'L';
    if (flags & MK_RBUTTON)
        s += 'R';
    return s.empty() ? "-" : s;
}

// The bytes of a typed character by number: "195.169" for the UTF-8 é.
inline std::string ByteNumbers(const std::string& bytes)
{
    std::string s;
    for (unsigned char c : bytes)
        s += (s.empty() ? "" : ".") + std::to_string(c);
    return s;
}

// Commands of the probe's own key table of character entries, which the program's tables
// lack: "?" and "©" (0xA9, also the last byte of the UTF-8 é).
constexpr UINT kQuestionCmd = 1001;
constexpr UINT kCopyrightCmd = 1002;
constexpr ACCEL kCharEntries[] = {{0, '?', kQuestionCmd}, {0, 0xA9, kCopyrightCmd}};
constexpr AccelTable kCharKeys = {0, kCharEntries, 2};

// Stands for a view in its frame: the editor key table first, then the frame's, then a table
// of character entries. A left press takes the mouse until the left button comes up, as a mouse
// selection does; losing the focus lets it go.
class CProbeWnd : public CWnd
{
public:
    CProbeWnd()
        : m_hEditorKeys(LoadAccelerators(IDR_EDITOR_KEYS)),
          m_hFrameKeys(LoadAccelerators(IDR_MAINFRAME))
    {
    }

    bool PreTranslateMessage(MSG& msg) override
    {
        if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST)
            return false;
        if (msg.message == WM_CHAR)
            m_chars.push_back(std::to_string(msg.wParam) +
                              ((msg.lParam & (1L << 30)) ? " repeat" : ""));
        return TranslateAccelerator(this, m_hEditorKeys, msg) ||
               TranslateAccelerator(this, m_hFrameKeys, msg) ||
               TranslateAccelerator(this, &kCharKeys, msg);
    }
    bool IsTextUtf8() const override { return m_bUtf8; }
    bool OnCommand(UINT id) override
    {
        Log("cmd " + std::to_string(id) + " " + HeldKeys());
        return true;
    }
    void OnKeyDown(UINT vk, UINT, UINT) override
    {
        Log("key " + std::to_string(vk) + " " + HeldKeys());
    }
    void OnChar(const std::string& ch, UINT, UINT flags) override
    {
        Log("char " + ByteNumbers(ch) + " " + HeldKeys() + ((flags & 0x4000) ? " repeat" : ""));
    }
    bool OnSetCursor(UINT hitTest) override
    {
        Log("setcursor");
        if (hitTest != HTCLIENT)
            return false;
        SetCursor(CursorShape::IBeam);
        return true;
    }
    void OnLButtonDown(UINT flags, CPoint pt) override
    {
        Mouse("ldown", flags, pt);
        SetCapture();
    }
    void OnLButtonUp(UINT flags, CPoint pt) override
    {
        Mouse("lup", flags, pt);
        if (HasCapture())
            ReleaseCapture();
    }
    void OnLButtonDblClk(UINT flags, CPoint pt) override { Mouse("ldbl", flags, pt); }
    void OnRButtonDown(UINT flags, CPoint pt) override { Mouse("rdown", flags, pt); }
    void OnRButtonUp(UINT flags, CPoint pt) override { Mouse("rup", flags, pt); }
    void OnMouseMove(UINT flags, CPoint pt) override { Mouse("move", flags, pt); }
    void OnKillFocus() override
    {
        Log("killfocus");
        if (HasCapture())
            ReleaseCapture();
    }

    std::vector<std::string> m_log;
    std::vector<std::string> m_chars; // WM_CHAR as the key tables see it: wParam, the repeat bit
    bool m_bUtf8 = false;             // the window's encoding, which the host types in

private:
    void Log(const std::string& entry) { m_log.push_back(entry); }
    void Mouse(const char* what, UINT flags, CPoint pt)
    {
        // Builds, for example, "lup 30,11 S S captured": name, point, message flags, GetKeyState's
        // answer, then the capture as it stands at this moment.
        Log(std::string(what) + " " + std::to_string(pt.x) + "," + std::to_string(pt.y) + " " +
            FlagLetters(flags) + " " + HeldKeys() + (HasCapture() ? " captured" : ""));
    }

    HACCEL m_hEditorKeys;
    HACCEL m_hFrameKeys;
};

// What each host's test provides: its window with a probe in it, and the user's hands.
class IHostDriver
{
public:
    virtual ~IHostDriver() = default;
    virtual CProbeWnd& Probe() = 0;
    // keys: MK_SHIFT, MK_CONTROL. typed: what the keyboard types for it (the real window gets
    // it from the key event; the headless host works it out alone).
    virtual void Key(int vk, UINT keys, bool alt, const std::string& typed) = 0;
    // Text in the probe's encoding, composed by an input method, or typed by a key held down
    // (auto-repeat) that has no key code of its own.
    virtual void Type(const std::string& typed, bool bHeldKey) = 0;
    virtual void Mouse(MouseAction action, MouseButton button, CPoint pt, UINT keys) = 0;
    virtual void LoseFocus() = 0;
    virtual bool CaretVisible() = 0;
    virtual CPoint CaretPos() = 0;
    virtual bool BarShown(int bar) = 0;
    virtual CursorShape Cursor() = 0;
};

// ---- Scroll bars ----------------------------------------------------------------------

struct ScrollCase
{
    // The name labels a failure, set is what goes in, and the remaining fields are the full state
    // expected afterwards, including values that set did not touch.
    const char* name;
    SCROLLINFO set;
    int nMin, nMax;
    UINT nPage;
    int nPos;
    bool bShown;
};

// Fills all the fields whatever the mask says. Those outside the mask must be ignored by the host,
// so the tables pass 0 for them.
inline SCROLLINFO Info(UINT mask, int nMin, int nMax, UINT page, int pos)
{
    SCROLLINFO si;
    si.fMask = mask;
    si.nMin = nMin;
    si.nMax = nMax;
    si.nPage = page;
    si.nPos = pos;
    return si;
}

// Applied in order to one bar: each row starts from what the rows above left.
inline const std::vector<ScrollCase>& ScrollCases()
{
    constexpr UINT all = SIF_RANGE | SIF_PAGE | SIF_POS;
    // The highest position is nMax - nPage + 1 when there is a page: 99 - 30 + 1 = 70, so 90
    // becomes 70. Without a page it is nMax itself. The row that sets the range to 0..49 relies on
    // the page of 0 left by the row above, which is why the position 99 ends at 49 there. The
    // first row sets range, page and position together, so the table can start on a bar in any
    // state.
    static const std::vector<ScrollCase> cases = {
        {"position within range", Info(all, 0, 99, 30, 40), 0, 99, 30, 40, true},
        {"position stops at the last page", Info(SIF_POS, 0, 0, 0, 90), 0, 99, 30, 70, true},
        {"position never below the minimum", Info(SIF_POS, 0, 0, 0, -5), 0, 99, 30, 0, true},
        {"page longer than the range is cut to it", Info(all, 0, 9, 200, 5), 0, 9, 10, 0, false},
        {"without a page the position reaches nMax", Info(all, 0, 99, 0, 150), 0, 99, 0, 99, true},
        {"a shrinking range pulls the position in", Info(SIF_RANGE, 0, 49, 0, 0), 0, 49, 0, 49,
         true},
        {"a range that fits hides the bar", Info(all, 0, 19, 20, 3), 0, 19, 20, 0, false},
        {"DISABLENOSCROLL keeps it shown", Info(all | SIF_DISABLENOSCROLL, 0, 19, 20, 0), 0, 19, 20,
         0, true},
        {"only the position: the bar stays as it is", Info(SIF_POS, 0, 0, 0, 1), 0, 19, 20, 0,
         true},
        {"empty range", Info(all, 0, -1, 10, 4), 0, -1, 0, 0, false},
    };
    return cases;
}

// Runs the whole table on the vertical bar, then on the horizontal one, leaving both in the state
// of the last row.
inline void RunScrollCases(IHostDriver& driver)
{
    CProbeWnd& wnd = driver.Probe();
    for (int bar : {SB_VERT, SB_HORZ})
        for (const ScrollCase& c : ScrollCases())
        {
            SCOPED_TRACE(std::string(c.name) + (bar == SB_VERT ? " (vertical)" : " (horizontal)"));
            wnd.SetScrollInfo(bar, c.set);
            SCROLLINFO got;
            ASSERT_TRUE(wnd.GetScrollInfo(bar, got, SIF_ALL));
            EXPECT_EQ(got.nMin, c.nMin);
            EXPECT_EQ(got.nMax, c.nMax);
            EXPECT_EQ(got.nPage, c.nPage);
            EXPECT_EQ(got.nPos, c.nPos);
            EXPECT_EQ(got.nTrackPos, c.nPos); // no thumb is being dragged
            EXPECT_EQ(driver.BarShown(bar), c.bShown);
        }
    // GetScrollInfo fills only what the mask asks for, and refuses an empty mask.
    SCROLLINFO some;
    // 77 is a marker: a field that still holds it after the call was not written.
    some.nMin = some.nMax = some.nPos = 77;
    some.nPage = 77;
    ASSERT_TRUE(wnd.GetScrollInfo(SB_VERT, some, SIF_PAGE));
    // The page is 0 because the table's last row, the empty range, cut it to that. A new last row
    // would change this value.
    EXPECT_EQ(some.nPage, 0u);
    EXPECT_EQ(some.nPos, 77);
    EXPECT_EQ(some.nMax, 77);
    EXPECT_FALSE(wnd.GetScrollInfo(SB_VERT, some, 0));
}

// ---- Caret ----------------------------------------------------------------------------

inline void RunCaretCases(IHostDriver& driver)
{
    CProbeWnd& wnd = driver.Probe();
    enum Op
    {
        Create,
        Show,
        Hide,
    };
    struct Step
    {
        Op op;
        // Whether the caret is expected to be visible after the step, not before it.
        bool visible;
        const char* why;
    };
    // The results follow a count of hides: Create sets it to 1, Hide adds one, Show takes one off
    // but not below 0, and the caret is visible at 0. From the first Create the count runs 1, 0,
    // 0, 1, 2, 1, 0, 1, 2, 1, 0.
    const Step steps[] = {
        {Show, false, "no caret yet: nothing to show"},
        {Create, false, "a fresh caret starts hidden"},
        {Show, true, "one show undoes the creation's hide"},
        {Show, true, "a show beyond the hides changes nothing"},
        {Hide, false, "and does not bank: one hide hides"},
        {Hide, false, "hidden twice"},
        {Show, false, "one show is not enough"},
        {Show, true, "the second one shows it"},
        {Create, false, "a new caret replaces the shown one, hidden"},
        {Hide, false, "hidden twice"},
        {Create, false, "creating again forgets the count"},
        {Show, true, "one show suffices"},
    };
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.why);
        if (s.op == Create)
            wnd.CreateCaret(2, 16);
        else if (s.op == Show)
            wnd.ShowCaret();
        else
            wnd.HideCaret();
        EXPECT_EQ(driver.CaretVisible(), s.visible);
    }

    // A scroll carries a caret inside the scrolled area with the pixels; one outside stays.
    wnd.SetCaretPos(CPoint(40, 32));
    wnd.ScrollWindow(0, -16);
    EXPECT_EQ(driver.CaretPos(), CPoint(40, 16));
    const CRect textArea(20, 0, 200, 100);
    // The same rectangle limits both what is scrolled and where it may be drawn. The caret at x =
    // 40 lies inside 20..200 and moves to 32; at x = 5 it is outside and must stay.
    wnd.ScrollWindow(-8, 0, &textArea, &textArea);
    EXPECT_EQ(driver.CaretPos(), CPoint(32, 16));
    wnd.SetCaretPos(CPoint(5, 16)); // in the margin, left of the scrolled area
    wnd.ScrollWindow(-8, 0, &textArea, &textArea);
    EXPECT_EQ(driver.CaretPos(), CPoint(5, 16));
}

// ---- Keys -----------------------------------------------------------------------------

inline std::string Cmd(UINT id, const char* held)
{
    return "cmd " + std::to_string(id) + " " + held;
}

// One key press and the complete log it must leave. An empty expected list therefore means that
// the probe hears nothing at all, not even the key-down.
struct KeyCase
{
    const char* name;
    int vk;
    UINT keys;
    bool alt;
    // Also a check in itself: the headless driver compares it with the characters its own keyboard
    // works out, except in the Alt rows.
    const char* typed;
    std::vector<std::string> expected;
};

inline const std::vector<KeyCase>& KeyCases()
{
    static const std::vector<KeyCase> cases = {
        {"editor key table", VK_LEFT, 0, false, "", {Cmd(ID_CARET_LEFT, "-")}},
        {"editor key table with Shift held",
         VK_LEFT,
         MK_SHIFT,
         false,
         "",
         {Cmd(ID_CARET_LEFT_EXTEND, "S")}},
        {"Ctrl+A selects all and types nothing",
         'A',
         MK_CONTROL,
         false,
         "\x01",
         {Cmd(ID_EDIT_SELECT_ALL, "C")}},
        {"Alt+digit goes to a bookmark",
         '1',
         0,
         true,
         "1",
         {Cmd(ID_GOTO_NUMBERED_BOOKMARK_FIRST + 1, "A")}},
        {"Alt+Backspace undoes", VK_BACK, 0, true, "", {Cmd(ID_EDIT_UNDO, "A")}},
        {"Delete is the editor's, never a character",
         VK_DELETE,
         0,
         false,
         "",
         {Cmd(ID_EDIT_DELETE, "-")}},
        {"frame key table", 'N', MK_CONTROL, false, "\x0e", {Cmd(ID_FILE_NEW, "C")}},
        {"frame key table, plain function key", VK_F6, 0, false, "", {Cmd(ID_NEXT_PANE, "-")}},
        {"frame key table, Shift", VK_F6, MK_SHIFT, false, "", {Cmd(ID_PREV_PANE, "S")}},
        {"a letter: key-down, then its character", 'Q', 0, false, "q", {"key 81 -", "char 113 -"}},
        {"Shift types the capital", 'Q', MK_SHIFT, false, "Q", {"key 81 S", "char 81 S"}},
        {"Ctrl types the control code", 'Q', MK_CONTROL, false, "\x11", {"key 81 C", "char 17 C"}},
        {"Shift+4 types a dollar", '4', MK_SHIFT, false, "$", {"key 52 S", "char 36 S"}},
        {"Enter types a carriage return", VK_RETURN, 0, false, "\r", {"key 13 -", "char 13 -"}},
        {"Escape types its code", VK_ESCAPE, 0, false, "\x1b", {"key 27 -", "char 27 -"}},
        {"a character entry takes the typed ? whatever is held",
         0xBF,
         MK_SHIFT,
         false,
         "?",
         {"key 191 S", Cmd(kQuestionCmd, "S")}},
        {"an Alt letter nobody takes is the menus'", 'F', 0, true, "f", {}},
    };
    return cases;
}

inline void RunKeyCases(IHostDriver& driver)
{
    for (const KeyCase& c : KeyCases())
    {
        SCOPED_TRACE(c.name);
        driver.Probe().m_log.clear();
        driver.Key(c.vk, c.keys, c.alt, c.typed);
        // The letters at the end of the entries show that Shift, Ctrl and Alt were readable inside
        // both the key-down and the character handler.
        EXPECT_EQ(driver.Probe().m_log, c.expected);
    }
}

// ---- Typed text ----------------------------------------------------------------------

// The window gets whole characters, one message each: a UTF-8 sequence with its code point
// for the key tables, or one byte through the code page.
struct TextCase
{
    const char* name;
    bool bUtf8;
    const char* typed; // in the window's encoding
    bool bHeldKey;
    std::vector<std::string> chars; // as the key tables see them
    std::vector<std::string> log;
};

inline const std::vector<TextCase>& TextCases()
{
    static const std::vector<TextCase> cases = {
        {"UTF-8: é, its last byte no © for the key table",
         true,
         "\xC3\xA9",
         false,
         {"233"},
         {"char 195.169 -"}},
        {"UTF-8: a CJK character", true, "\xE4\xB8\xAD", false, {"20013"}, {"char 228.184.173 -"}},
        {"UTF-8: an emoji",
         true,
         "\xF0\x9F\x98\x80",
         false,
         {"128512"},
         {"char 240.159.152.128 -"}},
        {"UTF-8: e and a combining acute are two characters",
         true,
         "e\xCC\x81",
         false,
         {"101", "769"},
         {"char 101 -", "char 204.129 -"}},
        {"UTF-8: a held key repeats each of its characters",
         true,
         "a\xE4\xB8\xAD",
         true,
         {"97 repeat", "20013 repeat"},
         {"char 97 - repeat", "char 228.184.173 - repeat"}},
        {"UTF-8: a key table's ASCII entry",
         true,
         "a?",
         false,
         {"97", "63"},
         {"char 97 -", Cmd(kQuestionCmd, "-")}},
        {"Windows-1252: each byte is a character",
         false,
         "a\xE9\x80",
         false,
         {"97", "233", "128"},
         {"char 97 -", "char 233 -", "char 128 -"}},
        {"Windows-1252: a held key repeats",
         false,
         "\xE9",
         true,
         {"233 repeat"},
         {"char 233 - repeat"}},
        {"Windows-1252: the key table's entries",
         false,
         "?\xA9",
         false,
         {"63", "169"},
         {Cmd(kQuestionCmd, "-"), Cmd(kCopyrightCmd, "-")}},
    };
    return cases;
}

inline void RunTextCases(IHostDriver& driver)
{
    for (const TextCase& c : TextCases())
    {
        SCOPED_TRACE(c.name);
        CProbeWnd& probe = driver.Probe();
        probe.m_log.clear();
        probe.m_chars.clear();
        probe.m_bUtf8 = c.bUtf8;
        driver.Type(c.typed, c.bHeldKey);
        EXPECT_EQ(probe.m_chars, c.chars);
        EXPECT_EQ(probe.m_log, c.log);
    }
    driver.Probe().m_bUtf8 = false;
}

// ---- Mouse ----------------------------------------------------------------------------

struct MouseStep
{
    MouseAction action;
    MouseButton button;
    CPoint pt;
    // Shift and Ctrl alone. The button comes from the action, so a left press with 0 here is still
    // expected to report "L".
    UINT keys = 0;
};

struct MouseCase
{
    const char* name;
    std::vector<MouseStep> steps;
    std::vector<std::string> expected;
    // Takes the focus away after the last step, with the button still down; RunMouseCases then
    // plays the release itself.
    bool bLoseFocusAfter = false;
};

// In the expected logs "setcursor" comes before each press and before each move without capture,
// but not before a release or a captured move. Under capture, points outside the window still
// arrive in its own coordinates, so x can be negative, as in "move -5,20". The flags on a release
// no longer contain the released button. One DoubleClick step stands for the full sequence of four
// mouse messages.
inline const std::vector<MouseCase>& MouseCases()
{
    using A = MouseAction;
    using B = MouseButton;
    // Each press follows a move to its point, as a real pointer gets there first.
    static const std::vector<MouseCase> cases = {
        {"a move sets the cursor first",
         {{A::Move, B::None, CPoint(40, 10)}},
         {"setcursor", "move 40,10 - -"}},
        {"press, drag out of the window under capture, release outside",
         {{A::Move, B::None, CPoint(30, 10)},
          {A::Down, B::Left, CPoint(30, 10)},
          {A::Move, B::None, CPoint(50, 12)},
          {A::Move, B::None, CPoint(-5, 20)},
          {A::Up, B::Left, CPoint(-5, 20)},
          {A::Move, B::None, CPoint(40, 10)}},
         {"setcursor", "move 30,10 - -", "setcursor", "ldown 30,10 L L", "move 50,12 L L captured",
          "move -5,20 L L captured", "lup -5,20 - - captured", "setcursor", "move 40,10 - -"}},
        {"Shift and Ctrl with a press",
         {{A::Move, B::None, CPoint(30, 11)},
          {A::Down, B::Left, CPoint(30, 11), MK_SHIFT},
          {A::Up, B::Left, CPoint(30, 11), MK_SHIFT},
          {A::Down, B::Left, CPoint(30, 11), MK_CONTROL},
          {A::Up, B::Left, CPoint(30, 11), MK_CONTROL}},
         {"setcursor", "move 30,11 - -", "setcursor", "ldown 30,11 SL SL", "lup 30,11 S S captured",
          "setcursor", "ldown 30,11 CL CL", "lup 30,11 C C captured"}},
        {"double-click: press, release, double-click, release",
         {{A::Move, B::None, CPoint(60, 20)}, {A::DoubleClick, B::Left, CPoint(60, 20)}},
         {"setcursor", "move 60,20 - -", "setcursor", "ldown 60,20 L L", "lup 60,20 - - captured",
          "setcursor", "ldbl 60,20 L L", "lup 60,20 - -"}},
        {"right button",
         {{A::Move, B::None, CPoint(70, 30)},
          {A::Down, B::Right, CPoint(70, 30)},
          {A::Up, B::Right, CPoint(70, 30)}},
         {"setcursor", "move 70,30 - -", "setcursor", "rdown 70,30 R R", "rup 70,30 - -"}},
        {"losing the focus during a drag ends the capture",
         {{A::Move, B::None, CPoint(30, 10)}, {A::Down, B::Left, CPoint(30, 10)}},
         {"setcursor", "move 30,10 - -", "setcursor", "ldown 30,10 L L", "killfocus"},
         true},
    };
    return cases;
}

inline void RunMouseCases(IHostDriver& driver)
{
    for (const MouseCase& c : MouseCases())
    {
        SCOPED_TRACE(c.name);
        driver.Probe().m_log.clear();
        for (const MouseStep& s : c.steps)
            driver.Mouse(s.action, s.button, s.pt, s.keys);
        if (c.bLoseFocusAfter)
        {
            driver.LoseFocus();
            EXPECT_FALSE(driver.Probe().HasCapture());
            // The pointer is outside and the capture is gone, so this release must not reach the
            // probe: the expected log ends with "killfocus".
            driver.Mouse(MouseAction::Up, MouseButton::Left, CPoint(-5, 20), 0);
        }
        EXPECT_EQ(driver.Probe().m_log, c.expected);
        // A capture left over would change the next case, turning its first move into a captured
        // one without "setcursor".
        EXPECT_FALSE(driver.Probe().HasCapture());
    }
    // The shape the probe set in OnSetCursor must have reached the host and outlasted the drags
    // and the loss of focus.
    EXPECT_EQ(driver.Cursor(), CursorShape::IBeam);
}

} // namespace hostrules
