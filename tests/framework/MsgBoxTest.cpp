// Message boxes: answers, the close answer and the record.

#include <gtest/gtest.h>

#include "framework/MessageBoxBatch.h"
#include "platform/headless/HeadlessServices.h"

namespace
{
// googletest builds a new fixture for every test, so answers and records start afresh each time.
// The members' order matters: boxes is bound from services, which must be constructed first.
struct MsgBoxFixture : ::testing::Test
{
    CHeadlessServicesScope services;
    CScriptedMessageBoxes& boxes = services.Boxes();
};

TEST_F(MsgBoxFixture, ScriptedAnswersAndRecord)
{
    boxes.QueueAnswer(IDYES);
    boxes.QueueAnswer(IDCANCEL);
    EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNOCANCEL | MB_ICONEXCLAMATION), IDYES);
    EXPECT_EQ(AfxMessageBox("Again?", MB_YESNOCANCEL), IDCANCEL);
    // Both queued answers are used up by now, so this call gets the close answer of a box with
    // only OK.
    EXPECT_EQ(AfxMessageBox("Done"), IDOK);
    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].text, "Save changes?");
    EXPECT_EQ(boxes.Shown()[0].type, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes.Shown()[2].type, MB_OK);
}

TEST_F(MsgBoxFixture, UnscriptedOrImpossibleAnswersCloseTheBox)
{
    struct Case
    {
        UINT type;
        int scripted; // 0: none
        int expected;
    };
    // A scripted answer counts only if the box has that button: IDCANCEL for MB_YESNO is dropped
    // and the close answer IDNO comes back.
    const Case cases[] = {
        {MB_OK, 0, IDOK},
        {MB_OKCANCEL, 0, IDCANCEL},
        {MB_YESNO, 0, IDNO},
        {MB_YESNOCANCEL, 0, IDCANCEL},
        {MB_YESNO, IDCANCEL, IDNO},
        {MB_OK, IDYES, IDOK},
        {MB_OKCANCEL, IDOK, IDOK},
        {MB_YESNO, IDYES, IDYES},
        {0x0009 | MB_ICONSTOP, IDOK, IDOK}, // unknown button set: shown as OK only
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        boxes.Clear();
        if (c.scripted)
            boxes.QueueAnswer(c.scripted);
        EXPECT_EQ(AfxMessageBox("?", c.type), c.expected);
        ASSERT_EQ(boxes.Shown().size(), 1u);
        // The record holds the button set that was shown, so 0x0009 is expected as MB_OK and the
        // known sets unchanged.
        EXPECT_EQ(boxes.Shown()[0].type & MB_TYPEMASK,
                  c.type == (0x0009 | MB_ICONSTOP) ? MB_OK : (c.type & MB_TYPEMASK));
    }
}

TEST(MsgBox, WithoutBackendTheBoxCloses)
{
    // With an empty PlatformServices there is no box to show, yet callers still get an answer that
    // fits the buttons.
    const CServicesScope none{PlatformServices()};
    EXPECT_EQ(AfxMessageBox("x", MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox("x", MB_OK), IDOK);
}

TEST_F(MsgBoxFixture, StringTableTexts)
{
    EXPECT_EQ(AfxMessageBox(8624u, MB_OK), IDOK);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Typing");
    EXPECT_EQ(AfxMessageBox(1u, MB_YESNO), IDNO); // no such string: nothing shown
    EXPECT_EQ(boxes.Shown().size(), 1u);
}
} // namespace
