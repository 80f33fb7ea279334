// Template dialogs on the scripted backend: initialisation, data exchange, range checks that
// keep the dialog open, radio groups, control handlers and enabling.

#include <string>

#include <gtest/gtest.h>

#include "../TestHarness.h"
#include "platform/headless/HeadlessServices.h"

namespace
{
// Runs dialogs without a screen: a test queues a CDialogScript with the user's steps, and DoModal
// plays it and returns when the dialog ends. The script has to be queued before DoModal, which
// does not return in between; what must be seen while the dialog is open is read by an Inspect
// step. Afterwards the tests compare the return value, the dialog's members, the message boxes
// shown and the record of the run. A template made of radio buttons covers the grouping rules
// separately.
constexpr int kLineEdit = 1000;

// Replace's buttons: no OK; Cancel and Escape keep what was typed.
class CSwapDialog : public CDialog
{
public:
    CSwapDialog() : CDialog(8602) {}
    std::string m_strFindWhat, m_strReplaceWith;
    // Index of the checked button within the group that starts at 8613, counted from 0; -1 stands
    // for no button checked.
    int m_nScope = -1;
    int m_nFindNext = 0, m_nReplace = 0;

protected:
    // The same routine serves both directions: it fills the controls from the members at the start
    // and the members from the controls on UpdateData(true).
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, 8605, m_strFindWhat);
        DDX_Text(pDX, 8609, m_strReplaceWith);
        DDX_Radio(pDX, 8613, m_nScope);
    }
    void OnCancel() override
    {
        // The exchange must come before the base call ends the dialog, because UpdateData fails
        // once the dialog is no longer open.
        UpdateData(true);
        CDialog::OnCancel();
    }
    void OnFindNext()
    {
        // Counts a click only when the exchange succeeded, so the counter also shows that the
        // members were up to date.
        if (UpdateData(true))
            ++m_nFindNext;
    }
    void OnReplace() { ++m_nReplace; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSwapDialog, CDialog)
ON_BN_CLICKED(8610, OnFindNext)
ON_BN_CLICKED(8607, OnReplace)
END_MESSAGE_MAP()

struct DialogFixture : ::testing::Test
{
    // Must stay the first member: the two references below are initialised from it, and members
    // are initialised in the order of their declaration.
    CHeadlessServicesScope services;
    CScriptedDialogs& dialogs = services.Dialogs();
    CScriptedMessageBoxes& boxes = services.Boxes();
};

TEST_F(DialogFixture, NumberIsShownAndTakenOnOk)
{
    CLineDialog dlg;
    dlg.m_nLine = 17;
    dialogs.Queue(CDialogScript(130).Type(kLineEdit, "42").Click(IDOK));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nLine, 42u);
    const ScriptedDialogRun& run = dialogs.Runs().at(0);
    EXPECT_TRUE(run.bExpected);
    EXPECT_FALSE(run.bRanOut);
    // The initial state is recorded before the first step of the script, so it shows the member's
    // 17 and not the typed 42.
    EXPECT_EQ(run.initial.at(kLineEdit).text, "17");
    EXPECT_EQ(run.initialFocus, kLineEdit); // the first tab stop
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(dlg.GetDialogHost(), nullptr);
}

TEST_F(DialogFixture, CancelKeepsTheMember)
{
    CLineDialog dlg;
    // Scripts are used up in the order they were queued, one for each DoModal: the first run
    // presses Cancel, the second closes the window.
    dialogs.Queue(CDialogScript(130).Type(kLineEdit, "50").Click(IDCANCEL));
    dialogs.Queue(CDialogScript(130).Type(kLineEdit, "60").Close());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Neither 50 nor 60 was taken over; the member still has the value the dialog object started
    // with.
    EXPECT_EQ(dlg.m_nLine, 1u);
}

TEST_F(DialogFixture, FailedCheckKeepsTheDialogOpenOnTheControl)
{
    struct Case
    {
        const char* typed;
        const char* message;
    };
    // Text that reads as a whole number but lies outside 1 to 65500 gets the range message. Text
    // that yields no usable unsigned number gets the other one: empty, signed, with trailing
    // letters, or too large, as 99999999999 is for 32 bits.
    const Case cases[] = {
        {"0", "Please enter an integer between 1 and 65500."},
        {"65501", "Please enter an integer between 1 and 65500."},
        {"", "Please enter a positive integer."},
        {"-3", "Please enter a positive integer."},
        {"12a", "Please enter a positive integer."},
        {"99999999999", "Please enter a positive integer."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        boxes.Clear();
        CLineDialog dlg;
        bool stillOpen = false;
        int focus = 0;
        std::string shownText;
        // The first OK is refused, Inspect looks at the dialog while it is still open, and the
        // corrected number lets the second OK end it. Without the correction the script would run
        // out and DoModal would return IDCANCEL.
        dialogs.Queue(CDialogScript(130)
                          .Type(kLineEdit, c.typed)
                          .Click(IDOK) // focuses OK, and the check puts the focus back
                          .Inspect(
                              [&](const CScriptedDialogHost& host)
                              {
                                  stillOpen = !host.Ended();
                                  focus = host.Focus();
                                  shownText = host.GetControlText(kLineEdit);
                              })
                          .Type(kLineEdit, "65500")
                          .Click(IDOK));
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_TRUE(stillOpen);
        EXPECT_EQ(focus, kLineEdit);
        EXPECT_EQ(shownText, c.typed); // the text stays for the user to correct
        EXPECT_EQ(dlg.m_nLine, 65500u);
        // An assertion that stops the test, since the next lines index the list. Exactly one box
        // also shows that the second OK raised no complaint.
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, c.message);
        EXPECT_EQ(boxes.Shown()[0].type, MB_ICONEXCLAMATION);
    }
}

TEST_F(DialogFixture, RangeBoundsAreAccepted)
{
    for (const char* typed : {"1", " 7 ", "65500"})
    {
        SCOPED_TRACE(typed);
        CLineDialog dlg;
        dialogs.Queue(CDialogScript(130).Type(kLineEdit, typed).Click(IDOK));
        EXPECT_EQ(dlg.DoModal(), IDOK);
        // std::stoul skips leading blanks and stops at the trailing one, so \" 7 \" is compared as
        // 7, the value the dialog must have read.
        EXPECT_EQ(dlg.m_nLine, std::stoul(typed));
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DialogFixture, RadioGroupIndexIncludingNone)
{
    struct Case
    {
        int initial;
        int clicked; // 0: none
        int expected;
        int checkedAtStart; // id, 0 for none
    };
    // An index maps to the id 1008 + index, so 2 starts with 1010 checked and a click on 1009
    // gives 1. Index 7 checks nothing and comes back as -1.
    const Case cases[] = {
        {-1, 0, -1, 0},     {-1, 1009, 1, 0},   {2, 0, 2, 1010},
        {0, 1010, 2, 1008}, {1, 1008, 0, 1009}, {7, 0, -1, 0}, // an index beyond the group
    };
    for (const Case& c : cases)
    {
        // Packs both inputs into one number for the failure message: initial 1 with a click on
        // 1008 is reported as 11008.
        SCOPED_TRACE(c.initial * 10000 + c.clicked);
        CStyleDialog dlg;
        dlg.m_nStyle = c.initial;
        CDialogScript script(121);
        if (c.clicked)
            script.Click(c.clicked);
        script.Click(IDOK);
        dialogs.Queue(script);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_nStyle, c.expected);
        const ScriptedDialogRun& run = dialogs.Runs().back();
        // Walks the whole group instead of stopping at the first checked button, so that a second
        // one would be noticed.
        int checked = 0;
        for (int id : {1008, 1009, 1010})
            if (run.initial.at(id).check == BST_CHECKED)
            {
                EXPECT_EQ(checked, 0) << "two radio buttons checked";
                checked = id;
            }
        EXPECT_EQ(checked, c.checkedAtStart);
        // The focus enters the group at its checked button.
        EXPECT_EQ(run.initialFocus, c.checkedAtStart ? c.checkedAtStart : 1008);
    }
}

TEST_F(DialogFixture, EditChangeEnablesOkAndDisabledOkCannotBePressed)
{
    CSearchDialog dlg;
    // Each flag starts with the opposite of what is expected, so an Inspect step that did not run
    // would fail the test.
    bool okAtStart = true, okAfterTyping = false, okAfterClearing = true;
    dialogs.Queue(
        CDialogScript(8601)
            .Inspect([&](const CScriptedDialogHost& h) { okAtStart = h.IsControlEnabled(IDOK); })
            .Click(IDOK) // disabled: nothing happens
            .Type(8605, "print")
            .Inspect([&](const CScriptedDialogHost& h)
                     { okAfterTyping = h.IsControlEnabled(IDOK); })
            .Type(8605, "")
            .Inspect([&](const CScriptedDialogHost& h)
                     { okAfterClearing = h.IsControlEnabled(IDOK); })
            .Click(IDOK)
            .Type(8605, "my $x")
            .Check(8604, true)
            .Check(8603, true)
            .Check(8603, true) // already checked: no click
            .Click(8611)
            .Click(IDOK));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_FALSE(okAtStart);
    EXPECT_TRUE(okAfterTyping);
    EXPECT_FALSE(okAfterClearing);
    // One change for each Type step: \"print\", the empty text and \"my $x\".
    EXPECT_EQ(dlg.m_nChanges, 3);
    // The two presses of the disabled OK, one at the start and one after clearing. The repeated
    // Check is not counted as ignored.
    EXPECT_EQ(dialogs.Runs().back().nIgnoredSteps, 2);
    EXPECT_EQ(dlg.m_strFindWhat, "my $x");
    EXPECT_EQ(dlg.m_bMatchCase, 1);
    EXPECT_TRUE(dlg.m_bWholeWord);
    EXPECT_EQ(dlg.m_nDirection, 0);
    // The program setting the text is no user edit.
    EXPECT_EQ(dialogs.Runs().back().initial.at(8605).text, "");
}

TEST_F(DialogFixture, InitialValuesAndOkEnabledFromTheMembers)
{
    CSearchDialog dlg;
    dlg.m_strFindWhat = "foo";
    dlg.m_bMatchCase = 1;
    dlg.m_nDirection = 0;
    // Check with false clears a box that starts checked, so m_bMatchCase goes from 1 to 0 while
    // the untouched text comes back as \"foo\".
    dialogs.Queue(CDialogScript(8601).Check(8604, false).Click(IDOK));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    const ScriptedDialogRun& run = dialogs.Runs().back();
    EXPECT_EQ(run.initial.at(8605).text, "foo");
    EXPECT_TRUE(run.initial.at(IDOK).bEnabled);
    EXPECT_EQ(run.initial.at(8604).check, BST_CHECKED);
    EXPECT_EQ(run.initial.at(8611).check, BST_CHECKED);
    EXPECT_EQ(run.initial.at(8612).check, BST_UNCHECKED);
    // Filling the edit control from the member is not counted as a change, yet OK is enabled from
    // the start because the text is not empty.
    EXPECT_EQ(dlg.m_nChanges, 0);
    EXPECT_EQ(dlg.m_bMatchCase, 0);
    EXPECT_EQ(dlg.m_strFindWhat, "foo");
}

TEST_F(DialogFixture, ButtonHandlersAndCancelThatKeepsValues)
{
    CSwapDialog dlg;
    dlg.m_nScope = 1;
    // The click on 8610 already takes over \"ab\", but \"xyz\" and the choice of 8613 come later.
    // They reach the members only through the exchange in OnCancel, which Close triggers.
    dialogs.Queue(CDialogScript(8602)
                      .Type(8605, "ab")
                      .Click(8610)
                      .Click(8607)
                      .Click(8607)
                      .Type(8609, "xyz")
                      .Click(8613)
                      .Close());
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.m_nFindNext, 1);
    EXPECT_EQ(dlg.m_nReplace, 2);
    EXPECT_EQ(dlg.m_strFindWhat, "ab");
    EXPECT_EQ(dlg.m_strReplaceWith, "xyz");
    EXPECT_EQ(dlg.m_nScope, 0);
    EXPECT_FALSE(dialogs.Runs().back().bRanOut);
}

TEST_F(DialogFixture, UnscriptedMismatchedAndImpossibleDialogs)
{
    CLineDialog dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);            // no script: closed at once
    dialogs.Queue(CDialogScript(121).Click(IDOK)); // written for another dialog
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(dialogs.Runs().back().bExpected);
    dialogs.Queue(CDialogScript(130).Type(kLineEdit, "9")); // never pressed OK
    // When the steps run out the dialog is ended as cancelled, so the typed 9 is dropped and
    // m_nLine keeps its 1.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialogs.Runs().back().bRanOut);
    EXPECT_EQ(dlg.m_nLine, 1u);
    dialogs.Queue(CDialogScript(130).Click(IDOK).Click(IDOK).Type(kLineEdit, "3"));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dialogs.Runs().back().nIgnoredSteps, 2); // steps after the end

    // A template id that does not exist gives -1, which callers can tell apart from the user's
    // IDCANCEL.
    CDialog missing(4242);
    EXPECT_EQ(missing.DoModal(), -1);
    // Starts from a copy of the current services, so only the dialog backend is taken away. The
    // scope keeps this set in force until the end of the test.
    PlatformServices without = Services();
    without.pDialogs = nullptr;
    const CServicesScope scope(without);
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_FALSE(dlg.UpdateData(true)); // not open
}

// A template of our own for the group rules: a group box inside a radio group, two groups
// back to back, and a group whose first radio button carries no group mark.
constexpr DialogControlTemplate kGroupControls[] = {
    {DialogControlKind::AutoRadio, 10, "a", 0, 0, 10, 10, DCS_GROUP | DCS_TABSTOP, 0},
    {DialogControlKind::GroupBox, -1, "box", 0, 0, 10, 10, 0, 0},
    {DialogControlKind::AutoRadio, 11, "b", 0, 0, 10, 10, 0, 0},
    {DialogControlKind::AutoRadio, 20, "c", 0, 0, 10, 10, DCS_GROUP, 0},
    {DialogControlKind::AutoRadio, 21, "d", 0, 0, 10, 10, 0, 0},
    {DialogControlKind::Static, -1, "x", 0, 0, 10, 10, DCS_GROUP, 0},
    {DialogControlKind::AutoRadio, 30, "e", 0, 0, 10, 10, 0, 0},
    {DialogControlKind::AutoRadio, 31, "f", 0, 0, 10, 10, 0, 0},
    {DialogControlKind::DefaultButton, IDOK, "OK", 0, 0, 10, 10, DCS_GROUP | DCS_TABSTOP, 0},
};
// clang-format off
constexpr DialogTemplate kGroups = {9000, "Groups", "Sans", 8, 0, 0, 100, 100, 0, kGroupControls, 9};
// clang-format on

TEST(DialogRadioGroups, FollowTheGroupMarks)
{
    // A group runs from the given button to the next control with the group mark. The unmarked
    // group box between 10 and 11 does not end it; the mark on 20 does.
    EXPECT_EQ(DialogRadioGroup(kGroups, 10), (std::vector<int>{10, 11}));
    EXPECT_EQ(DialogRadioGroup(kGroups, 20), (std::vector<int>{20, 21}));
    EXPECT_EQ(DialogRadioGroup(kGroups, 30), (std::vector<int>{30, 31}));
    EXPECT_EQ(DialogRadioGroup(kGroups, 11), (std::vector<int>{11})); // from 11 onward
    EXPECT_TRUE(DialogRadioGroup(kGroups, IDOK).empty());
    EXPECT_TRUE(DialogRadioGroup(kGroups, 99).empty());
    // Unlike DialogRadioGroup, this finds the group around any of its buttons. For 31 the mark
    // sits on the static text, so the group's first radio button is 30.
    EXPECT_EQ(DialogRadioGroupOf(kGroups, 11), (std::vector<int>{10, 11}));
    EXPECT_EQ(DialogRadioGroupOf(kGroups, 31), (std::vector<int>{30, 31}));
    EXPECT_EQ(DialogRadioGroupOf(kGroups, 20), (std::vector<int>{20, 21}));
}

class CGroupsDialog : public CDialog
{
public:
    // Passes the template itself instead of an id, so no resource lookup is needed. kGroups has
    // static storage and outlives the dialog.
    CGroupsDialog() : CDialog(&kGroups) {}
    int m_nFirst = 1, m_nSecond = 0, m_nThird = -1;
    bool m_bFocusOwn = false;

protected:
    // The result tells who places the focus: true leaves it to the framework, false keeps what
    // GotoDlgCtrl set. The base call comes first so that its own initialisation is done by then.
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (!m_bFocusOwn)
            return true;
        GotoDlgCtrl(31);
        return false; // the dialog placed the focus itself
    }
    // Each group is named by its first button and exchanged as an index within that group, so 21
    // is stored as 1 in m_nSecond.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Radio(pDX, 10, m_nFirst);
        DDX_Radio(pDX, 20, m_nSecond);
        DDX_Radio(pDX, 30, m_nThird);
    }
};

TEST_F(DialogFixture, ClickingARadioButtonClearsOnlyItsGroup)
{
    CGroupsDialog dlg;
    dlg.m_bFocusOwn = true;
    // A script without an id is not tied to a particular template. Clicking 21 moves the second
    // group from 0 to 1 and clicking 31 the third from -1 to 1; the first group has to keep its 1.
    dialogs.Queue(CDialogScript().Click(21).Click(31).Click(IDOK));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nFirst, 1);
    EXPECT_EQ(dlg.m_nSecond, 1);
    EXPECT_EQ(dlg.m_nThird, 1);
    EXPECT_EQ(dialogs.Runs().back().initialFocus, 31);
}

class CEndsAtOnce : public CDialog
{
public:
    CEndsAtOnce() : CDialog(130) {}

protected:
    bool OnInitDialog() override
    {
        // Ends the dialog before the first script step can run, so DoModal must return this result
        // and count the queued Type step as ignored.
        EndDialog(IDOK);
        return true;
    }
};

TEST_F(DialogFixture, EndingDuringInitialisation)
{
    CEndsAtOnce dlg;
    dialogs.Queue(CDialogScript(130).Type(kLineEdit, "5"));
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dialogs.Runs().back().nIgnoredSteps, 1);
}
} // namespace
